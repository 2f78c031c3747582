/*
 * Runs the client dialog for adding, editing and viewing a client, and keeps the client's figures
 * in step with changes to the initial account. EditClient builds a ClientDialog on the caller's
 * file name, and its Run loads the records into one ClientCopies, shows the window and handles
 * commands until a result is set. Edits go to the copies first and reach the file through Ok or
 * through the buttons that save before opening another dialog. The in-use check comes before
 * loading, and the mark is released only after the last write.
 */
#include "clients/clienteditor.h"

#include "clients/accountfigures.h"
#include "clients/clientfile.h"
#include "clients/envelopes.h"
#include "clients/clienthooks.h"
#include "core/dates.h"
#include "core/indexfiles.h"
#include "core/inuse.h"
#include "core/message.h"
#include "core/picklist.h"
#include "core/settings.h"
#include "core/tax.h"
#include "platform/dialog.h"
#include "ui/dialogs.h"
#include "ui/entrydialog.h"
#include "ui/finder.h"
#include "ui/password_prompt.h"
#include "ui/metrics.h"
#include "ui/picklist_typeahead.h"

namespace {

// Client field i has control 100 + i and alternate address field i has 140 + i, which ReadFields
// and Build rely on. So SuburbId 107 is client field 7 and AltSuburbId 143 is alternate field 3;
// renumbering one means changing the loops too.
enum ClientDialogIds {
  SuburbId = 107,
  BusinessId = 115,
  DiscountId = 116,
  TurnoverId = 117,
  CostPartsId = 121,
  ExemptId = 122,
  DeleteId = 131,
  InitialAccountId = 132,
  NotesId = 133,
  EnquiryId = 134,
  VehiclesId = 135,
  InvoicesId = 136,
  PaymentsId = 137,
  EnvelopeId = 138,
  AltSuburbId = 143
};

// The index is fixed by use: 1 to 15 are the client fields, 16 the discount, 17 the turnover, 18
// and 19 the check boxes, and 20 to 27 the account fields 1 to 8, which InitialAccount reads as 19
// + i. Entries 15 and 19 are only endings; Build puts the configured caption and tax name in
// front.
const char* const kClientLabels[28] = {"",
                                       "Surname/&Company",
                                       "&First Name",
                                       "Contact/Comment",
                                       "Postal &Name",
                                       "&Unit No./Estate",
                                       "&Street",
                                       "Suburb",
                                       "State",
                                       "&Postcode",
                                       "Phone &Home",
                                       "Phone &Work",
                                       "Phone Mo&bile",
                                       "Fa&x",
                                       "&Email",
                                       "",
                                       "#&Discount %",
                                       "!Current Turnover",
                                       "C&ost Parts",
                                       " Exempt",
                                       "/&Date",
                                       "$&Turnover",
                                       "$&120 days",
                                       "$&90 days",
                                       "$&60 days",
                                       "$&30 days",
                                       "$&Current",
                                       "&Notes"};

// Adds account fields 3 to 7, the amounts from 120 days to current. Field 1 is the date and field
// 2 the turnover, so neither belongs in the sum.
double SumOfAged(const FieldArray& account) {
  double sum = 0;
  for (int i = 3; i <= 7; ++i) sum += GetFieldValue(account[i], 1);
  return sum;
}

// The in-use key of a client: its file name, which no document number can equal.
std::string InUseKey(const std::string& clientFile) { return clientFile; }

struct ClientDialog {
  // A reference to the caller's string: a new client's file name, or an empty one when nothing was
  // added, gets back to the caller this way.
  std::string& file;
  int mode;
  // Fixed at construction from the empty file name, so it stays true after a new client has been
  // given its file.
  bool isNew;
  ClientCopies copies;
  plat::Hwnd dlg = 0;
  plat::Hwnd owner = 0;
  PickListState suburb, altSuburb;
  bool marked = false;

  ClientDialog(std::string& f, int m) : file(f), mode(m), isNew(f.empty()) {}

