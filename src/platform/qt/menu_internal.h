// The menu tree behind plat::MenuHandle, shared by the menu model and its Qt views.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/menu.h"

namespace plat::menu_detail {

struct ItemData {
  int id = 0;
  std::string text;
  bool separator = false;
  bool enabled = true;
  bool checked = false;
  MenuHandle sub = 0;
  bool hasBitmap = false;
  int bitmapWidth = 0, bitmapHeight = 0;
  std::vector<unsigned> bitmapPixels;  // 0x00RRGGBB, row by row
};

struct MenuData {
  std::vector<ItemData> items;
};

// nullptr when the handle is unknown.
MenuData* Find(MenuHandle menu);
// Counts every change, so that a view knows it must rebuild.
unsigned Generation();

}  // namespace plat::menu_detail
