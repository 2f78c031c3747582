// Suppliers: ids, the store's order, the dialog (new, edit, view, delete), the duplicate-name
// check, and letters and envelopes through the address files.
#include "documents/suppliers.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "clients/letters.h"
#include "core/datafile.h"
#include "core/record.h"
#include "core/settings.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/print.h"
#include "platform/uitest.h"
#include "support/clientui_fixture.h"
#include "support/pdftext.h"

namespace ut = plat::uitest;

namespace {

// Builds a live supplier record: the key is "n" and the id, the company is field 2, the street
// field 6 and the suburb field 7. The doubled separator leaves field 4 empty. Tests take substr(3)
// of it to get the body without key and separator, which works for one-digit ids; "n12" would need
// 4.
std::string Supplier(const std::string& id, const std::string& company, const std::string& street = "Depot Rd",
                     const std::string& suburb = "Ringwood") {
  return "n" + id + S + company + S + "Sales desk" + S + S + "2" + S + street + S + suburb + S + "VIC" + S + "3134";
}

class SuppliersTest : public ClientUiTest {
 protected:
  // The base set-up must run first, because homeDir is used on the next line. Both printer
  // settings name the PDF printer, so whatever a test prints lands in pdfDir as a file that can be
  // read back. The company name in "cpy" is what the letter test looks for on the page.
  void SetUp() override {
    ClientUiTest::SetUp();
    pdfDir = homeDir + "/pdf";
    plat::SetPdfOutputDirectory(pdfDir);
    WriteSetting("/prn", plat::PdfPrinterName);
    WriteSetting("/prl", plat::PdfPrinterName);
    WriteSetting("/lbl", "C" + S + "10" + S + "5" + S + "220" + S + "110");
    WriteSetting("cpy", "Brenvale Motors" + S + "ABN 1" + S + S + "1 Main St" + S + "Hobart TAS 7000");
  }
  void TearDown() override {
    plat::SetPdfOutputDirectory("");
    ClientUiTest::TearDown();
  }
  std::vector<std::string> Orders() { return ReadRecords("Orders.wsd"); }
  // Returns the text of each printed PDF, in order of file name, since directory iteration
  // promises no order. A directory that does not exist gives an empty list; iterating it would
  // throw.
  std::vector<std::string> PdfTexts() {
    std::vector<std::string> names, out;
    if (std::filesystem::exists(pdfDir))
      for (const auto& e : std::filesystem::directory_iterator(pdfDir)) names.push_back(e.path().string());
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) out.push_back(RunTool("pdftotext -layout '" + n + "' -"));
    return out;
  }
  // The address files left in the data directory (every .tmp but the scratch file).
  std::vector<std::string> LeftoverTmpFiles() {
    std::vector<std::string> out;
    for (const std::string& n : plat::ListFiles(plat::CurrentDirectory(), "*.tmp"))
      if (n != TempFileName) out.push_back(n);
    return out;
  }
  std::string pdfDir;
};

// The dialogs are closed again by the time the tested call returns, so the queued step g_see
// copies the innermost one here while it is open, and the test checks the copy afterwards.
ut::DialogInfo g_seen;
auto g_see = [] { g_seen = ut::OpenDialogs().back(); };

}  // namespace

// The next id is one above the highest found among live suppliers, the marks of deleted ones and
// the supplier field of orders. So ids 1, 2 and 5 give 6, an order for supplier 9 gives 10
// although the highest supplier is 1, and an empty file gives 1. Gaps such as 3 and 4 are not
// filled.
TEST_F(SuppliersTest, IdsAreNeverGivenTwice) {
  // With 1, 2 and 5 on file the next is 6.
  WriteRecords("Orders.wsd", {Supplier("1", "Acme"), Supplier("2", "Bolt"), Supplier("5", "Cogs")});
  EXPECT_EQ(NextSupplierId(), "6");
  std::string id = "5";
  ASSERT_EQ(SaveSupplier(id, ""), SupplierSaved);  // deleted: its id stays taken
  EXPECT_EQ(FindSupplier("5"), "");
  EXPECT_EQ(NextSupplierId(), "6");
  // An order naming a supplier that is gone from the file holds its id too.
  WriteRecords("Orders.wsd", {Supplier("1", "Acme"), "r20240101" + S + "100001" + S + "9"});
  EXPECT_EQ(NextSupplierId(), "10");
  WriteRecords("Orders.wsd", {});
  EXPECT_EQ(NextSupplierId(), "1");
}

