#include "ui/picklist_typeahead.h"

#include "core/picklist.h"
#include "core/record.h"
#include "platform/dialog.h"
#include "platform/text.h"

namespace {

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
  return plat::LowerText(a) == plat::LowerText(b);
}

// The first value of the list whose beginning, as long as the typed text, equals it ignoring
// blanks and case.
bool FindSuggestion(const std::string& list, const std::string& typed, std::string& value) {
  size_t pos = 0;
  while (pos <= list.size()) {
    size_t end = list.find(FieldSeparator, pos);
    if (end == std::string::npos) end = list.size();
    std::string v = list.substr(pos, end - pos);
    if (!v.empty() && TextsDiffer(v.substr(0, typed.size()), typed) == 0) {
      value = v;
      return true;
    }
    pos = end + 1;
  }
  return false;
}

}  // namespace

TypeAheadAction PickListTypeAheadStep(PickListState& st, const std::string& fieldText, const std::string& labelText) {
  TypeAheadAction act;
  // Several changes may be read after the field has taken them all: the later reports find the
  // text as the first one saw it, and must not take that for a text typed again.
  if (st.seen && fieldText == st.seenText) return act;
  st.seen = true;
  st.seenText = fieldText;
  std::string text = TrimBlanks(fieldText);
  if (!text.empty() && text.back() == '=' && st.labelShown) {
    // The "=" that accepts is not part of what was typed: one capital letter before it does not
    // make the suggestion upper case.
    std::string typed = text.substr(0, text.size() - 1);
    bool upper = typed.size() >= 2 && typed == plat::UpperText(typed);
    std::string suggestion = labelText.rfind(" = ", 0) == 0 ? labelText.substr(3) : labelText;
    if (upper) suggestion = plat::UpperText(suggestion);
    act.setField = true;
    act.fieldText = suggestion;
    st.seenText = suggestion;
    st.lastText = suggestion;
    text = suggestion;
  }
  if (!text.empty() && !EqualIgnoringCase(text, st.lastText)) {
    std::string value;
    if (FindSuggestion(st.list, text, value)) {
      if (!st.labelShown) {
        act.createLabel = true;
        st.labelShown = 1;
      }
      act.setLabel = true;
      act.labelText = " = " + value;
    }
  } else if (st.labelShown) {
    act.destroyLabel = true;
    st.labelShown = 0;
  }
  st.lastText = text;
  return act;
}

void PickListTypeAhead(const std::string& file, PickListState& st, plat::Hwnd dlg, int fieldId) {
  if (st.count == 0) LoadPickList(file, st.list, st.count);
  if (st.count <= 0) return;
  int labelId = fieldId + 500;
  TypeAheadAction act =
      PickListTypeAheadStep(st, plat::GetDlgItemText(dlg, fieldId), plat::GetDlgItemText(dlg, labelId));
  if (act.setField) {
    plat::SetDlgItemText(dlg, fieldId, act.fieldText);
    if (plat::Hwnd next = plat::GetDlgItem(dlg, fieldId + 1)) plat::SetFocus(next);
  }
  if (act.createLabel) {
    plat::Rect r = plat::GetControlRect(plat::GetDlgItem(dlg, fieldId));
    plat::Hwnd label = plat::AddControl(dlg, plat::CtlStatic, labelId, "", r.left + 10, r.top + 12, 70, 12, plat::CsNoPrefix);
    plat::SetControlColors(label, plat::kNoColor, plat::Rgb(0, 255, 255));
  }
  if (act.setLabel) plat::SetDlgItemText(dlg, labelId, act.labelText);
  if (act.destroyLabel) plat::DestroyWindow(plat::GetDlgItem(dlg, labelId));
}
