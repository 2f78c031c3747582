// The program's message box. ShowMessage (core/message.h) reaches it once InitUiMetrics has
// installed it; called on another thread, the box runs on the interface thread and the caller
// waits for the answer.
#pragma once
#include <string>
#include <vector>

int ShowMessageBox(const std::string& text, const std::string& buttons, const std::string& title, int red);

// The layout, in dialog units, for the tests and for anyone who places a box by hand.
struct MessageButton {
  int id;
  std::string caption;
  bool isDefault;
};
struct MessageLayout {
  int width = 0, height = 0;  // the dialog (W + 30 wide)
  int textWidth = 0;          // W
  int step = 0;               // the line step
  std::vector<MessageButton> buttons;  // in their order on the row
  int firstButtonX = 0, buttonY = 0;
};
MessageLayout ComputeMessageLayout(const std::string& text, const std::string& buttons);
