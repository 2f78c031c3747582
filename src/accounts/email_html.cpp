/*
 * Builds the HTML pages for e-mailed invoices and quotes, payment receipts, statements and
 * supplier orders, and writes them as files. For each kind one function makes the page text from
 * the records handed to it, and a matching Write function collects what is still needed and passes
 * the page to WriteEmailHtmlFile, which returns the path or an empty text. A page opens with
 * HtmlDocumentHeader, which leaves the body open, and ends with WriteFoot, which closes it. Stored
 * text goes through HtmlText first, then gets its line breaks, then is folded. Until the file is
 * written the text stays in one-byte characters; the conversion to UTF-8 comes last.
 */
#include "accounts/email_html.h"

#include "accounts/statements.h"
#include "clients/accountfigures.h"
#include "clients/clientfile.h"
#include "core/dates.h"
#include "core/message.h"
#include "core/record.h"
#include "core/settings.h"
#include "core/tax.h"
#include "core/version.h"
#include "documents/doctotals.h"
#include "documents/invoicenotes.h"
#include "documents/purchaseorders.h"
#include "documents/suppliers.h"
#include "platform/faillog.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"

// The number in the last file name tried. It is raised before each try, so a fresh start begins at
// BVmail1.htm and may meet files left by an earlier run.
int EmailFileCounter = 0;