  // Brings the copies up to the text in the controls. The two check boxes are not included; Ok
  // reads those itself.
  void ReadFields() {
    for (int i = 1; i <= 15; ++i) GetControlTextTrimmed(dlg, 100 + i, copies.client[i]);
    for (int i = 1; i <= 5; ++i) GetControlTextTrimmed(dlg, 140 + i, copies.alt[i]);
    GetControlTextTrimmed(dlg, DiscountId, copies.discount);
  }

  void SuburbTypeAhead() {
    PickListTypeAhead("Suburb.wst", suburb, dlg, SuburbId);
    // One copy of the list serves both suburb fields.
    if (altSuburb.count == 0 && suburb.count != 0) {
      altSuburb.list = suburb.list;
      altSuburb.count = suburb.count;
    }
    PickListTypeAhead("Suburb.wst", altSuburb, dlg, AltSuburbId);
  }

  // The saves of the buttons that open another dialog; the index follows, so the finder and the
  // duplicate check see the names as saved.
  void SaveCopies() {
    // Writes the copies as they stand, without reading the controls. It depends on the ReadFields
    // that Run does after each change of focus or text.
    SaveClientRecords(file, copies.client, copies.alt, copies.account, copies.notes, copies.discount);
    UpdateClientIndexes(file);
  }

  void FocusOk() {
    // View mode has no OK button, so the focus falls back to Cancel.
    plat::Hwnd ok = plat::GetDlgItem(dlg, 1);
    plat::SetFocus(ok ? ok : plat::GetDlgItem(dlg, 2));
  }

  void Build() {
    // Only an existing client in full mode gets the larger window, which makes room for the extra
    // buttons. Run tests the same condition before it obeys them.
    bool large = !isNew && mode == ClientEditFull;
    int W = large ? 320 : 290, H = large ? 280 : 260, FW = large ? 135 : 120;
    int LH = DialogLineHeight, BH = ButtonHeight, P = ButtonPitch, BW = ButtonWidth;
    std::string title = mode == ClientEditView ? "Client" : (isNew ? "New Client" : "Edit Client");
    bool view = mode == ClientEditView;
    auto label = [&](const std::string& l) { return view ? "!" + l : l; };

    std::string labels[28];
    for (int i = 0; i < 28; ++i) labels[i] = kClientLabels[i];
    labels[15] = BusinessIdCaption + labels[15];
    labels[19] = TaxName + labels[19];
    if (!BusinessIdCaptionIsAbn()) labels[8] = "&Locality";

    owner = plat::GetActiveWindow();
    if (owner) plat::EnableWindow(owner, false);
    dlg = plat::CreateDialog(title, W + 10, H + 10, EntryDialogCallback, owner);
    for (int i = 1; i <= 14; ++i)
      AddEntryField(dlg, 100 + i, label(labels[i]), copies.client[i], 80, LH * (i - 1) + 10, FW);
    AddEntryField(dlg, BusinessId, label(labels[15]), copies.client[15], 80, LH * 14 + 10, FW);
    plat::AddControl(dlg, plat::CtlStatic, -1, "Alte&rnate Address", FW + 90, LH * 3 + 10, FW, LH);
    // These need no labels because they line up with the client's own address: alternate field 1
    // sits at LH * 4 + 10, the row of client field 5, and field 5 sits beside the postcode, client
    // field 9.
    for (int i = 1; i <= 5; ++i)
      AddEntryField(dlg, 140 + i, view ? "!" : "", copies.alt[i], FW + 85, LH * (i + 3) + 10, FW - 40);
    AddEntryField(dlg, DiscountId, label(labels[16]), copies.discount, 80, LH * 15 + 20, 50);
    if (!isNew) AddEntryField(dlg, TurnoverId, labels[17], FormatMoneyWithSymbol(copies.turnover), W - 60, LH * 15 + 20, 55);
    unsigned boxStyle = view ? static_cast<unsigned>(plat::CsDisabled) : 0u;
    plat::SetCheck(plat::AddControl(dlg, plat::CtlCheckBox, CostPartsId, labels[18], 25, 227, 60, LH, boxStyle),
                   copies.client[16] == "x");
    plat::SetCheck(plat::AddControl(dlg, plat::CtlCheckBox, ExemptId, labels[19], 25, 242, 60, LH, boxStyle),
                   copies.client[17] == "x");

    auto button = [&](int id, const char* caption, int x, int y) {
      plat::AddControl(dlg, id == 1 ? plat::CtlDefButton : plat::CtlButton, id, caption, x, y, BW, BH);
    };
    // The button rows are counted up from the bottom edge, with 5 units between them.
    int upper = H - 3 * BH - 10, middle = H - 2 * BH - 5, lower = H - BH;
    if (large) {
      button(DeleteId, "Delete Client", W - 4 * P, lower);
      button(VehiclesId, "&Vehicles", W - 3 * P, upper);
      button(InvoicesId, "&Invoices", W - 3 * P, middle);
      button(PaymentsId, "Pa&yments", W - 3 * P, lower);
      button(EnquiryId, "Account En&quiry", W - 2 * P, upper);
      button(EnvelopeId, "Print Enve&lope", W - P, upper);
    }
    if (!view) button(InitialAccountId, "Initial &Account", W - 2 * P, middle);
    button(NotesId, "No&tes", W - P, middle);
    if (!view) button(1, "OK", W - 2 * P, lower);
    button(2, "Cancel", W - P, lower);

    plat::ShowDialog(dlg);
    // The first empty name field gets the focus, or the contact field when both names are filled.
    // For an existing client the next step moves it to Cancel, except in bookings mode.
    int focus = copies.client[1].empty() ? 101 : (copies.client[2].empty() ? 102 : 103);
    plat::SetFocus(plat::GetDlgItem(dlg, focus));
    if (!isNew && mode != ClientEditBookings) plat::SetFocus(plat::GetDlgItem(dlg, 2));
    suburb.lastText = plat::GetDlgItemText(dlg, SuburbId);
    altSuburb.lastText = plat::GetDlgItemText(dlg, AltSuburbId);
  }

