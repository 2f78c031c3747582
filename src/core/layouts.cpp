#include "core/layouts.h"

bool IsDocumentKind(char kind) {
  return kind == QuoteKind || kind == WorkOrderKind || kind == InvoiceKind || kind == TaxAdjustmentKind;
}

std::string DocumentKindName(char kind) {
  switch (kind) {
    case QuoteKind: return "Quote";
    case WorkOrderKind: return "Work Order";
    case InvoiceKind: return "Invoice";
    case TaxAdjustmentKind: return "Tax Adjustment";
  }
  return "";
}