namespace {

// Opening tags of a grey and a white table row. Whoever writes one must also write the closing row
// tag after the cells.
const char* const Shaded = "  <tr bgcolor=#E0E0E0>";
const char* const Plain = "  <tr>";
const char* const SmallTable = "<table width=100% border=0 cellspacing=0 style=\"font-size:10pt\">";
const char* const PaddedTable = "<table width=100% border=0 cellspacing=0 cellpadding=0 style=\"font-size:10pt\">";

// The lines of the file as they are written, each ended by CR LF.
class HtmlLines {
 public:
  // Room for a page of usual size, which saves repeated growth; a longer text still grows as
  // needed.
  HtmlLines() { text_.reserve(16384); }
  // Each << ends a line of the file, so pieces that belong on one line must be joined before they
  // are handed over.
  HtmlLines& operator<<(const std::string& line) {
    text_ += line;
    text_ += "\r\n";
    return *this;
  }
  // Takes literals directly, without making a temporary string for each.
  HtmlLines& operator<<(const char* line) {
    text_ += line;
    text_ += "\r\n";
    return *this;
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// The attributes go straight behind the tag name, so they need their own leading blank, as in "
// align=right". The text goes in unescaped, because callers also pass non-breaking spaces and
// other markup; stored text must have been through HtmlText before.
std::string Cell(const std::string& attributes, const std::string& text) {
  return "    <td" + attributes + ">" + text + "</td>";
}

std::string TrimLeadingBlanks(const std::string& s) {
  size_t i = s.find_first_not_of(' ');
  return i == std::string::npos ? std::string() : s.substr(i);
}

// CR LF pairs cut from both ends, the inner ones as "<br>", every text escaped first.
std::string NotesHtml(const std::string& notes) {
  std::string s = notes;
  while (s.size() >= 2 && s.compare(0, 2, "\r\n") == 0) s.erase(0, 2);
  while (s.size() >= 2 && s.compare(s.size() - 2, 2, "\r\n") == 0) s.erase(s.size() - 2);
  // Escaping has to come before the break tags are put in, or the tags themselves would be escaped
  // and shown as text. HtmlText leaves CR and LF alone, so the pairs can still be found
  // afterwards.
  std::string escaped = HtmlText(s), out;
  for (size_t i = 0; i < escaped.size(); ++i) {
    // Only a full CR LF pair becomes a break; a CR or LF standing alone is copied as it is.
    if (escaped[i] == '\r' && i + 1 < escaped.size() && escaped[i + 1] == '\n') {
      out += "<br>";
      ++i;
    } else {
      out += escaped[i];
    }
  }
  return out;
}

// A stored text with 0x86 line breaks, escaped, the breaks as "<br>".
std::string BrokenTextHtml(const std::string& text) {
  // HtmlText changes five ASCII characters and nothing else, so the separator bytes come through
  // it and can be replaced here.
  std::string escaped = HtmlText(text), out;
  for (char c : escaped) {
    if (c == FieldSeparator)
      out += "<br>";
    else
      out += c;
  }
  return out;
}

// Takes the date by value because FormatDate rewrites its argument. Callers can so pass a
// temporary, and a date they keep stays as it was.
std::string DateText(std::string date, int style) { return FormatDate(date, style); }

// With an empty first field the joining blank would stand in front, so it is trimmed: no unit and
// "High St" give "High St".
std::string AddressLine(const std::string& record, int first, int second) {
  return TrimLeadingBlanks(GetField(record, first) + " " + GetField(record, second));
}

// The four customer-detail texts of a client record without its kind letter.
std::vector<std::string> CustomerTexts(const std::string& client) {
  // The order is name, unit and street, suburb, state and postcode. There are four entries even
  // when fields are empty, which lets callers index 0 to 3 unchecked. They are already escaped and
  // must not be escaped again.
  return {HtmlText(ClientDisplayName(client)), HtmlText(AddressLine(client, ClientUnit, ClientStreet)),
          HtmlText(GetField(client, ClientSuburb)), HtmlText(AddressLine(client, ClientState, ClientPostcode))};
}

// The text in front sets the gap above the product name. Nothing may be written after this call,
// since it closes both the body and the page.
void WriteFoot(HtmlLines& out, const char* before) {
  out << before << std::string("<font size=1>") + ProductName + "</font>" << "</body>"
      << "</html>";
}

// The headings stand in a table of their own so that a rule can follow them. The second table
// starts with a row of empty cells repeating the same widths, which keeps the columns under their
// headings: 20 + 32 + 4 x 12 = 100 with codes, 52 + 4 x 12 = 100 without. A width changed in one
// table must be changed in the other.
void WriteDocumentLines(HtmlLines& out, const DocumentLines& lines, const PrintOptions& o) {
  out << SmallTable << Plain;
  if (o.showCodes)
    out << Cell(" width=20%", "&nbsp;Code") << Cell(" width=32%", "&nbsp;Description");
  else
    out << Cell(" width=52%", "&nbsp;Description");
  out << Cell(" width=12% align=right", "Cost") << Cell(" width=12% align=right", "Per")
      << Cell(" width=12% align=right", "Qty") << Cell(" width=12% align=right", "Total&nbsp;") << "  </tr>"
      << "</table>" << "<hr size=1>";

  out << SmallTable << Plain;
  if (o.showCodes)
    out << "    <td width=20%></td>" << "    <td width=32%></td>";
  else
    out << "    <td width=52%></td>";
  for (int i = 0; i < 4; ++i) out << "    <td width=12%></td>";
  out << "  </tr>";

  // Flipped per row written, not per line read, so that labour lines left out for the combined row
  // do not disturb the alternating colours.
  bool shaded = true;
  double labourTotal = 0, labourHours = 0;
  // Entry 0 is not printed as a line. WriteDocumentTotals and the size test in DocumentEmailHtml
  // count from 1 in the same way.
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const bool labour = GetField(line, LineKind) == "l";
    // Combined labour is only added up here and written as one row after the loop, below the other
    // lines wherever the labour stood among them. Two lines of 1.5 and 2 hours show as 3.50 hours
    // if hours are shown.
    if (labour && o.combineLabour) {
      labourTotal += GetFieldValue(line, LineTotal);
      labourHours += GetFieldValue(line, LineQuantity);
      continue;
    }
    out << (shaded ? Shaded : Plain);
    shaded = !shaded;
    if (o.showCodes) out << Cell("", "&nbsp;" + HtmlText(GetField(line, LineCode)));
    out << Cell("", "&nbsp;" + HtmlText(GetField(line, LineDescription)));
    // Hidden hours also hide the unit price and unit. Three blank cells take their place, because
    // with fewer cells the total would slide into the wrong column.
    if (labour && !o.showLabourHours) {
      for (int k = 0; k < 3; ++k) out << Cell(" align=right", " ");
    } else {
      out << Cell(" align=right", HtmlText(GetField(line, LineUnitPrice)))
          << Cell(" align=right", HtmlText(GetField(line, LineUnit)))
          << Cell(" align=right", HtmlText(GetField(line, LineQuantity)));
    }
    out << Cell(" align=right", HtmlText(GetField(line, LineTotal)) + "&nbsp;") << "  </tr>";
  }
  if (o.combineLabour && (labourTotal > 0 || labourHours > 0)) {
    // The combined row carries on the colour sequence of the loop. Price and unit stay blank, as a
    // sum over several lines has no single price.
    out << (shaded ? Shaded : Plain);
    if (o.showCodes) out << Cell("", " ");
    out << Cell("", "&nbsp;Labour") << Cell(" align=right", " ") << Cell(" align=right", " ")
        << Cell(" align=right", o.showLabourHours ? FormatNumber(labourHours, 2) : " ")
        << Cell(" align=right", FormatMoney(labourTotal) + "&nbsp;") << "  </tr>";
  }
  out << "</table>";
}

// The totals as the printed document shows them, so that the figures add up: the undiscounted
// sum, the discounts that take it down to the stored net, the tax and the total.
void WriteDocumentTotals(HtmlLines& out, const FieldArray& h, const DocumentLines& lines, const std::string& company) {
  // A field beyond the end of a short header reads as an empty text instead of running past the
  // array.
  auto field = [&](int n) { return n < static_cast<int>(h.size()) ? h[n] : std::string(); };
  double sum = 0;
  for (size_t i = 1; i < lines.size(); ++i) sum += GetFieldValue(lines[i], LineTotal);
  // The percentage becomes a fraction, so 10 gives 0.1. The net is not worked out from the lines
  // but taken as the stored total less the stored tax.
  const double d = LeadingValue(field(DocDiscountPercent)) / 100, amount = LeadingValue(field(DocDiscountAmount));
  const double tax = LeadingValue(field(DocTax)), net = LeadingValue(field(DocTotal)) - tax;
  // Caption and value are written as given, so callers escape any stored text in them.
  auto row = [&](const std::string& caption, const std::string& value) {
    out << Plain << Cell(" align=right", caption) << Cell(" align=right", value + "&nbsp;") << "  </tr>";
  };
  out << "<hr size=1>" << SmallTable << Plain << Cell(" width=88% align=right", "Subtotal")
      << Cell(" width=12% align=right", FormatMoney(sum) + "&nbsp;") << "  </tr>";
  // The whole discount is the gap between the line sum and the stored net. For example, lines of
  // 200.00, 10% and 5.00 off, tax 17.50 and a total of 192.50 give a net of 175.00 and a discount
  // of 25.00, shown as 20.00 by percentage and 5.00 as the amount.
  const double discounted = sum - net;
  double percentPart = 0;
  if (d > 0) {
    // With a percentage alone the whole gap is shown, so a rounded cent cannot spoil the sum: 10%
    // of 33.35 against a net of 30.01 shows 3.34. With an amount as well, the percentage part is
    // computed and the amount row takes what remains.
    percentPart = amount > 0 ? RoundToCents(d * sum) : discounted;
    row("Discount (" + HtmlText(field(DocDiscountPercent)) + "%)", FormatMoney(percentPart));
  }
  if (amount > 0) row("Pre" + HtmlText(TaxName) + " Discount", FormatMoney(discounted - percentPart));
  if (d > 0 || amount > 0) row("Discounted Total", FormatMoney(net));
  row(HtmlText(TaxName), tax != 0 ? FormatMoney(tax) : "0.00");
  out << "</table>";
  out << "<hr size=1>" << "<table width=100% border=0 cellspacing=0 style=\"font-size:11pt\">" << Plain
      << Cell(" width=88% align=right", "Total including " + HtmlText(TaxName) + " payable to " + HtmlText(company))
      << Cell(" width=12% align=right", HtmlText(CurrencySymbol) + "&nbsp;" + HtmlText(field(DocTotal)) + "&nbsp;")
      << "  </tr>" << "</table>";
}

}  // namespace

// Makes text fit for element content and for quoted attributes. Apply it exactly once: a second
// pass would escape the ampersands of the first, and the reader would see the codes. It works byte
// by byte and leaves accented characters for the later UTF-8 conversion.
std::string HtmlText(const std::string& text) {
  // Most of the work is avoided for text without a special character; otherwise the part before
  // the first one is copied whole and the loop starts there.
  size_t special = text.find_first_of("&<>\"'");
  if (special == std::string::npos) return text;
  std::string out = text.substr(0, special);
  out.reserve(text.size() + 16);
  for (size_t i = special; i < text.size(); ++i) {
    switch (text[i]) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += text[i];
    }
  }
  return out;
}

