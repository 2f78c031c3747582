// The listening side of the one-copy rule lives on Qt's event loop, so an activation request
// is handled between messages like any other event.
#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>

#include <string>

#include "platform/instance.h"

namespace plat {
std::string InstanceSocketPath();

namespace {
QLocalServer* g_server = nullptr;
void (*g_handler)() = nullptr;

void AnswerConnections() {
  while (QLocalSocket* socket = g_server->nextPendingConnection()) {
    auto answer = [socket]() {
      if (socket->bytesAvailable() < 8) return;
      if (socket->readAll().startsWith("activate") && g_handler) g_handler();
      socket->disconnectFromServer();
    };
    QObject::connect(socket, &QLocalSocket::readyRead, socket, answer);
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    answer();
  }
}
}  // namespace

void ServeInstanceActivation(void (*handler)()) {
  std::string path = InstanceSocketPath();
  if (!QCoreApplication::instance() || path.empty()) return;
  g_handler = handler;
  QString name = QString::fromStdString(path);
  // Claimed again under another name (tests do): listen there instead.
  if (g_server && g_server->isListening() && g_server->fullServerName() == name) return;
  if (!g_server) {
    g_server = new QLocalServer(QCoreApplication::instance());
    g_server->setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(g_server, &QLocalServer::newConnection, AnswerConnections);
  }
  g_server->close();
  g_server->listen(name);
}

}  // namespace plat
