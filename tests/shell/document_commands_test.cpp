// The Invoice menu's commands that open documents reach the document editor through the
// dispatcher, with the fixed arguments of the command table.
#include <gtest/gtest.h>

#include "core/datafile.h"
#include "core/inuse.h"
#include "core/record.h"
#include "shell/commands.h"
#include "shell/dispatch.h"
#include "support/documents_kit.h"
#include "support/records.h"
#include "support/uitest_fixture.h"
#include "ui/metrics.h"

namespace ut = plat::uitest;

namespace {

class DocumentCommandsTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    TempFileName = ChooseTempFileName();
    InitUiMetrics();
    kit::WriteStandardData();
    messages.clear();
    messageAnswers.clear();
  }
};

struct Window {
  std::string title;
  int width = 0;
  size_t rows = 0;
};

}  // namespace

TEST_F(DocumentCommandsTest, EveryCommandHasItsHandler) {
  for (int id : {301, 302, 303, 306, 309, 310, 311, 312, 313}) {
    bool found = false;
    for (const CommandEntry& e : CommandTable()) {
      if (e.kind != Item || e.id != id) continue;
      found = true;
      ASSERT_NE(e.handler, nullptr) << id;
      EXPECT_NE(FindCommandHandler(e.handler), nullptr) << id << " " << e.handler;
    }
    EXPECT_TRUE(found) << id;
  }
}

TEST_F(DocumentCommandsTest, LoadCommandsOpenTheEditorInTheirForms) {
  struct Case {
    int command;
    const char* finder;
    const char* editor;
    int width;
    size_t rows;  // lines, and the blank row while editable
  };
  const Case cases[] = {{303, "Load Work Order", "Work Order", 525, 3},
                        {313, "Load Quote", "Quote", 525, 2},
                        {310, "Load Tax Adjustment", "Tax Adjustment", 445, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.finder);
    Window seen;
    auto look = [&] {
      const ut::DialogInfo d = ut::OpenDialogs().back();
      seen.title = d.title;
      seen.width = d.width;
      seen.rows = ut::FindControl(d, 112)->items.size();
    };
    ut::PickRow(103, 0, c.finder);
    ut::Click(1, c.finder);
    At(&look, c.editor);
    ut::Click(2, c.editor);
    DispatchMenuCommand(c.command);
    EXPECT_EQ(seen.title, c.editor);
    EXPECT_EQ(seen.width, c.width);
    EXPECT_EQ(seen.rows, c.rows);
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(DocumentCommandsTest, NewWorkOrderForAClientAsksToSaveItAtQuit) {
  std::string editor;
  auto look = [&] { editor = ut::OpenDialogs().back().title; };
  ut::PickRow(103, 1, "Select Client for New Work Order");  // Smith
  ut::Click(1, "Select Client for New Work Order");
  ut::TypeText(102, "Brake noise");
  ut::Click(1);  // the new work order's header
  At(&look, "Work Order");
  ut::Click(2, "Work Order");
  messageAnswers = {6};
  DispatchMenuCommand(301);
  EXPECT_EQ(editor, "Work Order");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Save Work Order?");
  int workOrders = 0;
  for (const std::string& r : kit::ReadRecordFile("1001.wsc"))
    if (r[0] == 'o' && GetField(r, 4) == "Brake noise") ++workOrders;
  EXPECT_EQ(workOrders, 1);
}