// Shortens the lines of the file without changing the page, since HTML shows a line break like a
// blank. For each step of 60 characters the first blank at or after index p - 1 is replaced: with
// blanks at 57 and 63, the first step takes the one at 63. Words are not cut, so a line can run
// longer than 60, and the folding stops once no blank follows.
std::string FoldHtmlText(const std::string& text) {
  std::string s = text;
  const size_t length = text.size();
  for (size_t p = 60; p <= length; p += 60) {
    size_t blank = s.find(' ', p - 1);
    if (blank == std::string::npos) break;
    s.replace(blank, 1, "\r\n");
  }
  return s;
}

std::string HtmlDocumentHeader() {
  FieldArray cpy;
  SplitRecord(ReadSetting("cpy"), cpy);
  // A short or empty setting still gets entries 1 to 9, which are read below without a check.
  cpy.resize(10);
  std::string head = "<!DOCTYPE html>\r\n<html><head>\r\n<meta charset=\"utf-8\">\r\n<title>";
  head += ProductName;
  head += "</title></head>\r\n<body style=\"font-family:'Times New Roman'\">\r\n<center><font size=5><b>\r\n";
  head += HtmlText(cpy[1]) + "\r\n</b></font><br><br>";
  if (!cpy[2].empty()) head += "\r\n" + HtmlText(cpy[2]) + "<br>";
  if (!cpy[9].empty()) head += "\r\n" + HtmlText(BusinessIdCaption) + ": " + HtmlText(cpy[9]) + "<br>";
  // An empty field leaves out its whole line, break included, so the heading shows no gaps.
  for (int k = 3; k <= 5; ++k)
    if (!cpy[k].empty()) head += "\r\n" + HtmlText(cpy[k]) + "<br>";
  // Phone and fax share one line. The ten non-breaking spaces stand between them only when both
  // exist; ordinary blanks would be shown as a single one.
  if (!cpy[6].empty() || !cpy[7].empty()) {
    std::string phone;
    if (!cpy[6].empty()) phone = "Phone: " + HtmlText(cpy[6]);
    if (!cpy[7].empty()) {
      if (!phone.empty())
        for (int i = 0; i < 10; ++i) phone += "&nbsp;";
      phone += "Fax: " + HtmlText(cpy[7]);
    }
    head += "\r\n" + phone + "<br>";
  }
  head += "\r\n<br></center><hr size=2>";
  return head;
}

