/*
 * Builds and runs the message box in two stages. ComputeMessageLayout turns the text and the
 * button string into sizes, positions and a button row without creating a window, and
 * ShowOnThisThread creates the controls from that layout and runs the dialog. ShowMessageBox is
 * the way in and moves the work to the interface thread when called elsewhere. The result is the
 * id of a button, so callers compare it with the ids in LetterButton or with 100 and up for custom
 * captions.
 */
#include "ui/message.h"

#include <cctype>
#include <cmath>

#include "core/record.h"
#include "core/version.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/thread.h"
#include "platform/uitest.h"
#include "ui/dialogs.h"
#include "ui/metrics.h"

namespace {

int RoundHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }

bool LetterButton(char letter, MessageButton& b) {
  switch (std::tolower(static_cast<unsigned char>(letter))) {
    case 'o': b = {1, "OK", false}; return true;
    case 'c': b = {2, "Cancel", false}; return true;
    case 'y': b = {6, "&Yes", false}; return true;
    case 'n': b = {7, "&No", false}; return true;
    case 'r': b = {4, "&Retry", false}; return true;
  }
  return false;
}

}  // namespace

MessageLayout ComputeMessageLayout(const std::string& text, const std::string& buttons) {
  MessageLayout m;
  std::string choice = buttons.empty() ? "O" : buttons;
  size_t comma = choice.find(',');
  std::string letters = choice.substr(0, comma);
  std::vector<MessageButton> extras, lettered;
  if (comma != std::string::npos) {
    // Captions after the first comma get ids from 100 in order and stand left of the lettered
    // buttons: "o,Print,Save" gives Print (100), Save (101), then OK (1).
    int id = 100;
    std::vector<std::string> captions;
    SplitOn(choice.substr(comma + 1), ',', captions);
    for (const std::string& caption : captions) extras.push_back({id++, caption, false});
  }
  int defaultIndex = -1;
  for (size_t i = 0; i < letters.size(); ++i) {
    MessageButton b;
    if (!LetterButton(letters[i], b)) continue;
    // An upper-case letter marks the default only from the second position on: "yN" picks No,
    // while "Yn" falls back to the first button, Yes. The index counts accepted buttons rather
    // than letters, because unknown letters are skipped.
    if (defaultIndex < 0 && i >= 1 && std::isupper(static_cast<unsigned char>(letters[i])))
      defaultIndex = static_cast<int>(lettered.size());
    lettered.push_back(b);
  }
  if (defaultIndex < 0 && !lettered.empty()) defaultIndex = 0;
  if (defaultIndex >= 0) lettered[defaultIndex].isDefault = true;
  m.buttons = extras;
  m.buttons.insert(m.buttons.end(), lettered.begin(), lettered.end());
  int n = static_cast<int>(m.buttons.size());

  std::vector<std::string> lines;
  SplitOn(text, FieldSeparator, lines);
  int widest = 0;
  for (const std::string& line : lines) {
    if (line == "-") continue;
    widest = std::max(widest, TextWidthInDialogUnits(!line.empty() && line[0] == '/' ? line.substr(1) : line));
  }
  m.textWidth = std::max({ButtonPitch * (n - 1) + ButtonWidth, widest + 20, 120});
  m.width = m.textWidth + 30;
  m.step = RoundHalfEven(DialogLineHeight * 0.9);
  m.height = 3 * ButtonHeight + m.step * static_cast<int>(lines.size());
  // With a step of 8 and two lines, the height is 3 * 16 + 2 * 8 = 64 and the buttons start at 64
  // - 16 - 10 = 38.
  m.buttonY = m.height - ButtonHeight - 10;
  // Centres the row within the text width, then adds the 15-unit left margin. Two buttons in a
  // width of 145 leave nothing over, so the first starts at 15.
  m.firstButtonX = (m.textWidth - (n - 1) * ButtonPitch - ButtonWidth) / 2 + 15;
  return m;
}

namespace {

int ShowOnThisThread(const std::string& text, const std::string& buttons, const std::string& title, int red) {
  // An empty table means that InitUiMetrics has not run yet; the layout below depends on the line
  // height it sets.
  if (ProgramCollation.empty()) InitUiMetrics();
  MessageLayout m = ComputeMessageLayout(text, buttons);
  plat::Hwnd dlg = plat::CreateDialog(title.empty() ? ProductName : title, m.width, m.height, MessageBoxCallback);
  plat::uitest::MarkMessageBox(dlg);
  const plat::Color red_ = plat::Rgb(255, 0, 0);
  if (red) plat::SetControlColors(dlg, plat::kBlack, red_);
  std::vector<std::string> lines;
  SplitOn(text, FieldSeparator, lines);
  for (size_t j = 1; j <= lines.size(); ++j) {
    const std::string& line = lines[j - 1];
    int y = static_cast<int>(j) * m.step;
    plat::Hwnd c;
    if (line == "-") {
      // A rule sits 0.4 of a step down its line, or 0.8 when it is the last line, which brings it
      // nearer to the buttons.
      int drop = RoundHalfEven(m.step * (j == lines.size() ? 0.8 : 0.4));
      c = plat::AddControl(dlg, plat::CtlFrame, -1, "", 15, y + drop, m.textWidth, 1);
    } else if (!line.empty() && line[0] == '/') {
      c = plat::AddControl(dlg, plat::CtlStaticCentre, -1, line.substr(1), 15, y, m.textWidth, DialogLineHeight,
                           plat::CsNoPrefix);
    } else {
      c = plat::AddControl(dlg, plat::CtlStatic, -1, line, 15, y, m.textWidth, DialogLineHeight, plat::CsNoPrefix);
    }
    if (red && line != "-") plat::SetControlColors(c, plat::kBlack, red_);
  }
  int x = m.firstButtonX;
  plat::Hwnd focus = 0;
  for (const MessageButton& b : m.buttons) {
    plat::Hwnd h = plat::AddControl(dlg, b.isDefault ? plat::CtlDefButton : plat::CtlButton, b.id, b.caption, x,
                                    m.buttonY, ButtonWidth, ButtonHeight);
    if (b.isDefault) focus = h;
    x += ButtonPitch;
  }
  if (focus) plat::SetFocus(focus);
  if (title == "Error") plat::Beep();
  int result = plat::RunModalDialog(dlg);
  plat::DestroyWindow(dlg);
  return result;
}

}  // namespace

int ShowMessageBox(const std::string& text, const std::string& buttons, const std::string& title, int red) {
  if (plat::IsUiThread()) return ShowOnThisThread(text, buttons, title, red);
  // Windows live on the interface thread; the asking thread waits for the answer.
  int result = 0;
  plat::RunOnUiThread([&] { result = ShowOnThisThread(text, buttons, title, red); });
  return result;
}
