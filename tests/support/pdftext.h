// Reading back a job of the PDF printer with poppler's tools.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>

// The output of a shell command.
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

// The text of one page (from 1), laid out as on the page.
inline std::string PageText(const std::string& pdf, int page) {
  return RunTool("pdftotext -layout -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" + pdf + "' -");
}

// The number of pages, 0 when the file cannot be read.
inline int PageCount(const std::string& pdf) {
  std::string info = RunTool("pdfinfo '" + pdf + "'");
  size_t at = info.find("Pages:");
  return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
}