std::string DocumentEmailHtml(const std::string& header, const std::string& notes, const DocumentLines& lines,
                              const std::string& client, const std::string& vehicle, const PrintOptions& options) {
  FieldArray h;
  SplitRecord(header, h);
  // The header is widened so that the fields read by index below exist even in a short record.
  h.resize(DocEmailStamps + 1);
  // The first character of this field is the kind and the rest is the date. An empty field counts
  // as an invoice, and the date below is then cut from position 0, because substr(1) on an empty
  // string throws.
  const char kind = h[DocKindDate].empty() ? 'i' : h[DocKindDate][0];
  const char* heading = kind == QuoteKind ? "ESTIMATE: " : kind == TaxAdjustmentKind ? "TAX ADJUSTMENT: " : "TAX INVOICE: ";
  const std::string company = GetField(ReadSetting("cpy"), 1);
  HtmlLines out;
  out << HtmlDocumentHeader() << "<table width=100% style=\"font-size:11pt\">" << Plain
      << Cell(" width=33%", "&nbsp;" + std::string(heading) + HtmlText(h[DocNumber]))
      << Cell(" width=34% align=center",
              kind == QuoteKind ? std::string("THIS IS NOT AN INVOICE") : "ORDER: " + HtmlText(h[DocOrderNumber]))
      << Cell(" width=33% align=right", HtmlText(DateText(h[DocKindDate].substr(h[DocKindDate].empty() ? 0 : 1), 6)) +
                                            "&nbsp;")
      << "  </tr>" << "</table>" << "<hr size=1>";
  out << SmallTable << Plain << "    <td width=10%></td>" << Cell(" width=60%", "CUSTOMER DETAILS")
      << Cell(" width=30%", "VEHICLE DETAILS") << "  </tr>" << "</table>";
  out << PaddedTable << Plain << "    <td width=12% height=6></td>" << "    <td width=60%></td>"
      << "    <td width=7%></td>" << "    <td width=21%></td>" << "  </tr>";
  // Customer texts, captions and vehicle values are paired by index in the four rows below, so the
  // three lists must keep the same length. The customer texts are escaped already; the values are
  // escaped in the loop.
  std::vector<std::string> customer = CustomerTexts(client);
  const std::string captions[4] = {"Make", "Model", "Rego #", "Odo/Hrs"};
  const std::string values[4] = {GetField(vehicle, VehMake), GetField(vehicle, VehModel), GetField(vehicle, VehRego),
                                 h[DocOdometer]};
  for (int r = 0; r < 4; ++r)
    out << Plain << "    <td></td>" << Cell("", customer[r]) << Cell("", captions[r])
        << Cell("", ":&nbsp;&nbsp;" + HtmlText(values[r])) << "  </tr>";
  out << "</table>" << "<hr size=2>";

  std::string body = NotesHtml(notes);
  if (!body.empty())
    out << "<table width=100% border=0 cellspacing=0 cellpadding=6>" << "<tr><td align=justify style=\"font-size:10pt\">"
        << FoldHtmlText(body) << "</td></tr></table>" << "<hr size=2>";
  else
    out << "<br>";

  // A document whose list holds nothing beyond entry 0 gets neither the line table nor the totals.
  if (lines.size() > 1) {
    WriteDocumentLines(out, lines, options);
    WriteDocumentTotals(out, h, lines, company);
  }

  // This note has its breaks stored as separator bytes, not as CR LF like the document's own
  // notes, hence BrokenTextHtml here and NotesHtml above.
  std::string note = ReadInvoiceDefaultNote();
  if (!note.empty())
    out << "<br><br><br><hr size=2>" << "<table width=100% border=0 cellspacing=0 cellpadding=0>"
        << "<tr><td align=justify style=\"font-size:10pt\">" << FoldHtmlText(BrokenTextHtml(note))
        << "</td></tr></table>" << "<hr size=2>";
  WriteFoot(out, "<br>");
  return out.text();
}

