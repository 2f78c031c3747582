// What a printer device does; the free functions of platform/print.h dispatch to one of these.
#pragma once
#include <memory>
#include <string>

#include "platform/print.h"

namespace plat {

class PrintBackend {
 public:
  virtual ~PrintBackend() = default;
  virtual PrintCaps Caps() = 0;
  virtual bool StartDoc(const std::string& docName) = 0;
  virtual bool StartPage() = 0;
  virtual bool EndPage() = 0;
  virtual bool EndDoc() = 0;
  virtual void AbortDoc() = 0;
  virtual int CreateFont(const std::string& face, int height, int weight) = 0;
  virtual void SelectFont(int font) = 0;
  virtual void DeleteFont(int font) = 0;
  virtual int TextWidth(const std::string& text) = 0;
  virtual void Text(int x, int y, const std::string& text, PrintAlign align) = 0;
  virtual void Justified(int x, int y, const std::string& text, int extra) = 0;
  virtual void Line(int x1, int x2, int y, int penWidth) = 0;
  virtual void FillRect(int left, int top, int right, int bottom, unsigned rgb) = 0;
  virtual bool Bitmap(int x, int y, int w, int h, const std::string& path) = 0;
  virtual int PageDc() { return 0; }
};

// The recording printers (print_recording.cpp).
std::unique_ptr<PrintBackend> OpenRecordingBackend(const std::string& name, bool* known);
std::vector<std::string> RecordingPrinterNames();
int RecordingPrinterJobs(const std::string& name, bool* known);
// The recording printer set as the system default; false when none is.
bool RecordingDefaultPrinter(std::string* name);
// CUPS printers and the PDF printer (print_qt.cpp).
std::unique_ptr<PrintBackend> OpenQtBackend(const std::string& name);

// SetTextJustification: the extra units each blank of the text gets, in order.
int JustifyShare(int extra, int blanks, int index);

}  // namespace plat
