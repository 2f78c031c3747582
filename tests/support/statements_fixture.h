// Tests of the account lists and statements: a fresh data directory with the scratch file
// chosen, the tax labels, the PDF printer as the default printer, and writers of client files
// with invoices, payments, reverse credits, tax adjustments and opening balances.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "core/dates.h"
#include "core/record.h"
#include "core/settings.h"
#include "core/tax.h"
#include "platform/print.h"
#include "platform/uitest.h"
#include "support/records.h"
#include "support/uitest_fixture.h"
#include "ui/metrics.h"

// Fields joined by 0x86 as given.
inline std::string Fields(std::initializer_list<std::string> fields) {
  std::string out;
  bool first = true;
  for (const std::string& f : fields) {
    out += (first ? "" : S) + f;
    first = false;
  }
  return out;
}

// An invoice ("i") or tax adjustment ("q") header: date, number, rego, total, order number.
inline std::string Doc(char kind, const std::string& date, const std::string& number, const std::string& rego,
                       const std::string& total, const std::string& order = "") {
  return Fields({std::string(1, kind) + date, number, rego, "Work", total, "", "", "", order});
}
// A payment on the current period (a reverse credit with a negative amount).
inline std::string Payment(const std::string& date, const std::string& method, const std::string& amount,
                           const std::string& notes = "") {
  return Fields({"p" + date, method, "", "", "", "", amount, notes});
}
// An opening account of that much in the current period.
inline std::string Opening(const std::string& date, const std::string& amount, const std::string& notes = "") {
  return Fields({"a" + date, "", "", "", "", "", amount, notes});
}
// A client record: surname, first name, street, suburb, state, postcode.
inline std::string ClientLine(const std::string& surname, const std::string& first, const std::string& street = "",
                              const std::string& suburb = "", const std::string& state = "",
                              const std::string& postcode = "", const std::string& kind = "n") {
  return Fields({kind + surname, first, "", "", "", street, suburb, state, postcode});
}

// The date that many months before today (same day, clamped to 28).
inline std::string MonthsAgo(int months) {
  std::string t = TodayYmd();
  int y = std::stoi(t.substr(0, 4)), m = std::stoi(t.substr(4, 2)), d = std::min(28, std::stoi(t.substr(6, 2)));
  m -= months;
  while (m < 1) {
    m += 12;
    --y;
  }
  char buf[12];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", y, m, d);
  return buf;
}

class StatementsTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    TempFileName = ChooseTempFileName();
    InitUiMetrics();
    Currency("$");
    WriteSetting("cpy", Fields({"Brenvale Motors", "", "1 Workshop Rd", "Penrith NSW 2750", ""}));
    plat::SetPdfOutputDirectory(homeDir + "/pdf");
    WriteSetting("/prn", plat::PdfPrinterName);
    messageAnswers.clear();
  }
  void TearDown() override {
    plat::SetPdfOutputDirectory("");
    UiTest::TearDown();
  }
  static void Currency(const std::string& symbol) {
    WriteSetting("abn", "ABN" + S + "GST" + S + symbol);
    LoadTaxLabels();
  }
  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> out;
    for (const CapturedMessage& m : messages) out.push_back(m.text);
    return out;
  }
};
