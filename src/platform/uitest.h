// Driving the interface from tests the way a user does. A test queues user actions before it
// calls the code that opens a dialog; while a dialog loop runs, the layer plays the actions one by
// one through real window-system events into the innermost dialog (or into the dialog whose title
// an action names). A test can read every open dialog (title, controls, texts, geometry in
// dialog units) and save a picture of any window.
//
//   plat::uitest::TypeText(101, "Smith");            // into field 101 of the dialog that opens
//   plat::uitest::AnswerMessage(6);                  // "Yes" in the message box it then asks
//   plat::uitest::Click(1);                          // OK
//   EXPECT_EQ(RunEntryDialog(labels, values, "Client", 200), 1);
#pragma once
#include <string>
#include <vector>

#include "platform/window.h"

namespace plat::uitest {

// Every action may name the title of the dialog it is meant for ("" = the innermost dialog);
// it waits until such a dialog is up.
void TypeText(int controlId, const std::string& text, const std::string& dialogTitle = "");  // focus, then keys
void PressKey(unsigned vk, bool shift = false, bool ctrl = false, const std::string& dialogTitle = "");
void PressAltKey(unsigned letter, const std::string& dialogTitle = "");  // Alt + letter (upper case)
void Click(int controlId, const std::string& dialogTitle = "");
void PickRow(int controlId, int row, const std::string& dialogTitle = "");       // list or combo
void DoubleClickRow(int controlId, int row, const std::string& dialogTitle = "");
void Focus(int controlId, const std::string& dialogTitle = "");
// Mouse on a character of a multi-line or rich editor (pos counts CR LF as two, as its text does):
// a left click, a double click, or a right click (press and release).
enum TextClick { LeftClick, DoubleClick, RightClick };
void ClickText(int controlId, int pos, TextClick how, const std::string& dialogTitle = "");
// Chooses the item of the popup menu that is open then (it waits until one is); 0 dismisses it.
void ChooseMenuItem(int id);
// Answers the next message box with the button of that id.
void AnswerMessage(int buttonId);
// Runs a check of the test's own at that point of the script (reads the open dialogs, ...).
void Call(void (*fn)(void* arg), void* arg, const std::string& dialogTitle = "");

int PendingActions();
void ClearActions();
// When no action is pending and a dialog loop has waited for this long, the layer presses
// Escape in the innermost dialog and counts a stall (so a wrong script ends instead of hanging).
void SetStallTimeoutMs(int ms);  // 0: never (the default outside tests)
int StallCount();
void ResetStallCount();

struct ControlInfo {
  int id = 0;
  Hwnd hwnd = 0;
  std::string kind;  // "button", "defbutton", "static", "staticcentre", "staticright", "frame", "groupbox",
                     // "radio", "checkbox", "edit", "multiedit", "listbox", "ownerstatic", "combolist",
                     // "comboedit", "progress"
  std::string text;
  int x = 0, y = 0, w = 0, h = 0;  // dialog units
  bool enabled = true, visible = true, focused = false, isDefault = false;
  int checked = 0;
  bool captionWhole = true;        // buttons, radios, check boxes: the caption fits the room it has
  int selection = -1;              // lists, combos; progress: the position
  std::vector<std::string> items;  // lists, combos
  unsigned textColor = 0, backColor = 0xFF000000u;
};
struct DialogInfo {
  Hwnd hwnd = 0;
  std::string title;
  int width = 0, height = 0;  // client size, dialog units
  bool enabled = true, visible = true;
  bool messageBox = false;
  unsigned backColor = 0xFF000000u;
  std::vector<ControlInfo> controls;
};
// Open dialogs, the oldest first.
std::vector<DialogInfo> OpenDialogs();
DialogInfo DescribeDialog(Hwnd dlg);
const ControlInfo* FindControl(const DialogInfo& d, int id);
// Saves a picture of the window as it is drawn now; false on failure.
bool SaveWindowPng(Hwnd hwnd, const std::string& path);

// Text that reaches a control other than by keys, at once (call them from a Call step while the
// dialog runs). Texts are UTF-8, so a test can offer characters the program's code page lacks.
void SetClipboardText(const std::string& utf8);      // then Ctrl+V or Shift+Insert pastes it
void DropTextOn(Hwnd control, const std::string& utf8);  // a drag and drop of text onto the control
void CommitInputText(Hwnd control, const std::string& utf8);  // an input method's composed text

// Marks a dialog as a message box (AnswerMessage goes to such dialogs). Used by the toolkit.
void MarkMessageBox(Hwnd dlg);

}  // namespace plat::uitest
