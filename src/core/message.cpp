#include "core/message.h"

#include <atomic>
#include <cctype>

#include "core/record.h"

namespace {

int ButtonId(char letter) {
  switch (std::tolower(static_cast<unsigned char>(letter))) {
    case 'o': return 1;
    case 'c': return 2;
    case 'y': return 6;
    case 'n': return 7;
    case 'r': return 4;
  }
  return 1;
}

// Before the dialog toolkit is up there is nobody to ask: answer with the default button,
// which is what Enter would have pressed.
int DefaultButtonHandler(const std::string&, const std::string& buttons, const std::string&, int) {
  std::string letters = buttons.substr(0, buttons.find(','));
  if (letters.empty()) return 1;
  for (size_t i = 1; i < letters.size(); ++i)
    if (std::isupper(static_cast<unsigned char>(letters[i]))) return ButtonId(letters[i]);
  return ButtonId(letters[0]);
}

std::atomic<ShowMessageHandler> g_handler{DefaultButtonHandler};

}  // namespace

int ShowMessage(const std::string& text, const std::string& buttons, const std::string& title, int red) {
  return g_handler.load()(text, buttons, title, red);
}

ShowMessageHandler SetShowMessageHandler(ShowMessageHandler handler) {
  if (!handler) handler = DefaultButtonHandler;
  return g_handler.exchange(handler);
}
