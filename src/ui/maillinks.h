// Mail and web links: a file handed to the user's mail program, and an address or page opened in
// the program the desktop uses for it.
#pragma once
#include <string>

// Hands the message with its attachment (a full path) to the mail program, where the user sends
// or discards it. A recipient the mail program refuses is left out on a second try, so the user
// types it there. Failures are told to the user. True only when the mail program took the message:
// callers record that a document was e-mailed only then.
bool SendMailMapi(const std::string& subject, const std::string& body, const std::string& recipient,
                  const std::string& attachmentPath);

// An e-mail address (anything holding "@") opens a new mail to it; a web address opens in the
// browser, a manual page from its local copy in the data directory when there is one. A target
// that is neither a mail address nor an http or https page starts nothing and is told as
// "Could not find " + "Email Client" or "Browser".
void OpenMailOrPage(const std::string& target);

// The local copy of a manual page that OpenMailOrPage would open instead of the target ("" when
// the target has none): the name after the target's first "html_" in the data directory, kept
// when it names "manual" and not "manual_intro".
std::string LocalManualPage(const std::string& target);