TEST_F(SuppliersTest, ASavedSupplierGoesFirstAndTheOthersKeepTheirOrder) {
  // Supplier 12 is here to show that ids are compared whole: saving or finding 2 must not touch
  // it. The order between the suppliers must keep its place as well.
  WriteRecords("Orders.wsd", {Supplier("1", "Acme"), "p20240101" + S + "100001" + S + "1", Supplier("2", "Bolt"),
                              Supplier("12", "Twelve")});
  std::string id = "2";
  ASSERT_EQ(SaveSupplier(id, "Bolt Brothers" + S + "Ann"), SupplierSaved);
  EXPECT_EQ(Orders(), (std::vector<std::string>{"n2" + S + "Bolt Brothers" + S + "Ann", Supplier("1", "Acme"),
                                                "p20240101" + S + "100001" + S + "1", Supplier("12", "Twelve")}));
  EXPECT_EQ(FindSupplier("2"), "Bolt Brothers" + S + "Ann");
  EXPECT_EQ(FindSupplier("1"), Supplier("1", "Acme").substr(3));
  EXPECT_EQ(FindSupplier(""), "");
  // A new supplier without namesakes is added under the next id, first in the file.
  id.clear();
  // SaveSupplier takes the id by reference. An empty one asks for a new supplier and comes back
  // filled with the id given, here 13 because 12 is the highest on file.
  ASSERT_EQ(SaveSupplier(id, "Cogs"), SupplierSaved);
  EXPECT_EQ(id, "13");
  EXPECT_EQ(Orders()[0], "n13" + S + "Cogs");
  // Deleting leaves only the id's mark; the supplier is gone from the list and look-up.
  id = "1";
  ASSERT_EQ(SaveSupplier(id, ""), SupplierSaved);
  EXPECT_EQ(Orders()[0], "N1");
  // Four records to start with, one more for supplier 13, and the deletion replaced "n1" by "N1"
  // instead of removing a record, so five.
  EXPECT_EQ(Orders().size(), 5u);
  EXPECT_EQ(FindSupplier("1"), "");
}

TEST_F(SuppliersTest, NewSupplierThroughTheDialog) {
  // An empty company name is refused and the dialog stays.
  ut::Click(1, "New Supplier");
  ut::TypeText(101, "Acme Parts", "New Supplier");
  ut::TypeText(105, "Depot Rd", "New Supplier");
  ut::TypeText(114, "12 345", "New Supplier");
  ut::TypeText(141, "PO Box 7", "New Supplier");
  ut::Click(1, "New Supplier");
  NewSupplier();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].text, "You must enter a Company Name");
  EXPECT_EQ(messages[0].title, "Error");
  EXPECT_EQ(messages[1].text, "New Supplier saved: Acme Parts");
  FieldArray f;
  SplitRecord(Orders().at(0), f);
  // Makes the indexes used below valid even if the record was stored with fewer fields. Field 1 is
  // the key, so the fields here sit one higher than in the body that FindSupplier returns.
  f.resize(22);
  EXPECT_EQ(f[1], "n1");
  EXPECT_EQ(f[2], "Acme Parts");
  EXPECT_EQ(f[6], "Depot Rd");
  EXPECT_EQ(f[15], "12 345");
  EXPECT_EQ(f[17], "PO Box 7");
}

