// Documents loaded from and saved into client files: every kind, the place in the file, the
// vehicle as it stands with its present owner, and failures told to the user.
#include <gtest/gtest.h>

#include "core/settings.h"
#include "documents/docstore.h"
#include "documents/numbering.h"
#include "platform/files.h"
#include "support/documents_kit.h"
#include "support/records.h"

namespace {

// Opens and saves documents in scratch client files and then compares both the returned values and
// the raw records on disk. SetUp lays down the standard client files before each test, so record
// positions and numbers in the expectations hold only for that data. OpenDocument and SaveDocument
// take the number or header by reference and may rewrite it, so tests keep a copy where they need
// the original. Notices to the user collect in the shared messages list. Reading through
// kit::ReadRecordFile checks a save without relying on the loader.
class DocumentStore : public ScratchFileTest {
 protected:
  void SetUp() override {
    ScratchFileTest::SetUp();
    kit::WriteStandardData();
    // Tests count messages, so anything told during the set-up must not be included.
    messages.clear();
  }
  // The record of that kind and number in the file, "" when none.
  std::string Stored(const std::string& file, char kind, const std::string& number) {
    // Field 1 holds the kind letter and the date together, so the kind is taken from the first
    // character and the number from field 2. The first match wins.
    for (const std::string& r : kit::ReadRecordFile(file))
      if (r[0] == kind && GetField(r, 2) == number) return r;
    return "";
  }
};

TEST_F(DocumentStore, OpensAWorkOrderWithItsVehicleNotesAndLineTotals) {
  // The number goes in bare and comes out as the document's whole header, from which the fields
  // are then read.
  std::string number = "900001", notes, client, vehicle;
  DocumentLines lines;
  ASSERT_EQ(OpenDocument("1001.wsc", number, notes, lines, client, vehicle), DocumentOpened);
  EXPECT_EQ(GetField(number, DocKindDate), "o" + kit::DateAtTen);
  EXPECT_EQ(GetField(number, DocNumber), "900001");
  EXPECT_EQ(notes, "Check brakes\r\nRotate tyres");
  // Slot 0 of DocumentLines is not a line of the document, so two lines give a size of three and
  // the first real line is lines[1].
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(GetField(lines[1], LineTotal), "25.00");
  EXPECT_EQ(GetField(lines[2], LineTotal), "135.00");
  EXPECT_EQ(GetField(client, 1), "Smith");
  EXPECT_EQ(GetField(client, 2), "John");
  EXPECT_EQ(GetField(vehicle, 1), "ABC123");
  EXPECT_EQ(GetField(vehicle, 2), "Toyota");
  EXPECT_TRUE(messages.empty());
}

TEST_F(DocumentStore, VehicleComesFromItsPresentOwner) {
  // The vehicle went to client 1002 and was re-registered there.
  std::vector<kit::ClientFile> clients = kit::StandardClients();
  clients[0].vehicles.clear();
  // The last value, 1001, is the vehicle's own number. It stays the same while registration and
  // model change, so it still ties the work order in 1001.wsc to the vehicle in the other client's
  // file.
  clients[1].vehicles.push_back(kit::Vehicle{"NEW1", "Toyota", "Corolla Sport", "1001"});
  for (const kit::ClientFile& c : clients) kit::WriteClientFile(c);
  // The client files were written directly, not by a save, so the index must be rebuilt before the
  // vehicle can be found at its new owner.
  RebuildIndexes();
  std::string number = "900001", notes, client, vehicle;
  DocumentLines lines;
  ASSERT_EQ(OpenDocument("1001.wsc", number, notes, lines, client, vehicle), DocumentOpened);
  EXPECT_EQ(GetField(vehicle, 1), "NEW1");
  EXPECT_EQ(GetField(vehicle, 3), "Corolla Sport");
}

TEST_F(DocumentStore, VehicleNumberMatchesWhole) {
  // Vehicle 1001 is on no file; the index holds 10012 (client 1002), which must not stand in.
  std::vector<kit::ClientFile> clients = kit::StandardClients();
  clients[0].vehicles.clear();
  for (const kit::ClientFile& c : clients) kit::WriteClientFile(c);
  RebuildIndexes();
  // A seeded value tells an output left alone from one that was cleared; starting from "" both
  // would look the same.
  std::string number = "900001", notes, client, vehicle = "as given";
  DocumentLines lines;
  ASSERT_EQ(OpenDocument("1001.wsc", number, notes, lines, client, vehicle), DocumentOpened);
  EXPECT_EQ(vehicle, "as given");
}

TEST_F(DocumentStore, MissingDocumentIsToldAndOpensNothing) {
  std::string number = "123456", notes, client, vehicle;
  DocumentLines lines;
  EXPECT_EQ(OpenDocument("1001.wsc", number, notes, lines, client, vehicle), DocumentNotFound);
  // The number is emptied on failure, so a caller cannot mistake the bare number it passed in for
  // a loaded header.
  EXPECT_EQ(number, "");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Document 123456 not found");
}

TEST_F(DocumentStore, ClientFileNameMustBeDigitsAndExtension) {
  // In turn: a parent path, an absolute path, text after the extension, letters for digits, no
  // digits at all, and no extension.
  for (const char* bad : {"../1001.wsc", "/tmp/1001.wsc", "1001.wsc.bak", "abc.wsc", ".wsc", "1001"}) {
    std::string number = "900001", notes, client, vehicle;
    DocumentLines lines;
    EXPECT_EQ(OpenDocument(bad, number, notes, lines, client, vehicle), DocumentNotFound) << bad;
    // Kind and number are those of a document on file, so only the file name can be the cause of
    // the refusal.
    std::string header = kit::Fields({"o20240101", "900001"});
    EXPECT_EQ(SaveDocument(bad, header, "", DocumentLines(1), SaveWrite), DocumentNotSaved) << bad;
  }
}

// The numbers are free in the standard data. A taken number could be replaced on saving, and the
// comparison with the header would then fail.
struct KindCase {
  char kind;
  const char* number;
};
class SaveEveryKind : public DocumentStore, public ::testing::WithParamInterface<KindCase> {};

TEST_P(SaveEveryKind, SavedSecondAndLoadedBack) {
  const KindCase& c = GetParam();
  // The empty fields at the end are there on purpose: saving must cut their separators off.
  std::string header = kit::Fields({std::string(1, c.kind) + "20240501", c.number, "ABC123", "Brakes", "55.00",
                                    "5.00", "1001", "12345", "PO-7", "", "", "", "", "", ""});
  DocumentLines lines(1);
  lines.push_back(LineWithTotal(kit::Line("p", "BP", "25.00", "2", true)));
  lines.push_back(LineWithTotal(kit::Line("l", "L1", "60.00", "0.5", false, "Labour [Tom]", "hr")));
  // SaveDocument rewrites its header argument, so the untouched header is kept for the comparison
  // below.
  std::string saved = header;
  ASSERT_EQ(SaveDocument("1001.wsc", saved, "Line one\r\nLine two", lines, SaveWrite), DocumentSaved);
  EXPECT_EQ(saved, header.substr(0, header.find_last_not_of('\x86') + 1));
  std::vector<std::string> records = kit::ReadRecordFile("1001.wsc");
  ASSERT_GE(records.size(), 2u);
  // The client record stays at index 0 and the document follows it. G parts header, notes and
  // lines, while a line break in the notes is stored as S. The stored lines are the plain
  // kit::Line texts, without the totals that LineWithTotal added in memory.
  EXPECT_EQ(records[1], saved + G + "Line one" + S + "Line two" + G + kit::Line("p", "BP", "25.00", "2", true) + G +
                            kit::Line("l", "L1", "60.00", "0.5", false, "Labour [Tom]", "hr"));
  std::string number = c.number, notes, client, vehicle;
  DocumentLines loaded;
  ASSERT_EQ(OpenDocument("1001.wsc", number, notes, loaded, client, vehicle), DocumentOpened);
  EXPECT_EQ(number, saved);
  EXPECT_EQ(notes, "Line one\r\nLine two");
  // Equality covers the empty slot 0 and the line totals too, so loading must work out again what
  // saving left out.
  EXPECT_EQ(loaded, lines);
  // The place in "oiuq" plus one is the expected code: for 'u' find gives 2, so 3 is expected.
  EXPECT_EQ(FindDocumentKind("1001.wsc", c.number), static_cast<int>(std::string("oiuq").find(c.kind)) + 1);
}

INSTANTIATE_TEST_SUITE_P(Documents, SaveEveryKind,
                         ::testing::Values(KindCase{'o', "900011"}, KindCase{'u', "900012"}, KindCase{'i', "100011"},
                                           KindCase{'q', "100012"}));

TEST_F(DocumentStore, ResavedDocumentMovesToSecondPlace) {
  // Invoice 100001 stands fourth (client, work order, quote, invoice).
  std::vector<std::string> before = kit::ReadRecordFile("1001.wsc");
  // Guards the standard data: if the invoice stood elsewhere, the order checks below would mean
  // nothing.
  ASSERT_EQ(before[3][0], 'i');
  std::string header = GetField(before[3], 1);
  header = DocumentHeaderOf(before[3]);
  // Saved without notes or lines, the record is the header alone, which is why after[1] can be
  // compared with it directly.
  ASSERT_EQ(SaveDocument("1001.wsc", header, "", DocumentLines(1), SaveWrite), DocumentSaved);
  std::vector<std::string> after = kit::ReadRecordFile("1001.wsc");
  // An unchanged count shows that the old copy was taken out and not left beside the new one.
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after[1], header);
  EXPECT_EQ(after[2], before[1]);
  EXPECT_EQ(after[3], before[2]);
  EXPECT_EQ(GetField(header, DocNumber), "100001");  // an invoice on file keeps its number
}

