// "Index" read back by its readers as its writer lays it out, and the record loop they stand on.
#include <string>
#include <vector>

#include "core/datafile.h"
#include "core/indexfiles.h"
#include "core/layouts.h"
#include "core/record.h"
#include "support/records.h"

namespace {

// Two small clients go through the real index build and the line readers take the resulting lines
// apart; the later tests feed hand-made lines and records, so they pin the reader rules without
// the builder.
class IndexReadTest : public ScratchFileTest {
 protected:
  // A client file of every record kind that "Index" keeps, written by name.
  void WriteClient(const std::string& file, const std::string& surname) {
    // Each array has one slot more than its last field constant because fields count from 1; slot
    // 0 stays unused and join drops it.
    FieldArray client(ClientStreet + 1), vehicle(VehRegoInspection + 1), invoice(DocWorkOrderNumber + 1);
    client[ClientSurname] = ClientKind + surname;
    client[ClientFirstName] = "Ann";
    client[ClientStreet] = "12 High St";
    vehicle[VehRego] = VehicleKind + std::string("ABC123");
    vehicle[VehModel] = "Corolla";
    vehicle[VehChassis] = "JT123";
    vehicle[VehNumber] = "1007";
    vehicle[VehRegoInspection] = "0630";
    invoice[DocKindDate] = InvoiceKind + std::string("20240105");
    invoice[DocNumber] = "55";
    invoice[DocRego] = "ABC123";
    invoice[DocDescription] = "Service";
    invoice[DocTotal] = "100.00";
    invoice[DocVehicleNumber] = "1007";
    invoice[DocWorkOrderNumber] = "12";
    auto join = [](FieldArray f) {
      f.erase(f.begin());
      std::string r;
      // Unset fields still contribute their separator, so later values keep their positions; the
      // first field gets none in front.
      for (size_t i = 0; i < f.size(); ++i) r += (i ? S : "") + f[i];
      return r;
    };
    WriteRecords(file, {join(client), join(vehicle), join(invoice)});
  }
};

TEST_F(IndexReadTest, SegmentsReadBackByTheirFieldNames) {
  WriteClient("1001.wsc", "Smith");
  WriteClient("1002.wsc", "Jones");
  RebuildIndexes();

  std::vector<std::string> files, names, vehicles, documents;
  EXPECT_EQ(ForEachIndexLine([&](const std::string& line) {
              files.push_back(IndexLineClientFile(line));
              std::string name, vehicle, invoice;
              EXPECT_TRUE(FirstIndexSegment(line, ClientKind, name));
              // A segment keeps its kind character at the start of field 1, so substr(1) drops it
              // and leaves Smith for the first client.
              names.push_back(GetField(name, IndexSurname).substr(1) + "," + GetField(name, IndexFirstName) + "," +
                              GetField(name, IndexStreet));
              EXPECT_TRUE(FirstIndexSegment(line, VehicleKind, vehicle));
              vehicles.push_back(GetField(vehicle, IndexRego).substr(1) + "," + GetField(vehicle, IndexModel) + "," +
                                 GetField(vehicle, IndexChassis) + "," + GetField(vehicle, IndexRegoInspection));
              EXPECT_TRUE(FirstIndexSegment(line, InvoiceKind, invoice));
              documents.push_back(GetField(invoice, IndexDocNumber).substr(1) + "," + GetField(invoice, IndexDocRego) +
                                  "," + GetField(invoice, IndexDocDescription) + "," +
                                  GetField(invoice, IndexDocVehicleNumber) + "," +
                                  GetField(invoice, IndexDocWorkOrder));
              EXPECT_TRUE(IndexLineHasSegment(line, IndexVehicleNumberKind + std::string("1007")));
              // A search for 100 must not be satisfied by 1007: the whole segment has to match,
              // not just its start.
              EXPECT_FALSE(IndexLineHasSegment(line, IndexVehicleNumberKind + std::string("100")));
              return true;
            }),
            RecordsRead::Read);
  // Lines are expected in client file order, so Smith in 1001 comes before Jones in 1002 despite
  // the alphabet.
  EXPECT_EQ(files, (std::vector<std::string>{"1001.wsc", "1002.wsc"}));
  EXPECT_EQ(names, (std::vector<std::string>{"Smith,Ann,12 High St", "Jones,Ann,12 High St"}));
  EXPECT_EQ(vehicles[0], "ABC123,Corolla,JT123,0630");
  EXPECT_EQ(documents[0], "55,ABC123,Service,1007,12");
}

TEST_F(IndexReadTest, SegmentsInOrderUntilTheVisitStops) {
  std::string line = "1001" + G + "nSmith" + G + "rABC" + S + "Corolla" + G + "v1007" + G + "s20240101";
  std::vector<std::string> seen;
  ForEachIndexSegment(line, [&](const std::string& s) {
    seen.push_back(s);
    // The segment is stored before the test, so v1007 is still seen; returning false there keeps
    // s20240101 from being visited.
    return s[0] != IndexVehicleNumberKind;
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"nSmith", "rABC" + S + "Corolla", "v1007"}));
  std::string reminder;
  EXPECT_TRUE(FirstIndexSegment(line, ReminderKind, reminder));
  EXPECT_EQ(reminder, "s20240101");
  EXPECT_FALSE(FirstIndexSegment(line, InvoiceKind, reminder));
  EXPECT_EQ(IndexLineClientNumber(line), "1001");
  // The client number ends at whichever separator comes first, S here and G in the line above.
  EXPECT_EQ(IndexLineClientNumber("1001" + S + "Smith" + G + "p"), "1001");  // a "Payment" line
}

TEST_F(IndexReadTest, TheRecordLoopSkipsEmptyRecordsStopsWhenAskedAndTellsAMissingFile) {
  WriteRecords("List.wsd", {"a", "", "b", "c"});
  std::vector<std::string> seen;
  // The empty record never reaches the callback, and false for b ends the loop before c; stopping
  // early still counts as Read.
  EXPECT_EQ(ForEachRecord("List.wsd",
                          [&](const std::string& r) {
                            seen.push_back(r);
                            return r != "b";
                          }),
            RecordsRead::Read);
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(FirstRecord("List.wsd", [](const std::string& r) { return r > "a"; }), "b");
  int count = 0;
  // A missing file has its own result, calls nothing and shows no message, which leaves the
  // reaction to the caller.
  EXPECT_EQ(ReadEveryRecord("Missing.wsd", [&](const std::string&) { ++count; }), RecordsRead::Missing);
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(messages.empty());
}

}  // namespace