TEST_F(SuppliersTest, EditingKeepsTheHiddenFieldAndTheDialogsLayout) {
  // Supplier() ends at field 9, so seven separators put "kept" in field 16 and "Alt 1" in field
  // 17. Field 16 has to survive the edit although the test never types into it.
  WriteRecords("Orders.wsd", {Supplier("3", "Acme") + S + S + S + S + S + S + S + "kept" + S + "Alt 1"});
  At(&g_see, "Edit");
  // The backspaces clear the ten characters of "Sales desk", so that the contact ends up as "Joe"
  // alone.
  ut::TypeText(102, "\b\b\b\b\b\b\b\b\b\b\bJoe", "Edit");
  ut::Click(1, "Edit");
  EditSupplier("3", SupplierEditable);
  EXPECT_EQ(g_seen.width, 330);
  EXPECT_EQ(g_seen.height, 235);
  EXPECT_NE(ut::FindControl(g_seen, 131), nullptr);
  EXPECT_NE(ut::FindControl(g_seen, 132), nullptr);
  EXPECT_TRUE(ut::FindControl(g_seen, 2)->focused);
  EXPECT_EQ(ut::FindControl(g_seen, 141)->text, "Alt 1");
  EXPECT_TRUE(messages.empty());
  std::string body = FindSupplier("3");
  EXPECT_EQ(GetField(body, SupplierContact), "Joe");
  EXPECT_EQ(GetField(body, SupplierKept), "kept");
  EXPECT_EQ(GetField(body, SupplierAltFirst), "Alt 1");
}

// The typed name has two spaces and small letters, yet must match both "Acme Parts" and "ACME
// PARTS": case and the amount of spacing do not count.
TEST_F(SuppliersTest, TheDuplicateCheckOfANewSupplier) {
  WriteRecords("Orders.wsd", {Supplier("1", "Acme Parts", "Depot Rd"), Supplier("2", "ACME PARTS", "Mill St", "Geelong"),
                              Supplier("3", "Other")});
  // No: the supplier dialog stays open with what was typed; View Supplier shows the match
  // read-only with the print buttons but without OK and Delete.
  static ut::DialogInfo view;
  static auto seeView = [] { view = ut::OpenDialogs().back(); };
  static std::string typed;
  static auto seeTyped = [] { typed = ControlText(101); };
  ut::TypeText(101, "acme  parts", "New Supplier");
  ut::Click(1, "New Supplier");
  At(&g_see, "Matching Suppliers - acme  parts");
  // Rows count from 0, so this opens the second match, "ACME PARTS". The read-only view has the
  // title "Edit" too, which is why the next two steps wait for that name.
  ut::DoubleClickRow(102, 1, "Matching Suppliers - acme  parts");
  At(&seeView, "Edit");
  ut::Click(2, "Edit");
  ut::Click(2, "Matching Suppliers - acme  parts");
  At(&seeTyped, "New Supplier");
  ut::Click(2, "New Supplier");
  NewSupplier();
  ASSERT_EQ(g_seen.title, "Matching Suppliers - acme  parts");
  const ut::ControlInfo* list = ut::FindControl(g_seen, 102);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->items.size(), 2u);
  EXPECT_EQ(GetField(list->items[0], 1), "Depot Rd");
  EXPECT_EQ(GetField(list->items[1], 1), "Mill St");
  EXPECT_TRUE(ut::FindControl(g_seen, 1)->focused);
  EXPECT_EQ(ut::FindControl(view, 101)->text, "ACME PARTS");
  // Absent from the view are OK (1) and Delete (131); the letter button (132) and the envelope
  // button (133) remain.
  EXPECT_EQ(ut::FindControl(view, 1), nullptr);
  EXPECT_EQ(ut::FindControl(view, 131), nullptr);
  EXPECT_NE(ut::FindControl(view, 132), nullptr);
  EXPECT_NE(ut::FindControl(view, 133), nullptr);
  EXPECT_EQ(typed, "acme  parts");
  // Answering No must have written nothing: the three suppliers from the start are still the whole
  // file.
  EXPECT_EQ(Orders().size(), 3u);
  EXPECT_TRUE(messages.empty());

  // Yes: saved under the next id.
  ut::TypeText(101, "Acme Parts", "New Supplier");
  ut::Click(1, "New Supplier");
  ut::Click(1, "Matching Suppliers - Acme Parts");
  NewSupplier();
  EXPECT_EQ(Orders()[0].substr(0, 3), "n4" + S);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "New Supplier saved: Acme Parts");
}

