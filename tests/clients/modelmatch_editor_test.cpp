// Model matching: the look-up over "Match.wst" and its editor from the Vehicle menu.
#include "clients/modelmatch.h"

#include <string>
#include <vector>

#include "platform/files.h"
#include "support/clientui_fixture.h"

namespace ut = plat::uitest;

namespace {

class MatchModelsTest : public ClientUiTest {};

TEST_F(MatchModelsTest, LookUpTakesTheFirstLineHoldingTheModel) {
  std::string model = "Camry";
  MatchModelList(model);
  EXPECT_EQ(model, "Camry");  // no file
  // Camry stands in two lines and the earlier one wins. The quoted "Corolla, Seca" is a single
  // name despite its comma, so "corolla,seca" finds it and "Seca" alone does not. A hit returns
  // the line as stored, leading spaces included.
  WriteWholeFile("Match.wst", "   Commodore, Lexcen\r\n\"Corolla, Seca\" x, Camry\r\nApollo, Camry\r\n");
  struct Case {
    const char* model;
    const char* result;
  } cases[] = {
      {"LEXCEN", "   Commodore, Lexcen"},
      {"Lex cen", "   Commodore, Lexcen"},
      {"Camry", "\"Corolla, Seca\" x, Camry"},
      {"corolla,seca", "\"Corolla, Seca\" x, Camry"},
      {"Seca", "Seca"},
      {"Falcon", "Falcon"},
  };
  for (const Case& c : cases) {
    std::string m = c.model;
    MatchModelList(m);
    EXPECT_EQ(m, c.result) << c.model;
  }
}

TEST_F(MatchModelsTest, EditorRewritesTheFile) {
  WriteWholeFile("Match.wst", "Commodore, Lexcen\r\n\r\nApollo, Camry\r\n");
  // Static, so that the lambda can fill it without a capture.
  static std::string shown;
  static auto read = [] { shown = ControlText(101); };
  At(&read, "Match Models");
  // The typing goes in after the final line break. Its first \r therefore leaves an empty line,
  // which is kept, while those after Fairmont are dropped on saving.
  ut::TypeText(101, "\rFalcon, Fairmont\r\r", "Match Models");
  ut::Click(1, "Match Models");
  EditMatchModels();
  EXPECT_EQ(shown, "Commodore, Lexcen\r\nApollo, Camry\r\n");
  EXPECT_EQ(ReadWholeFile("Match.wst"), "Commodore, Lexcen\r\nApollo, Camry\r\n\r\nFalcon, Fairmont\r\n");

  ut::TypeText(101, "Lost", "Match Models");
  ut::Click(2, "Match Models");
  EXPECT_EQ(EditMatchModels(), 2);
  EXPECT_EQ(ReadWholeFile("Match.wst"), "Commodore, Lexcen\r\nApollo, Camry\r\n\r\nFalcon, Fairmont\r\n");
}

TEST_F(MatchModelsTest, EmptyTextLeavesOneEmptyLine) {
  // Empty lines are trimmed at both ends and kept in the middle. Text with nothing else in it
  // still yields one line, so the file becomes a lone line break, which matches no model.
  EXPECT_EQ(MatchTextLines("  \r\n\r\n  "), std::vector<std::string>{""});
  EXPECT_EQ(MatchTextLines("\r\nA, B\r\n\r\nC\r\n"), (std::vector<std::string>{"A, B", "", "C"}));
  ut::Click(1, "Match Models");
  EXPECT_EQ(EditMatchModels(), 0);
  EXPECT_EQ(ReadWholeFile("Match.wst"), "\r\n");
  std::string model = "Camry";
  MatchModelList(model);
  EXPECT_EQ(model, "Camry");
}

}  // namespace