  void Close() {
    // Ok and Delete close the dialog before they touch the file, and Run closes again at its end;
    // clearing dlg makes that second call harmless. If the window went away by itself dlg is still
    // set, so EndHandMadeModal still runs for the owner.
    if (!dlg) return;
    plat::DestroyWindow(dlg);
    EndHandMadeModal(owner);
    dlg = 0;
  }

  void InitialAccount() {
    std::vector<std::string> labels(9), values(9);
    for (int i = 1; i <= 8; ++i) {
      labels[i] = kClientLabels[19 + i];
      values[i] = copies.account[i];
    }
    labels[2] = ">" + labels[2];
    // Only an accepted entry changes the copies, and nothing is written here; the client file
    // follows with the next save.
    if (RunEntryDialog(labels, values, "Initial Outstanding Account Details", 200) == 1) {
      FieldArray next(values.begin(), values.end());
      ApplyInitialAccountChange(copies, next);
      // A new client has no turnover control to refresh.
      if (!isNew) plat::SetDlgItemText(dlg, TurnoverId, FormatMoneyWithSymbol(copies.turnover));
    }
    FocusOk();
  }

  void Notes() {
    // The name comes from the controls, so the heading shows what has been typed even if it is not
    // saved yet.
    std::string subject = ClientDisplayName(plat::GetDlgItemText(dlg, 101) + FieldSeparator + plat::GetDlgItemText(dlg, 102));
    EditNotesDialog(copies.notes, subject, mode == ClientEditFull ? 0 : 1);
    FocusOk();
  }

  // 0: the delete went through (the dialog is closed); 1: the dialog carries on.
  int Delete() {
    std::string reason;
    // Only a positive balance that FormatMoney shows as an amount blocks the delete; a credit does
    // not. Both reasons begin with a vowel because the message puts "an" in front of them.
    if (copies.balance > 0 && !FormatMoney(copies.balance).empty())
      reason = "outstanding balance";
    else if (copies.hasWorkOrder)
      reason = "active Work Order";
    if (!reason.empty()) {
      ShowMessage("Client has an " + reason + " and cannot be deleted", "o", "");
      return 1;
    }
    bool confirmed = ConfirmRecordDelete();
    if (!confirmed) {
      FocusOk();
      return 1;
    }
    Close();
    DeleteClient(file);
    return 0;
  }