TEST_F(DocumentStore, RemoveOnlyDropsTheDocument) {
  std::string header = kit::Fields({"u20240101", "900002"});
  // Kind and number are enough to pick the document; the other header fields can stay empty.
  ASSERT_EQ(SaveDocument("1001.wsc", header, "", DocumentLines(1), SaveRemoveOnly), DocumentSaved);
  EXPECT_EQ(Stored("1001.wsc", 'u', "900002"), "");
  // The neighbouring work order must survive the removal.
  EXPECT_NE(Stored("1001.wsc", 'o', "900001"), "");
  EXPECT_EQ(FindDocumentKind("1001.wsc", "900002"), 0);
}

TEST_F(DocumentStore, ChangeOfKindIsARemoveAndAWrite) {
  std::string quote = kit::Fields({"u20240101", "900002"});
  std::string wo = kit::Fields({"o20240101", "900002"});
  // The quote is removed under its old kind before the same number is written under the new one.
  ASSERT_EQ(SaveDocument("1001.wsc", quote, "", DocumentLines(1), SaveRemoveOnly), DocumentSaved);
  ASSERT_EQ(SaveDocument("1001.wsc", wo, "", DocumentLines(1), SaveWrite), DocumentSaved);
  // The first record under 900002 is now a work order (1) and no longer a quote (3).
  EXPECT_EQ(FindDocumentKind("1001.wsc", "900002"), 1);
}

