// Mailings: the multi-select recipient list, envelopes and labels with their set-up, and the
// client menu's Print Letters and Print Envelopes.
#pragma once
#include <string>
#include <vector>

// "Label" when "/lbl" is set for labels, else "Envelope"; "s" after it for a count above 1.
std::string LabelOrEnvelopeWord(int count);
// rows: columns joined by 0x86, then the mark column, 0x87 and a hidden key. The numbers
// (1-based) of the ticked rows joined by ","; "" after Cancel.
std::string SelectPrintRecipients(const std::string& title, const std::string& header, const std::string& columns,
                                  std::vector<std::string> rows);
// 0 letters (menu 104), 1 envelopes (menu 105).
void PrintClientLettersOrEnvelopes(int envelopes);
// One envelope or label per file (file names each followed by 0x86); each file's first client
// record carries the address. Returns 0.
int PrintEnvelopes(const std::string& files);
// Menu 710: "/lbl" (type, margins, envelope size) and "/prl" (the envelope printer).
void EnvelopeSetup();

// The envelope geometry in device units of a printer of the given resolution.
struct EnvelopeGeometry {
  double left = 0, top = 0, width = 0, height = 0;
};
EnvelopeGeometry EnvelopeGeometryOf(const std::string& setup, int dpiX, int dpiY);