std::string PaymentReceiptHtml(const std::string& client, const std::string& paymentRecord,
                               const std::string& agedTotal) {
  HtmlLines out;
  out << HtmlDocumentHeader() << "<table width=100% style=\"font-size:11pt\">" << Plain
      << Cell(" width=50%", "&nbsp;PAYMENT RECEIPT") << Cell(" width=50% align=right", DateText(TodayYmd(), 6) + "&nbsp;")
      << "  </tr>" << "</table>" << "<hr size=1>";
  out << SmallTable << Plain << "    <td width=10%></td>" << Cell(" width=90%", "CUSTOMER DETAILS") << "  </tr>"
      << "</table>";
  out << PaddedTable << Plain << "    <td width=12% height=6></td>" << "    <td width=88%></td>" << "  </tr>";
  for (const std::string& text : CustomerTexts(client)) out << Plain << "    <td></td>" << Cell("", text) << "  </tr>";
  out << "</table>" << "<hr size=1><br>";
  out << "<table width=100% border=0 cellspacing=0 cellpadding=3 style=\"font-size:10pt\">" << Plain
      << "    <td width=30%></td>" << "    <td width=70%></td>" << "  </tr>";
  // The amount paid is the sum of the ageing fields of the record, so PayAged120 to PayCurrent
  // must stay consecutive. A payment split as 50.00 and 25.50, the others zero, shows 75.50.
  double amount = 0;
  for (int k = PayAged120; k <= PayCurrent; ++k) amount += GetFieldValue(paymentRecord, k);
  out << Plain << Cell(" align=right", "Date:&nbsp;") << Cell("", HtmlText(DateText(GetField(paymentRecord, PayDate), 6)))
      << "  </tr>";
  out << Plain << Cell(" align=right", "Method:&nbsp;") << Cell("", HtmlText(GetField(paymentRecord, PayMethod)))
      << "  </tr>";
  out << Plain << Cell(" align=right", "Amount:&nbsp;") << Cell("", HtmlText(FormatMoneyWithSymbol(amount)))
      << "  </tr>";
  // Blanks are trimmed first because the sign is looked for at position 0. "-12.50" becomes "12.50
  // Credit", and an empty total becomes "0.00".
  std::string balance = TrimLeadingBlanks(agedTotal);
  if (balance.empty())
    balance = "0.00";
  else if (balance[0] == '-')
    balance = balance.substr(1) + "  Credit";
  // This line writes an empty spacer row and also opens the row of the balance, whose closing tag
  // follows the two cells.
  out << "  <tr><td >&nbsp;</td></tr><tr>" << Cell(" align=right", "Outstanding Balance:&nbsp;")
      << Cell("", HtmlText(CurrencySymbol + balance)) << "  </tr>";
  out << "</table><br>" << "<hr size=2>";
  WriteFoot(out, "<br><br>");
  return out.text();
}