TEST_F(DocumentStore, SavingRefreshesTheIndex) {
  std::string header = kit::Fields({"o20240101", "900077", "ABC123", "New job"});
  ASSERT_EQ(SaveDocument("1001.wsc", header, "", DocumentLines(1), SaveWrite), DocumentSaved);
  // RebuildIndexes is not called here, so the number can be in the index only because the save put
  // it there.
  EXPECT_TRUE(IndexHoldsDocumentNumber("ou", "900077"));
}

TEST_F(DocumentStore, NewTaxAdjustmentTakenMeanwhileGetsTheNextNumber) {
  // Client 1002 holds tax adjustment 100002 (the index knows it); 1001 saves a new one under it.
  std::string header = kit::Fields({"q20240101", "100002", "", "Refund"});
  ASSERT_EQ(SaveDocument("1001.wsc", header, "", DocumentLines(1), SaveWrite), DocumentSaved);
  // The caller's header is changed to the number really used, so it has to be read again after a
  // save.
  EXPECT_EQ(GetField(header, DocNumber), "100003");
  EXPECT_NE(Stored("1001.wsc", 'q', "100003"), "");
  // The other client's document keeps its number; the newcomer gives way.
  EXPECT_NE(Stored("1002.wsc", 'q', "100002"), "");
}

