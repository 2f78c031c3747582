// Record strings: one line of single-byte text, fields separated by 0x86, segments by 0x87.
#pragma once
#include <string>
#include <string_view>
#include <vector>

constexpr char FieldSeparator = '\x86';
constexpr char SegmentSeparator = '\x87';
constexpr char InFieldSeparator = '\x85';
constexpr char FileNameMarker = '\x95';

// One-based field array: element 0 is unused.
using FieldArray = std::vector<std::string>;

std::string GetField(const std::string& record, int n);
double GetFieldValue(const std::string& record, int n);
// The number at the start of a text, read the same whatever the locale; 0 when there is none.
// Every stored number is read through this or GetFieldValue, never through atof or strtod.
double LeadingValue(std::string_view text);
std::string GetFields(const std::string& record, int first, int count);
void SplitRecord(const std::string& record, FieldArray& fields);
// Each field is cleaned by FieldText first, so no field can add fields, segments or lines.
std::string JoinRecord(const FieldArray& fields);
// A field's text as a writer stores it: separators removed and each line break (CR LF, CR or LF)
// a blank, so that text handed in by a caller never becomes structure.
std::string FieldText(const std::string& text);
// A main part of fields as a writer stores it: 0x86 kept between the fields; segment bytes
// removed and line breaks blanks.
std::string FieldsText(const std::string& fields);
// Segment k (k >= 2) of a record; segment 1 is the main part. "" when absent.
std::string GetSegment(const std::string& record, int k);
std::string MainPart(const std::string& record);

// Blanks only: a tab or line break may belong to the text (notes, pasted lines).
std::string TrimBlanks(const std::string& s);
// The pieces of s between the separators, in order, empty ones included: a text without the
// separator (the empty text too) is one piece. out is replaced.
void SplitOn(const std::string& s, char sep, std::vector<std::string>& out);

int TextsDiffer(const std::string& a, const std::string& b);
std::string MakeBuffer(int n);
void GrowArray(FieldArray& array, int& count);
int IsLowerLetter(const std::string& c);
int IsDigitChar(const std::string& c);