std::string StatementHtml(const std::string& client, const std::string& statementValues,
                          const std::string& broughtForwardAged, const std::vector<std::string>& lines) {
  // The value holds three segments: the aged amounts, the statement date and the notes. Missing
  // ones are filled up as empty.
  std::vector<std::string> parts;
  SplitOn(statementValues, SegmentSeparator, parts);
  parts.resize(3);
  // This and the notes refer into parts, which must therefore not be resized or refilled below.
  const std::string& ageing = parts[0];
  const std::string& notes = parts[2];
  std::string statementDate = parts[1];
  const std::string monthText = StatementMonthCaption(statementDate);
  const std::string opening = GetField(broughtForwardAged, 1);
  // Without an opening balance the field stays blank instead of showing a lone currency symbol.
  const std::string broughtForward = opening.empty() ? std::string() : CurrencySymbol + " " + opening;

  HtmlLines out;
  out << HtmlDocumentHeader();
  // The heading stands in a closed table of its own, so the document stays well-formed.
  out << "<table width=100% style=\"font-size:11pt\">" << Plain << "    <td>STATEMENT</td>" << "  </tr>"
      << "</table>" << "<hr size=1>";
  out << SmallTable << Plain << "    <td width=10%></td>" << Cell(" width=50%", "CUSTOMER DETAILS")
      << Cell(" width=40%", "STATEMENT DETAILS") << "  </tr>" << "</table>";
  out << PaddedTable << Plain << "    <td width=12% height=6></td>" << "    <td width=50%></td>"
      << "    <td width=12%></td>" << "    <td width=6%></td>" << "    <td width=20%></td>" << "  </tr>";
  std::vector<std::string> customer = CustomerTexts(client);
  out << Plain << "    <td></td>" << Cell("", customer[0]) << Cell("", "Transactions for: ")
      << Cell(" align=right", HtmlText(monthText)) << "  </tr>";
  out << Plain << "    <td></td>" << Cell("", customer[1]) << "  </tr>";
  out << Plain << "    <td></td>" << Cell("", customer[2]) << Cell("", "Brought Forward: ")
      << Cell(" align=right", HtmlText(broughtForward)) << "  </tr>";
  out << Plain << "    <td></td>" << Cell("", customer[3]) << "  </tr>";
  out << "</table>" << "<hr size=2>";

  if (!lines.empty()) {
    // The running total starts at the opening balance itself, whatever the currency symbol's length.
    double running = LeadingValue(opening);
    out << SmallTable << Plain << Cell(" width=10% align=center", "Date") << Cell(" width=10% align=right", "Ref")
        << Cell(" width=12% align=right", "Rego #") << Cell(" width=4% align=right", "")
        << Cell(" width=40% align=left", "Order # / Notes") << Cell(" width=12% align=right", "Amount")
        << Cell(" width=12% align=right", "Total") << "  </tr>" << "</table>" << "<hr size=1>";
    out << SmallTable << Plain << "    <td width=10%></td>" << "    <td width=10%></td>" << "    <td width=12%></td>"
        << "    <td width=4%></td>" << "    <td width=40%></td>" << "    <td width=12%></td>"
        << "    <td width=12%></td>" << "  </tr>";
    bool shaded = true;
    std::vector<std::string> pieces;
    for (const std::string& line : lines) {
      // The signed amount for the running total follows the segment separator, apart from the text
      // shown in the Amount column. From an opening 100.00, amounts of 50 and -30 show totals of
      // 150.00 and 120.00. A line without a separator is shown in full and leaves the total as it
      // was.
      size_t g = line.find(SegmentSeparator);
      std::string main = line.substr(0, g);
      if (g != std::string::npos) running += LeadingValue(std::string_view(line).substr(g + 1));
      SplitOn(main, FieldSeparator, pieces);
      pieces.resize(5);
      // Pieces 1 to 4 lose their first three characters, and a piece of three or fewer becomes
      // empty. Piece 0, the date, is kept whole. The resize above makes sure all five exist.
      for (size_t k = 1; k < 5; ++k) pieces[k] = pieces[k].size() > 3 ? pieces[k].substr(3) : std::string();
      out << (shaded ? Shaded : Plain);
      shaded = !shaded;
      out << Cell(" align=center", HtmlText(DateText(pieces[0], 3))) << Cell(" align=right", HtmlText(pieces[1]))
          << Cell(" align=right", HtmlText(pieces[2])) << Cell(" align=left", " ")
          << Cell(" align=left", HtmlText(pieces[3])) << Cell(" align=right", HtmlText(pieces[4]))
          << Cell(" align=right", FormatMoney(running)) << "  </tr>";
    }
    out << "</table>" << "<hr size=2>";
  }
  if (!notes.empty())
    out << "<br><table width=100% border=0 cellspacing=0 cellpadding=0>" << "<tr><td align=justify style=\"font-size:10pt\">"
        << FoldHtmlText(BrokenTextHtml(notes)) << "</td></tr></table>" << "<br><hr size=2>";
  out << "<br>";
  out << SmallTable << Plain;
  for (const char* caption : {"120 Days", "90 Days", "60 Days", "30 Days", "Current", "Total"})
    out << Cell(" width=15% align=right", caption);
  out << "    <td width=10%></td>" << "  </tr>" << Plain;
  // Field 1 holds the total but is shown last, so the order here must match the captions above.
  // Six columns of 15% and the empty one of 10% fill the width.
  for (int k : {2, 3, 4, 5, 6, 1}) out << Cell(" align=right", HtmlText(GetField(ageing, k)));
  out << "  </tr>" << "</table>";
  WriteFoot(out, "<br>");
  return out.text();
}

