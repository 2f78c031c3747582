/*
 * Keeps an open document's totals current and shows them in the editor's bar. RecomputeTotals
 * works them out from the header's date and the lines, stores them as text in the editor and in
 * the header, then has ShowTotalsBar repaint. ShowTotalsBar alone redraws from the stored texts
 * without recalculating, so after a change of the lines RecomputeTotals has to run first.
 */
#include "core/record.h"
#include "core/tax.h"
#include "core/dates.h"
#include "documents/doceditor.h"
#include "documents/doceditor_state.h"
#include "documents/docdialogs.h"
#include "documents/doctotals.h"
#include "ui/listrows.h"

namespace {
// The blink of "Cost Parts": 1, 2, 0, 1, 2, 0 ... one step per call, shown unless 0.
int g_blink = 0;

std::string WithoutLeadingBlanks(const std::string& s) {
  size_t i = s.find_first_not_of(' ');
  return i == std::string::npos ? "" : s.substr(i);
}
}  // namespace

std::string FormatDocumentTotalsBar(const std::string& total, const std::string& tax, const std::string& percent,
                                    const std::string& amount, bool costParts, bool taxExempt) {
  std::string d;
  if (!percent.empty()) d = percent + " %";
  if (!amount.empty()) d = (d.empty() ? "" : d + " + ") + CurrencySymbol + " " + amount;
  std::string s = d.empty() ? "" : "Discount  " + d;
  if (costParts) {
    // The counter moves only while cost parts are shown, and all callers share it, so two bars
    // drawn in turn would split the steps between them.
    g_blink = (g_blink + 1) % 3;
    if (g_blink != 0) s += "      Cost Parts";
  }
  const std::string S(1, FieldSeparator);
  return S + S + WithoutLeadingBlanks(s) + S + S + ":" + TaxName + " " +
         (taxExempt ? std::string("Exempt") : "  " + CurrencySymbol + " " + tax) + S + S + S + ":Total   " +
         CurrencySymbol + " " + total;
}

void ShowTotalsBar(DocumentEditor& e) {
  plat::Hwnd bar = plat::GetDlgItem(e.dlg, EditorTotalsBar);
  if (!bar) return;
  SetHeaderLabelText(bar, FormatDocumentTotalsBar(e.totalText, e.taxText, e.headerValues[HeaderDiscountPercent], e.headerValues[HeaderDiscountAmount],
                                                  e.costParts, e.taxExempt));
  plat::InvalidateWindow(bar);
}

void RecomputeTotals(DocumentEditor& e) {
  double tax = 0, net = 0, taxFree = 0;
  std::string kindDate = GetField(*e.header, DocKindDate);
  ComputeDocumentTotals(kindDate.empty() ? "" : kindDate.substr(1), e.taxExempt, *e.lines, tax, net, taxFree,
                        e.discountPercent, e.discountAmount);
  e.totalText = FormatMoney(net + tax);
  e.taxText = FormatMoney(tax);
  e.taxFreeText = FormatMoney(taxFree);
  FieldArray h;
  SplitRecord(*e.header, h);
  // The split may give fewer elements than the last total's position needs; without the resize the
  // stores below could land past the end.
  if (h.size() < DocTaxFreeTotal + 1) h.resize(DocTaxFreeTotal + 1);
  h[DocTotal] = e.totalText;
  h[DocTax] = e.taxText;
  h[DocTaxFreeTotal] = e.taxFreeText;
  *e.header = JoinRecord(h);
  e.recompute = false;
  ShowTotalsBar(e);
}
