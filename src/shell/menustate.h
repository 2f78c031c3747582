// The menu state: what is greyed, checked, inserted or removed, decided afresh from the data
// files every time a menu of the main window opens.
#pragma once
#include <string>

#include "platform/menu.h"

void RefreshMenuState(plat::MenuHandle menu);

// The data probes: 1 when the thing looked for does not exist (also when its file is missing
// or another workstation holds it for writing), 0 when it exists. They read quietly: a menu
// never shows a message box or waits while it opens.
int IndexHasNoKind(const std::string& kind);
int PaymentFileMissing();
int PartsHaveNone(const std::string& kind);
int KitsHaveNone(const std::string& kind);
int TextEntriesHaveNone(const std::string& kind);
int LedgerHasNoCategory();
int LedgerHasNoOpenColumn(int creditCardsOnly);
int LedgerHasNoKind(const std::string& kind);
int DocketsHaveNone();
int IndexHasNoReminder();
int LettersHaveNone();
int OrdersHaveNoSupplier();
int OrdersHaveNone(const std::string& kind);

// Whether the calculator and the picture viewer can work on this computer. Until their
// feature provides a real answer both are taken as available, so their items stay in the menu.
using AvailabilityProbe = bool (*)();
// nullptr puts back the real check.
void SetCalculatorProbe(AvailabilityProbe probe);
void SetGraphicsProbe(AvailabilityProbe probe);