  // 0: saved (or nothing to save), the dialog is closed; 1: the dialog carries on.
  int Ok() {
    ReadFields();
    // Either name is enough; only when both are empty is the dialog kept open.
    if (copies.client[1].empty() && copies.client[2].empty()) {
      ShowMessage("You must enter a Client Name", "o", "Error");
      plat::SetFocus(plat::GetDlgItem(dlg, 101));
      return 1;
    }
    // Declining ends the dialog with 0 and an empty file name, as a failed write of a new client
    // does. A caller therefore has to look at the file name, not just the result, to know whether
    // a client was added.
    if (isNew && CheckDuplicateClient(copies.client[1] + FieldSeparator + copies.client[2]) == 1) {
      Close();
      file.clear();
      return 0;
    }
    // The boxes have to be read before Close, which destroys the controls.
    copies.client[16] = plat::GetCheck(plat::GetDlgItem(dlg, CostPartsId)) ? "x" : "";
    copies.client[17] = plat::GetCheck(plat::GetDlgItem(dlg, ExemptId)) ? "x" : "";
    Close();
    if (isNew) {
      if (WriteNewClientFile(file, copies.client, copies.alt, copies.account, copies.notes, copies.discount) != 0) {
        file.clear();
        return 0;
      }
      ShowMessage("New Client saved: " + TrimBlanks(copies.client[2] + " " + copies.client[1]), "o", "");
    } else {
      SaveClientRecords(file, copies.client, copies.alt, copies.account, copies.notes, copies.discount);
    }
    // Comes after the write, because a new client has no file name until then.
    UpdateClientIndexes(file);
    AddToPickList("Suburb.wst", copies.client[7]);
    return 0;
  }

  // Returns 0 when Ok or Delete finished the dialog, and 1 when it was cancelled, its window went
  // away or the in-use check refused. View mode neither checks nor sets the in-use mark.
  int Run() {
    if (!isNew) {
      // Two workstations saving one client would each write back their own copies; the second
      // is asked first.
      if (mode != ClientEditView && CheckNetworkLock("Client", InUseKey(file)) == 1) return 1;
      LoadClientCopies(file, copies);
    } else {
      // A new client has no records to load, so only the account date is preset.
      copies.account[1] = TodayYmd();
    }
    Build();
    bool toMark = !isNew && mode != ClientEditView;
    int result = -1;
    while (result < 0) {
      int cmd = 0;
      WaitDialogCommand(dlg, cmd);
      if (toMark) {
        // Marked once the dialog is up: the mark's rewrite waits for the disk, the user need not.
        // A mark that did not take (the user has been told) is not released at the close.
        marked = AddNetworkLock(InUseKey(file));
        toMark = false;
      }
      // Tested after the marking step, so a window that vanished during the first wait still
      // passes through the release at the end.
      if (!plat::IsWindow(dlg)) {
        result = 1;
        break;
      }
      bool view = mode == ClientEditView;
      bool full = !isNew && mode == ClientEditFull;
      switch (cmd) {
        case EntryFocusChanged:
        case EntryTextChanged:
          if (!view) {
            SuburbTypeAhead();
            // Keeps the copies current while the user types, which SaveCopies needs.
            ReadFields();
          }
          break;
        case DeleteId:
          if (full && Delete() == 0) result = 0;
          break;
        case InitialAccountId:
          if (!view) InitialAccount();
          break;
        case NotesId:
          Notes();
          break;
        case EnquiryId:
          if (!full) break;
          // The enquiry is handed only the file name, so the current entries have to be in the
          // file first. The invoice, payment and envelope buttons save for the same reason.
          SaveCopies();
          if (ClientHooks().showAccountEnquiry)
            ClientHooks().showAccountEnquiry(file);
          else
            FeatureNotAvailableYet();
          break;
        case VehiclesId:
          if (full) ListClientRecords(file, "r");
          break;
        case InvoicesId:
        case PaymentsId:
          if (!full) break;
          SaveCopies();
          ListClientRecords(file, cmd == InvoicesId ? "ioq" : "p");
          break;
        case EnvelopeId:
          if (!full) break;
          SaveCopies();
          PrintEnvelopes(file + "\x86");
          break;
        case 2:
          // Cancel drops what is only in the copies; what an earlier button has already saved
          // stays in the file.
          result = 1;
          break;
        case 1:
          if (!view && Ok() == 0) result = 0;
          break;
        default:
          break;
      }
    }
    Close();
    // Only a mark set by this dialog is released. The key is still the one that was marked, since
    // Ok clears the file name only for new clients, which are not marked.
    if (marked) RemoveNetworkLock(InUseKey(file));
    return result;
  }
};

}  // namespace