// An order blocks deletion when its key starts with a small "p" and its third field is exactly
// this supplier's id. A key with "r" or a capital "P" does not block, and neither does an order
// for supplier 11 when supplier 1 is deleted.
TEST_F(SuppliersTest, OnlyOpenOrdersHoldASupplierBack) {
  struct Case {
    std::string order;
    bool deleted;
  } cases[] = {{"p20240101" + S + "100001" + S + "1", false},
               {"r20240101" + S + "100001" + S + "1", true},
               {"P20240101" + S + "100001" + S + "1", true},
               {"p20240101" + S + "100001" + S + "11", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    // The cases share one fixture, so messages left from the previous round would upset the count
    // of one below.
    messages.clear();
    WriteRecords("Orders.wsd", {Supplier("1", "Acme"), c.order});
    ut::Click(131, "Edit");
    // 6 is the Yes answer to the delete question, after which the dialog closes by itself. A
    // refused deletion leaves it open, so that case needs a Cancel click to let EditSupplier
    // return.
    if (c.deleted) messageAnswers = {6};
    else ut::Click(2, "Edit");
    EditSupplier("1", SupplierEditable);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, c.deleted ? "Delete this Supplier" : "Supplier has outstanding Purchase Orders and cannot be deleted");
    EXPECT_EQ(FindSupplier("1").empty(), c.deleted);
    EXPECT_EQ(Orders().back(), c.order);
  }
}

TEST_F(SuppliersTest, AnEnvelopeToASupplierFromTheDialog) {
  WriteRecords("Orders.wsd", {Supplier("1", "Acme Parts")});
  ut::Click(133, "Edit");
  ut::Click(2, "Edit");
  EditSupplier("1", SupplierEditable);
  std::vector<std::string> texts = PdfTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("Acme Parts"), std::string::npos) << texts[0];
  EXPECT_NE(texts[0].find("Depot Rd"), std::string::npos) << texts[0];
  EXPECT_NE(texts[0].find("Ringwood"), std::string::npos) << texts[0];
  EXPECT_TRUE(LeftoverTmpFiles().empty());
}

TEST_F(SuppliersTest, ALetterToASupplierFromTheDialog) {
  // The letter must be on file before the Load Letter dialog opens. In the printed text %n has to
  // become the company name, which the check for "to Acme Parts." relies on.
  ASSERT_TRUE(SaveLetter("S1", "Account", "Dear %f,\r\nPlease send your catalogue to %n."));
  WriteRecords("Orders.wsd", {Supplier("1", "Acme Parts")});
  ut::Click(132, "Edit");
  ut::Click(1, "Load Letter");
  ut::Click(112, "New Letter");
  ut::Click(1, "Substitute Text");
  ut::Click(2, "New Letter");
  ut::Click(2, "Edit");
  messageAnswers = {7};
  EditSupplier("1", SupplierEditable);
  std::vector<std::string> texts = PdfTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("Please send your catalogue to Acme Parts."), std::string::npos) << texts[0];
  EXPECT_NE(texts[0].find("Brenvale Motors"), std::string::npos) << texts[0];
  EXPECT_TRUE(LeftoverTmpFiles().empty());
}

