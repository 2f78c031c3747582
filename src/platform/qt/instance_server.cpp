// The listening side of the one-copy rule lives on Qt's event loop, so an activation request
// is handled between messages like any other event.
#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>

#include <string>

#include "platform/instance.h"

namespace plat {
std::string InstanceSocketPath();

void ServeInstanceActivation(void (*handler)()) {
  static QLocalServer* server = nullptr;
  if (server || !QCoreApplication::instance() || InstanceSocketPath().empty()) return;
  server = new QLocalServer(QCoreApplication::instance());
  server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server->listen(QString::fromStdString(InstanceSocketPath()))) return;
  QObject::connect(server, &QLocalServer::newConnection, [handler]() {
    while (QLocalSocket* socket = server->nextPendingConnection()) {
      auto answer = [socket, handler]() {
        if (socket->bytesAvailable() < 8) return;
        if (socket->readAll().startsWith("activate") && handler) handler();
        socket->disconnectFromServer();
      };
      QObject::connect(socket, &QLocalSocket::readyRead, socket, answer);
      QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      answer();
    }
  });
}

}  // namespace plat
