#include "platform/launch.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

#include <cstdlib>

#include "platform/qt/qtbridge.h"

namespace plat {
namespace {

std::string g_searchPathForTest;

// The composer may keep xdg-email waiting while it starts; past this the message counts as
// handed over and the tool is left to finish on its own.
constexpr int kMailWaitMs = 15000;

QStringList SearchDirectories() {
  std::string path = g_searchPathForTest;
  if (path.empty()) {
    const char* env = std::getenv("PATH");
    path = env ? env : "/usr/local/bin:/usr/bin:/bin";
  }
  QStringList dirs;
  // Relative entries (".", "") would find programs planted in the shared data directory.
  for (const QString& d : QString::fromLocal8Bit(path.c_str()).split(':', Qt::SkipEmptyParts))
    if (QDir::isAbsolutePath(d)) dirs << d;
  return dirs;
}

QString FindOnPath(const QString& name) { return QStandardPaths::findExecutable(name, SearchDirectories()); }

bool PlainUrlText(const std::string& s) {
  for (unsigned char c : s)
    if (c <= 32 || c >= 127 || c == '"' || c == '<' || c == '>' || c == '\\') return false;
  return true;
}

bool StartDetached(const QString& program, const QStringList& args) {
  if (program.isEmpty()) return false;
  return QProcess::startDetached(program, args);
}

}  // namespace

void SetProgramSearchPathForTest(const std::string& path) { g_searchPathForTest = path; }

bool IsPlainMailAddress(const std::string& a) {
  // A strict pattern, not just the dangerous bytes: the mail helper decodes and splices the
  // address into the composer's own command line (Thunderbird's "to='...'"), where a quote,
  // comma, "=" or ":" would add fields of their own, an attachment among them.
  size_t at = a.find('@');
  if (at == std::string::npos || at == 0 || a.find('@', at + 1) != std::string::npos) return false;
  if (a[0] == '-' || a[0] == '.') return false;
  auto letterOrDigit = [](unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  };
  for (size_t i = 0; i < at; ++i) {
    unsigned char c = a[i];
    if (!letterOrDigit(c) && c != '.' && c != '_' && c != '+' && c != '-') return false;
  }
  // The domain: labels of letters, digits and "-" (not at either end), at least two of them.
  std::string domain = a.substr(at + 1);
  int labels = 0;
  size_t start = 0;
  while (start <= domain.size()) {
    size_t end = domain.find('.', start);
    if (end == std::string::npos) end = domain.size();
    if (end == start || domain[start] == '-' || domain[end - 1] == '-') return false;
    for (size_t i = start; i < end; ++i)
      if (!letterOrDigit(domain[i]) && domain[i] != '-') return false;
    ++labels;
    start = end + 1;
  }
  return labels >= 2;
}

MailResult SendMail(const std::string& subject, const std::string& body, const std::string& recipient,
                    const std::string& attachmentPath) {
  qtb::EnsureApp();
  QString tool = FindOnPath("xdg-email");
  if (tool.isEmpty()) return {MailOutcome::ToolMissing, 0};
  // The tool refuses an option with an empty value, so empty texts are left out.
  QStringList args{"--utf8"};
  if (!subject.empty()) args << "--subject" << qtb::ToQ(subject);
  if (!body.empty()) args << "--body" << qtb::ToQ(body);
  if (!attachmentPath.empty()) args << "--attach" << QString::fromLocal8Bit(attachmentPath.c_str());
  // A checked address has no leading "-", so the tool never reads it as an option.
  if (IsPlainMailAddress(recipient)) args << qtb::ToQ(recipient);
  auto* p = new QProcess;
  p->setProcessChannelMode(QProcess::ForwardedChannels);
  p->start(tool, args);
  if (!p->waitForStarted(5000)) {
    delete p;
    return {MailOutcome::ToolMissing, 0};
  }
  if (!p->waitForFinished(kMailWaitMs)) {
    // Still running: the composer is up and holds the message. Let the tool end by itself.
    QObject::connect(p, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), p, &QObject::deleteLater);
    return {MailOutcome::HandedOver, 0};
  }
  int code = p->exitStatus() == QProcess::NormalExit ? p->exitCode() : 255;
  delete p;
  // xdg-email: 0 done, 3 a required tool (the mail program) missing, 4 the action failed.
  if (code == 0) return {MailOutcome::HandedOver, 0};
  if (code == 3) return {MailOutcome::NoComposer, code};
  if (code == 4) return {MailOutcome::Refused, code};
  return {MailOutcome::Failed, code};
}

bool OpenTarget(const std::string& target, const std::string& allowedDir) {
  qtb::EnsureApp();
  QString arg;
  if (target.rfind("mailto:", 0) == 0) {
    if (!IsPlainMailAddress(target.substr(7))) return false;
    arg = qtb::ToQ(target);
  } else if (target.rfind("http://", 0) == 0 || target.rfind("https://", 0) == 0) {
    if (!PlainUrlText(target)) return false;
    QUrl url(qtb::ToQ(target), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return false;
    arg = url.toString(QUrl::FullyEncoded);
  } else {
    QString path = QString::fromLocal8Bit(target.c_str());
    if (!QDir::isAbsolutePath(path) || allowedDir.empty()) return false;
    QFileInfo file(path);
    QString real = file.canonicalFilePath();
    QString dir = QFileInfo(QString::fromLocal8Bit(allowedDir.c_str())).canonicalFilePath();
    if (real.isEmpty() || dir.isEmpty() || !file.isFile()) return false;
    if (!real.startsWith(dir + "/")) return false;
    QString suffix = QFileInfo(real).suffix().toLower();
    if (suffix != "htm" && suffix != "html") return false;
    arg = QUrl::fromLocalFile(real).toString(QUrl::FullyEncoded);
  }
  return StartDetached(FindOnPath("xdg-open"), {arg});
}

std::string FindProgram(const std::vector<std::string>& names) {
  for (const std::string& n : names) {
    QString found = FindOnPath(QString::fromStdString(n));
    if (!found.isEmpty()) return found.toLocal8Bit().toStdString();
  }
  return {};
}

bool StartProgram(const std::string& path, const std::vector<std::string>& args) {
  qtb::EnsureApp();
  QStringList a;
  for (const std::string& s : args) a << qtb::ToQ(s);
  return StartDetached(QString::fromLocal8Bit(path.c_str()), a);
}

}  // namespace plat
