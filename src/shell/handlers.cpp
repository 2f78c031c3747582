// The handlers of the command table that exist. A handler name of the table that is not bound
// here reaches CommandNotAvailableYet; a feature joins the menu by adding its line below.
#include <cstdlib>
#include <cstring>

#include "core/indexfiles.h"
#include "shell/dispatch.h"
#include "shell/helpmenu.h"
#include "shell/mainwindow.h"
#include "print/printers.h"
#include "shell/company.h"
#include "shell/password_dialogs.h"
#include "shell/taxinfo.h"
#include "ui/progress.h"
#include "ui/spelling.h"

namespace {
using Args = std::vector<std::string>;

int Number(const Args& a, size_t i) { return i < a.size() ? std::atoi(a[i].c_str()) : 0; }

struct Binding {
  const char* name;
  CommandHandler handler;
};

const Binding kBindings[] = {
    {"ExitProgram", [](const Args&) { ExitProgram(); }},
    {"HelpMenu", [](const Args& a) { OpenHelpTopic(Number(a, 0)); }},
    {"SelectPrinter", [](const Args& a) { SelectPrinter(Number(a, 0)); }},
    {"CompanyDetails", [](const Args&) { CompanyDetails(); }},
    {"CompanyLogo", [](const Args&) { CompanyLogo(); }},
    {"ChangePassword", [](const Args&) { ChangePassword(); }},
    {"EditTaxInformation", [](const Args&) { EditTaxInformation(); }},
    {"RebuildIndexes", [](const Args&) { RebuildIndexes(ShowProgress); }},
    {"SpellSetIniFile", [](const Args& a) { SSCE_SetIniFile(a.empty() ? "ssce.ini" : a[0]); }},
};
}  // namespace

CommandHandler FindCommandHandler(const std::string& name) {
  for (const Binding& b : kBindings)
    if (name == b.name) return b.handler;
  return nullptr;
}
