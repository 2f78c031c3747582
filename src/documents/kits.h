// Kits ("Kit.wsd"): named lists of catalogue items with quantities and notes, filed under a model
// (empty for every vehicle) and a code. A record is model 0x86 code 0x86 description, then 0x87
// and the notes (line breaks as 0x86), then per item 0x87 kind 0x86 code 0x86 quantity (the
// description is looked up in the catalogue whenever the kit is shown). A stored model "p" means
// every vehicle too. The key (model 0x86 code) compares with blanks removed and case ignored; a
// saved kit is written as the first record of the file.
#pragma once
#include <cstdint>
#include <string>

#include "platform/window.h"

inline constexpr const char* KitFileName = "Kit.wsd";

// A model that stands for every vehicle: empty, or "p" as older files store it.
bool IsAllModelKit(const std::string& model);

// 1 when "Kit.wsd" holds a kit of that key.
int KitExists(const std::string& model, const std::string& code);
enum KitWriteResult { KitWritten = 0, KitNotWritten = 1 };
// mode 1: the kit first, then every record of another key; mode 0: only drops the kit's key.
int SaveKit(const std::string& kit, int mode);
// 0 and the whole record of the chosen kit; 1 after Cancel or when the file holds no kit.
// mode "c" lists by code, "m" by model.
int SelectKit(std::string& kit, const std::string& mode);
// The kit dialog. mode 0 from the menus: items are completed from the catalogue; mode 1 from the
// document editor: items arrive as kind, code, description and quantity. After a save the
// argument holds the saved kit record.
void EditKit(std::string& kit, int mode);
// "" a new kit; "c" or "m" chooses one first.
void LoadKit(const std::string& mode);

// The event procedure of the kit dialog (and of the docket window): a control's focus gained or
// lost 998 (the notes box, id 113, gaining it with the whole text selected puts the caret at the
// start), a text change 999, a button its id, a double click in the item list 123; owner-drawn
// rows and header through the list-row painter.
std::intptr_t KitDialogCallback(plat::Hwnd hwnd, unsigned msg, plat::WParam wParam, plat::LParam lParam);