std::string OrderEmailHtml(const std::string& orderNumber, const std::string& supplierRecord,
                           const std::string& orderDate, const std::string& notes,
                           const std::vector<std::string>& lines) {
  enum {
    Company = SupplierCompany, Unit = SupplierUnit, Street = SupplierStreet, Suburb = SupplierSuburb,
    State = SupplierState, Postcode = SupplierPostcode
  };
  // These names share one scope with the supplier names above, so the unit of a line is called
  // UnitText to keep it apart from the supplier's Unit.
  enum {
    Code = OrderLineCode, Description = OrderLineDescription, Quantity = OrderLineQuantity, UnitText = OrderLineUnit,
    Cost = OrderLineCost, Mark = OrderLineMark
  };
  HtmlLines out;
  out << HtmlDocumentHeader() << "<table width=100% style=\"font-size:11pt\">" << Plain
      << Cell(" width=33%", "&nbsp;REQUISITION ORDER: " + HtmlText(orderNumber))
      << Cell(" width=33% align=right", HtmlText(DateText(orderDate, 6)) + "&nbsp;") << "  </tr>" << "</table>"
      << "<hr size=1>";
  out << std::string("<br>") + SmallTable;
  // Writes a row only for text that is not blank and reports whether it did. Two empty fields
  // joined by a blank count as blank.
  auto supplierLine = [&](const std::string& text) {
    std::string t = TrimBlanks(text);
    if (!t.empty()) out << "  <tr><td width=10%></td><td width=90%>" + HtmlText(t) + "</td></tr>";
    return !t.empty();
  };
  supplierLine(GetField(supplierRecord, Company));
  supplierLine(GetField(supplierRecord, Unit) + " " + GetField(supplierRecord, Street));
  // State and postcode depend on a suburb being written, so the test for an empty table below need
  // not look at them.
  if (supplierLine(GetField(supplierRecord, Suburb)))
    supplierLine(GetField(supplierRecord, State) + " " + GetField(supplierRecord, Postcode));
  // A table without rows is not allowed: a supplier with no details gets one empty row.
  if (TrimBlanks(GetField(supplierRecord, Company)).empty() &&
      TrimBlanks(GetField(supplierRecord, Unit) + " " + GetField(supplierRecord, Street)).empty() &&
      TrimBlanks(GetField(supplierRecord, Suburb)).empty())
    out << "  <tr><td width=10%></td><td width=90%></td></tr>";
  out << "</table>" << "<br><hr size=2>";
  std::string body = NotesHtml(notes);
  if (!body.empty())
    out << "<table width=100% border=0 cellspacing=0 cellpadding=6>" << "<tr><td align=justify style=\"font-size:10pt\">"
        << FoldHtmlText(body) << "</td></tr></table>" << "<br><hr size=2>";
  else
    out << "<br>";
  // Cancelled lines are not ordered: they are neither sent nor counted.
  std::vector<const std::string*> sent;
  // The list holds pointers into lines, which stays unchanged while the page is built. Entry 0 is
  // passed over here too.
  for (size_t i = 1; i < lines.size(); ++i)
    if (GetField(lines[i], Mark) != "C") sent.push_back(&lines[i]);
  if (!sent.empty()) {
    out << SmallTable << Plain << Cell(" width=30%", "&nbsp;Code") << Cell(" width=34%", "Description")
        << Cell(" width=12% align=right", "Qty") << Cell(" width=12% align=right", "Unit")
        << Cell(" width=12% align=right", "Cost") << "  </tr>" << "</table>" << "<hr size=1>";
    out << SmallTable << Plain << "    <td width=30%></td>" << "    <td width=34%></td>";
    for (int k = 0; k < 3; ++k) out << "    <td width=12%></td>";
    out << "  </tr>";
    double total = 0;
    for (size_t i = 0; i < sent.size(); ++i) {
      const std::string& line = *sent[i];
      // The cost field is added as it stands, without the quantity: 12.00 and 8.50 give 20.50.
      total += GetFieldValue(line, Cost);
      // The colour follows the position among the lines sent, so a cancelled line does not put two
      // rows of one colour together.
      out << (i % 2 == 0 ? Shaded : Plain) << Cell("", "&nbsp;" + HtmlText(GetField(line, Code)))
          << Cell("", HtmlText(GetField(line, Description))) << Cell(" align=right", HtmlText(GetField(line, Quantity)))
          << Cell(" align=right", HtmlText(GetField(line, UnitText)))
          << Cell(" align=right", HtmlText(GetField(line, Cost)) + "&nbsp;") << "  </tr>";
    }
    out << "</table>" << "<hr size=1>" << "<table width=100% border=0 cellspacing=0 style=\"font-size:11pt\">" << Plain
        << Cell(" width=88% align=right", "Total excluding " + HtmlText(TaxName))
        << Cell(" width=12% align=right", HtmlText(FormatMoneyWithSymbol(total)) + "&nbsp;") << "  </tr>"
        << "</table>";
  }
  WriteFoot(out, "<br><br><br>");
  return out.text();
}