TEST_F(SuppliersTest, EnvelopesToSeveralSuppliers) {
  // Zeta comes first in the file so that the order of the rows and of the envelopes proves sorting
  // by company. The "N3" mark and the order must not show up as rows, which leaves two.
  WriteRecords("Orders.wsd", {Supplier("1", "Zeta Spares", "Mill St"), Supplier("2", "Acme Parts"), "N3",
                              "p20240101" + S + "100001" + S + "2"});
  static std::vector<std::string> rows;
  static auto seeRows = [] { rows = ut::FindControl(ut::OpenDialogs().back(), 103)->items; };
  At(&seeRows, "Print Envelope for Supplier");
  ut::Click(111, "Print Envelope for Supplier");  // Change All marks both
  ut::Click(114, "Print Envelope for Supplier");
  PrintSupplierEnvelopes();
  ASSERT_EQ(rows.size(), 2u);
  // The row joins the separate number and street fields into "2 Depot Rd".
  EXPECT_EQ(rows[0], "Acme Parts" + S + "2 Depot Rd" + S + S + G + "2");
  std::vector<std::string> texts = PdfTexts();
  // Both envelopes go out as one print job, hence a single PDF with Acme before Zeta.
  ASSERT_EQ(texts.size(), 1u);
  size_t a = texts[0].find("Acme Parts"), z = texts[0].find("Zeta Spares");
  EXPECT_NE(a, std::string::npos) << texts[0];
  EXPECT_NE(z, std::string::npos) << texts[0];
  EXPECT_LT(a, z);
  EXPECT_TRUE(LeftoverTmpFiles().empty());
}

TEST_F(SuppliersTest, AddressFilesAreThisProcesssOwnAndHeldWhileTheyLive) {
  std::string body = Supplier("1", "Acme Parts").substr(3);
  // The same body is written twice on purpose: each call must still yield a file name of its own.
  std::string a = WriteSupplierAddressFile(body), b = WriteSupplierAddressFile(body);
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(b.empty());
  EXPECT_NE(a, b);
  std::string stem = TempFileName.substr(0, TempFileName.rfind('.'));
  // rfind with position 0 tests for a prefix: the name must begin with this process's scratch file
  // name, less its extension, and a dash.
  EXPECT_EQ(a.rfind(stem + "-", 0), 0u) << a;
  // Another workstation's start-up would leave it: its reservation is held.
  EXPECT_FALSE(plat::ProbeUnheld(a));
  std::vector<std::string> records = ReadRecords(a);
  ASSERT_EQ(records.size(), 1u);
  // The address record is not the supplier record: its key field holds "n" and the company instead
  // of the id, and an empty field stands between company and contact.
  EXPECT_EQ(records[0], "nAcme Parts" + S + S + "Sales desk" + S + S + "2" + S + "Depot Rd" + S + "Ringwood" + S +
                            "VIC" + S + "3134");
  DeleteSupplierAddressFile(a);
  DeleteSupplierAddressFile(b);
  EXPECT_TRUE(LeftoverTmpFiles().empty());
}

TEST_F(SuppliersTest, TheSupplierListIsSortedByCompany) {
  // The small "acme" shows that sorting ignores case; by character codes it would come after
  // "Zeta". Sorted, the rows are acme, Bolt, Zeta, so row 1 is Bolt with id 4, and the mark "N3"
  // is left out.
  WriteRecords("Orders.wsd", {Supplier("1", "Zeta"), Supplier("2", "acme"), "N3", Supplier("4", "Bolt")});
  static std::vector<std::string> rows;
  static auto seeRows = [] { rows = ut::FindControl(ut::OpenDialogs().back(), 103)->items; };
  At(&seeRows, "Select Supplier");
  ut::PickRow(103, 1, "Select Supplier");
  ut::Click(1, "Select Supplier");
  std::string id = "x";
  SelectSupplier(id);
  EXPECT_EQ(id, "4");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(GetField(rows[0], 1), "acme");
  EXPECT_EQ(GetField(rows[2], 1), "Zeta");
  // Cancel leaves the id.
  ut::Click(2, "Select Supplier");
  SelectSupplier(id);
  EXPECT_EQ(id, "4");
}
