// Windows-1252 text. The program keeps every text as single-byte cp1252; conversion to
// Unicode happens only at the boundary to the window system.
#pragma once
#include <string>

namespace plat {

// UTF-8 <-> cp1252. A character that cp1252 cannot hold becomes '?' (ok set false when given).
std::string Cp1252ToUtf8(const std::string& s);
std::string Utf8ToCp1252(const std::string& s, bool* ok = nullptr);
unsigned int Cp1252ToUnicode(unsigned char c);
int UnicodeToCp1252(unsigned int cp);  // -1 when not representable

// The fixed upper/lower-case tables of the code page (as the Windows ANSI functions give them).
unsigned char UpperChar(unsigned char c);
unsigned char LowerChar(unsigned char c);
std::string UpperText(const std::string& s);
std::string LowerText(const std::string& s);

}  // namespace plat