TEST_F(DocumentStore, NewInvoiceWithoutNumberIsNumberedWhenSaved) {
  // The number field is empty, which is accepted for a new invoice but refused for a work order,
  // as HeaderWithoutKindOrNumberIsNotWritten shows.
  std::string header = kit::Fields({"i20240101", "", "", "Finalised", "", "", "", "", "", "", "", "", "", "900001"});
  ASSERT_EQ(SaveDocument("1001.wsc", header, "", DocumentLines(1), SaveWrite), DocumentSaved);
  // 100001 and 100002 are taken in the standard data, by an invoice and a tax adjustment, so the
  // two kinds share one series and 100003 comes next.
  EXPECT_EQ(GetField(header, DocNumber), "100003");
  EXPECT_EQ(NextInvoiceNumber(), "100004");
}

TEST_F(DocumentStore, LoadDocumentLinesSkipsQuotes) {
  // The seeded text shows that a refused load leaves the caller's lines as they were.
  DocumentLines lines(1, "unchanged");
  // A result of 1 refuses the quote, and 0 means the lines were loaded.
  EXPECT_EQ(LoadDocumentLines("1001.wsc", "900002", lines), 1);
  EXPECT_EQ(lines, DocumentLines(1, "unchanged"));
  ASSERT_EQ(LoadDocumentLines("1001.wsc", "900001", lines), 0);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(GetField(lines[2], LineTotal), "135.00");
  ASSERT_EQ(LoadDocumentLines("1002.wsc", "100002", lines), 0);
  // A tax adjustment loads like the others, and its negative line total is kept.
  EXPECT_EQ(GetField(lines[1], LineTotal), "-20.00");
}

TEST_F(DocumentStore, FindDocumentKindLooksAtTheFirstRecordWithTheNumber) {
  // The codes are 1 for 'o', 2 for 'i', 3 for 'u' and 4 for 'q'. An unknown number and a missing
  // client file both give 0, so the result cannot tell these two apart.
  EXPECT_EQ(FindDocumentKind("1001.wsc", "900001"), 1);
  EXPECT_EQ(FindDocumentKind("1001.wsc", "100001"), 2);
  EXPECT_EQ(FindDocumentKind("1001.wsc", "900002"), 3);
  EXPECT_EQ(FindDocumentKind("1002.wsc", "100002"), 4);
  EXPECT_EQ(FindDocumentKind("1001.wsc", "555"), 0);
  EXPECT_EQ(FindDocumentKind("1009.wsc", "900001"), 0);
}

TEST_F(DocumentStore, FailedSaveIsReportedAndLeavesTheFile) {
  std::vector<std::string> before = kit::ReadRecordFile("1001.wsc");
  // The directory does not exist, so the scratch file cannot be written and the client file must
  // keep its old records.
  TempFileName = "no-such-directory/scratch.tmp";
  std::string header = kit::Fields({"o20240101", "900001", "", "Changed"});
  EXPECT_EQ(SaveDocument("1001.wsc", header, "", DocumentLines(1), SaveWrite), DocumentNotSaved);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages[0].title, "Error");
  EXPECT_EQ(kit::ReadRecordFile("1001.wsc"), before);
}

TEST_F(DocumentStore, HeaderWithoutKindOrNumberIsNotWritten) {
  std::vector<std::string> before = kit::ReadRecordFile("1001.wsc");
  // The three headers lack a number, carry an unknown kind, and are empty. The loop variable is a
  // copy because SaveDocument needs a header it can change.
  for (std::string header : {kit::Fields({"o20240101", "", "", "No number"}), kit::Fields({"x20240101", "900001"}),
                             std::string()}) {
    // Cleared on each round so that exactly one message is counted per refused header.
    messages.clear();
    EXPECT_EQ(SaveDocument("1001.wsc", header, "", DocumentLines(1), SaveWrite), DocumentNotSaved) << header;
    EXPECT_EQ(messages.size(), 1u) << header;
  }
  EXPECT_EQ(kit::ReadRecordFile("1001.wsc"), before);
}

TEST_F(DocumentStore, SaveIntoAMissingClientFileIsReported) {
  std::string header = kit::Fields({"o20240101", "900001"});
  EXPECT_EQ(SaveDocument("1009.wsc", header, "", DocumentLines(1), SaveWrite), DocumentNotSaved);
  ASSERT_EQ(messages.size(), 1u);
  // Only the first 28 characters, up to the blank after the file name, are compared; what follows
  // is left open.
  EXPECT_EQ(messages[0].text.substr(0, 28), "Error writing file 1009.wsc ");
  // A failed save must not create the client file as a side effect.
  EXPECT_FALSE(plat::FileExists("1009.wsc"));
}

}  // namespace
