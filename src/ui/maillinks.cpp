/*
 * Passes a message to the mail program, or an address or page to the desktop, and turns each
 * failure into a message box. The two paths share no state: sending goes through SendMailMapi and
 * its outcome switch, while opening goes through OpenMailOrPage, which first asks LocalManualPage
 * for a copy on disk.
 */
#include "ui/maillinks.h"

#include <string>

#include "core/message.h"
#include "core/version.h"
#include "platform/files.h"
#include "platform/launch.h"
#include "platform/paths.h"
#include "platform/window.h"

namespace {

// The message is reported with the mail tool's own code, as the mail programs report theirs.
void TellMailFailure(int code) {
  ShowMessage("Email Failure ... Error = " + std::to_string(code), "o", ProductName);
}

}  // namespace

bool SendMailMapi(const std::string& subject, const std::string& body, const std::string& recipient,
                  const std::string& attachmentPath) {
  plat::MailResult r = plat::SendMail(subject, body, recipient, attachmentPath);
  // Only a refusal with a recipient is tried again. The second result replaces the first, so the
  // outcome and code reported below belong to the last attempt.
  if (r.outcome == plat::MailOutcome::Refused && !recipient.empty())
    r = plat::SendMail(subject, body, "", attachmentPath);
  plat::Hwnd main = plat::MainWindowHandle();
  if (main) {
    plat::InvalidateWindow(main);
    plat::UpdateWindow(main);
  }
  switch (r.outcome) {
    case plat::MailOutcome::HandedOver:
      return true;
    case plat::MailOutcome::ToolMissing:
      ShowMessage("Could not find xdg-email", "o", ProductName);
      return false;
    case plat::MailOutcome::NoComposer:
      ShowMessage("Could not find Email Client", "o", "Error");
      return false;
    case plat::MailOutcome::Refused:
    case plat::MailOutcome::Failed:
      TellMailFailure(r.code);
      return false;
  }
  return false;
}

std::string LocalManualPage(const std::string& target) {
  size_t at = target.find("html_");
  // The 5 skips the length of "html_": a target ending in "html_manual_2.htm" leaves
  // "manual_2.htm". Without the marker the rest is empty and the target has no local copy.
  std::string rest = at == std::string::npos ? "" : target.substr(at + 5);
  if (rest.empty()) return {};
  if (rest.find("manual") == std::string::npos || rest.find("manual_intro") != std::string::npos) return {};
  std::string path = plat::JoinPath(plat::CurrentDirectory(), rest);
  return plat::FileExists(path) ? path : std::string();
}

void OpenMailOrPage(const std::string& target) {
  std::string kind, open;
  if (target.find('@') != std::string::npos) {
    kind = "Email Client";
    open = "mailto:" + target;
  } else {
    kind = "Browser";
    std::string local = LocalManualPage(target);
    open = local.empty() ? target : local;
  }
  // Local pages are opened only from inside the data directory, which is also the installation.
  if (!plat::OpenTarget(open, plat::CurrentDirectory())) ShowMessage("Could not find " + kind, "o", "Error");
}
