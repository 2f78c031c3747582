// Handing work to other programs of the desktop: the mail composer, the browser, a calculator.
// Every program is started with an argument list (never through a shell) and by its full path, so
// no text read from a data file can add an option, a command or a program of its own.
#pragma once
#include <string>
#include <vector>

namespace plat {

// What became of a mail handed to the desktop's mail composer.
enum class MailOutcome {
  HandedOver,   // the composer has the message; the user sends or discards it there
  Refused,      // the composer refused the message as given (a retry without the recipient may pass)
  Failed,       // any other failure; code holds the tool's exit code
  ToolMissing,  // no xdg-email on the search path
  NoComposer,   // xdg-email found no mail program to hand the message to
};
struct MailResult {
  MailOutcome outcome = MailOutcome::Failed;
  int code = 0;
};

// A plain address: letters, digits and "._+-" before exactly one "@" (no leading "-" or "."),
// then a domain of at least two dot-separated labels of letters, digits and "-". Anything else
// (quotes, commas, "?", "&", "%", "=", ":", blanks) could smuggle headers, attachments or
// options into the hand-over.
bool IsPlainMailAddress(const std::string& address);
// Opens the composer with the subject, body, at most one recipient (left out when it is not a
// plain address, so the user types it there) and one attachment (a full path; "" none). Blocks
// until the tool has handed the message over (at most a few seconds past that the composer is
// taken as up). Texts are cp1252.
MailResult SendMail(const std::string& subject, const std::string& body, const std::string& recipient,
                    const std::string& attachmentPath);

// Opens "mailto:" + a plain address in the mail program, an http or https page in the browser, or
// a local page (an absolute path of an .htm or .html file inside allowedDir once every link and
// ".." is resolved). Any other target is refused: false, nothing started. False also when no
// opener could be started.
bool OpenTarget(const std::string& target, const std::string& allowedDir);

// The full path of the first of the names found in an absolute directory of the search path;
// "" when none is installed.
std::string FindProgram(const std::vector<std::string>& names);
// Starts the program (a full path) detached from this one; false when it could not be started.
bool StartProgram(const std::string& path, const std::vector<std::string>& args = {});

// Where the tools are looked up; tests point it at a folder of stand-ins. "" restores $PATH.
void SetProgramSearchPathForTest(const std::string& path);

}  // namespace plat