// Returns the path of the new file. An empty result means nothing was written and the user has
// already been told, so the caller has nothing to send and no message to add.
std::string WriteEmailHtmlFile(const std::string& html) {
  std::string folder = plat::PrivateFolder("mail");
  // The page declares UTF-8, so the finished text is converted as a whole. Doing it earlier would
  // break BrokenTextHtml, because the byte 0x86 also occurs inside UTF-8 characters.
  std::string bytes = plat::Cp1252ToUtf8(html);
  if (!folder.empty()) {
    // A name taken by an earlier run (its message may still be open in the composer) is passed
    // over, never replaced.
    for (int attempt = 0; attempt < 10000; ++attempt) {
      std::string path = plat::JoinPath(folder, "BVmail" + std::to_string(++EmailFileCounter) + ".htm");
      int r = plat::WriteNewPrivateFile(path, bytes);
      if (r == plat::OpenOk) return path;
      // A refused name leads to the next number. Any other failure would meet the next name as
      // well, so the loop ends and the error is reported.
      if (r != plat::OpenRefused) break;
    }
  }
  // Reached when there is no folder, when a write failed, or when all 10000 names were taken. The
  // log gets the folder, the user a plain message.
  plat::LogCause("the e-mail document could not be written in " + (folder.empty() ? "the mail folder" : folder));
  ShowMessage("The Email document could not be written, so nothing was sent", "o", "Error");
  return {};
}

std::string WriteDocumentEmailHtml(const std::string& clientFile, const std::string& header, const std::string& notes,
                                   const DocumentLines& lines, const std::string& clientRecord,
                                   const std::string& vehicleRecord, bool* cancelled) {
  int codes = 0, hours = 0, combine = 0;
  const bool stop = PrintOptionsDialog(codes, hours, combine) != PrintOptionsOk;
  // Set on both outcomes, before the return. It lets the caller tell a cancelled options dialog
  // from a failed write, as both return an empty path.
  if (cancelled) *cancelled = stop;
  if (stop) return {};
  PrintOptions options;
  options.showCodes = codes != 0;
  options.showLabourHours = hours != 0;
  options.combineLabour = combine != 0;
  return WriteEmailHtmlFile(DocumentEmailHtml(header, notes, lines, clientRecord, vehicleRecord, options));
}

std::string WriteOrderEmailHtml(const std::string& orderNumber, const std::string& supplierRecord,
                                const std::string& orderDate, const std::string& notes,
                                const std::vector<std::string>& lines) {
  return WriteEmailHtmlFile(OrderEmailHtml(orderNumber, supplierRecord, orderDate, notes, lines));
}

std::string WritePaymentReceiptHtml(const std::string& clientFile, const std::string& paymentRecord) {
  // The balance is asked for as of the payment's own date, while the receipt's heading carries
  // today's. Field 1 of the result is the total.
  std::string aged = ClientAgedBalance(clientFile, GetField(paymentRecord, PayDate));
  return WriteEmailHtmlFile(PaymentReceiptHtml(ReadClientRecord(clientFile), paymentRecord, GetField(aged, 1)));
}

std::string WriteStatementHtml(const std::string& clientFile, const std::string& statementValues) {
  std::vector<std::string> parts;
  SplitOn(statementValues, SegmentSeparator, parts);
  parts.resize(3);
  // The first six characters of a yyyymmdd date are its year and month. Adding "00" below gives a
  // day before the first of that month, which is the point the brought-forward balance is asked
  // for.
  const std::string month = parts[1].substr(0, 6);
  std::vector<std::string> lines;
  BuildStatementLines(clientFile, month, lines);
  return WriteEmailHtmlFile(StatementHtml(ReadClientRecord(clientFile), statementValues, ClientAgedBalance(clientFile, month + "00"),
                                   lines));
}
