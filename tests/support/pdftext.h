// Reading printed jobs back: the PDF printer's files through poppler's command-line tools.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>

// The standard output of a shell command (the tools are called with quoted file names).
inline std::string RunTool(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  pclose(pipe);
  return out;
}

// The text of a PDF (all pages, or page from..to) laid out as printed.
inline std::string PdfText(const std::string& pdf, int from = 0, int to = 0) {
  std::string range = from > 0 ? " -f " + std::to_string(from) + " -l " + std::to_string(to > 0 ? to : from) : "";
  return RunTool("pdftotext -layout" + range + " '" + pdf + "' -");
}