bool BusinessIdCaptionIsAbn() {
  std::string caption = GetField(ReadSetting("abn"), 1);
  // A missing setting counts as ABN. Any other caption makes Build label the state field
  // "Locality".
  return caption.empty() || caption == "ABN";
}

// Only a blank starts a new word, and only the letters a to z change case: "o'BRIEN smith" becomes
// "O'brien Smith".
std::string CapitaliseWords(const std::string& text) {
  std::string out = text;
  bool start = true;
  for (char& c : out) {
    if (c == ' ') {
      start = true;
      continue;
    }
    if (start && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!start && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    start = false;
  }
  return out;
}

void LoadClientCopies(const std::string& clientFile, ClientCopies& c) {
  auto split = [](const std::string& text, FieldArray& into, size_t size) {
    SplitRecord(text, into);
    // Short records are padded so that the fixed field numbers used by the dialog, up to 17, 5 and
    // 8, exist even when trailing fields were not stored.
    if (into.size() < size) into.resize(size);
  };
  ForEachClientRecord(clientFile, [&](const std::string& record) {
    // Each record has to begin with its kind letter; the rest is the body. If a kind occurs twice,
    // the later record replaces the earlier one.
    std::string body = record.substr(1);
    switch (record[0]) {
      case 'n': split(body, c.client, 18); break;
      case 'm': split(body, c.alt, 6); break;
      case 'a': split(body, c.account, 9); break;
      case 'd': c.discount = body; break;
      case 't': c.notes = body; break;
      default: break;
    }
  });
  c.turnover = GetFieldValue(ClientTurnover(clientFile, ""), 1);
  c.balance = GetFieldValue(ClientAgedBalance(clientFile, "99999999"), 1);
  c.hasWorkOrder = ClientHasWorkOrder(clientFile) == 1;
}

void ApplyInitialAccountChange(ClientCopies& c, const FieldArray& next) {
  FieldArray account = next;
  if (account.size() < 9) account.resize(9);
  // Swaps the old aged amounts for the new ones and leaves the rest of the balance alone: a
  // balance of 500 with aged amounts going from 200 to 350 becomes 650.
  c.balance = c.balance - SumOfAged(c.account) + SumOfAged(account);
  // The turnover moves only if the entered date lies in the fiscal year and the turnover text
  // changed: 1000 with the entry going from 100 to 250 becomes 1150. The test sees the date as
  // entered, because an empty one is filled with today only afterwards.
  if (DateInFiscalYear(account[1], "") && account[2] != c.account[2])
    c.turnover = c.turnover - GetFieldValue(c.account[2], 1) + GetFieldValue(account[2], 1);
  if (account[1].empty()) account[1] = TodayYmd();
  // Stored last, since both calculations above still need the old account.
  c.account = account;
}

int EditClient(std::string& clientFile, int mode) {
  // An empty ProgramCollation is taken as the sign that the UI metrics are not set up yet; Build
  // needs them for its sizes.
  if (ProgramCollation.empty()) InitUiMetrics();
  ClientDialog d(clientFile, mode);
  return d.Run();
}

void LoadClient() {
  std::string file, keys(1, FieldSeparator);
  FindRecord("n", file, keys, "Load Client", 0, 0);
  // An empty name means no client was picked. Passing it on would open the dialog for a new client
  // instead.
  if (!file.empty()) EditClient(file, ClientEditFull);
}
