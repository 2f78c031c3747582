// The menu tree: plain data, addressed by handle; the Qt views rebuild from it when shown.
#include <map>

#include "platform/qt/menu_internal.h"

namespace plat {
namespace menu_detail {
namespace {
// Each MenuData sits in its own map node, so a pointer from Find survives the creation of other
// menus and dies only when its own menu is erased.
std::map<MenuHandle, MenuData> g_menus;
// Starts at 1 because 0 stands for "no menu" in return values and in ItemData::sub.
MenuHandle g_next = 1;
unsigned g_generation = 0;

// A null menu means nothing was found. The index holds only until that menu's items next change.
struct Location {
  MenuData* menu = nullptr;
  size_t index = 0;
};

// Depth first, in menu order, so the first item with the id wins as on the platform.
Location Locate(MenuHandle handle, int id, int depth = 0) {
  MenuData* m = Find(handle);
  // The depth limit ends the walk even if two menus contain each other, since AppendSubMenu
  // refuses only a menu placed directly in itself. Id 0 is never found, as separators and submenu
  // titles carry it by default.
  if (!m || depth > 32 || id == 0) return {};
  for (size_t i = 0; i < m->items.size(); ++i) {
    ItemData& it = m->items[i];
    if (!it.separator && it.sub == 0 && it.id == id) return {m, i};
    if (it.sub) {
      Location l = Locate(it.sub, id, depth + 1);
      if (l.menu) return l;
    }
  }
  return {};
}

// Walks in the same order as Locate but returns the handle, which MenuData itself does not know.
MenuHandle OwnerOf(MenuHandle handle, int id, int depth = 0) {
  MenuData* m = Find(handle);
  if (!m || depth > 32) return 0;
  for (ItemData& it : m->items) {
    if (!it.separator && it.sub == 0 && it.id == id) return handle;
    if (it.sub)
      if (MenuHandle h = OwnerOf(it.sub, id, depth + 1)) return h;
  }
  return 0;
}

// Positions count from 0 and include separators and submenu titles.
ItemData* At(MenuHandle menu, int position) {
  MenuData* m = Find(menu);
  if (!m || position < 0 || position >= (int)m->items.size()) return nullptr;
  return &m->items[position];
}
}  // namespace

MenuData* Find(MenuHandle menu) {
  auto it = g_menus.find(menu);
  return it == g_menus.end() ? nullptr : &it->second;
}
unsigned Generation() { return g_generation; }
}  // namespace menu_detail

using namespace menu_detail;

MenuHandle CreateMenu() {
  MenuHandle h = g_next++;
  g_menus[h];
  ++g_generation;
  return h;
}

// Destroys the submenus too. Their handles are gathered first because erasing the menu frees its
// items, and erasing before recursing lets menus that contain each other come to an end.
void DestroyMenu(MenuHandle menu) {
  MenuData* m = Find(menu);
  if (!m) return;
  std::vector<MenuHandle> subs;
  for (ItemData& it : m->items)
    if (it.sub) subs.push_back(it.sub);
  g_menus.erase(menu);
  for (MenuHandle s : subs) DestroyMenu(s);
  ++g_generation;
}

// The top of the stack is the menu being filled, and the bottom is the root, which has no entry of
// its own. For popup, item 101, end, item 5, the root gets a submenu holding 101, followed by item
// 5.
MenuHandle LoadMenuFromTable(const std::vector<MenuTemplateEntry>& table) {
  std::vector<MenuHandle> stack{CreateMenu()};
  for (const MenuTemplateEntry& e : table) {
    switch (e.kind) {
      case MenuPopup: {
        MenuHandle sub = CreateMenu();
        // Attached before it is filled, so that destroying the root on a malformed table also
        // frees the popups still open.
        AppendSubMenu(stack.back(), sub, e.text);
        stack.push_back(sub);
        break;
      }
      case MenuEnd:
        // An end entry with only the root open closes nothing, so the whole table is rejected.
        if (stack.size() < 2) {
          DestroyMenu(stack.front());
          return 0;
        }
        stack.pop_back();
        break;
      case MenuItem:
        AppendMenuItem(stack.back(), e.id, e.text);
        break;
      case MenuSeparator:
        AppendMenuSeparator(stack.back());
        break;
    }
  }
  // More than the root left here means a popup was never ended.
  if (stack.size() != 1) {
    DestroyMenu(stack.front());
    return 0;
  }
  return stack.front();
}

bool AppendMenuItem(MenuHandle menu, int id, const std::string& text) {
  MenuData* m = Find(menu);
  if (!m) return false;
  ItemData it;
  it.id = id;
  it.text = text;
  m->items.push_back(it);
  ++g_generation;
  return true;
}

bool AppendMenuSeparator(MenuHandle menu) {
  MenuData* m = Find(menu);
  if (!m) return false;
  ItemData it;
  it.separator = true;
  m->items.push_back(it);
  ++g_generation;
  return true;
}

// Stores the handle, not a copy: later changes to the submenu show here, and destroying this menu
// destroys it.
bool AppendSubMenu(MenuHandle menu, MenuHandle sub, const std::string& title) {
  MenuData* m = Find(menu);
  if (!m || !Find(sub) || sub == menu) return false;
  ItemData it;
  it.sub = sub;
  it.text = title;
  m->items.push_back(it);
  ++g_generation;
  return true;
}

// The new item lands in whichever menu holds beforeId, which may be a nested one.
bool InsertMenuItemBefore(MenuHandle menu, int beforeId, int id, const std::string& text) {
  Location l = Locate(menu, beforeId);
  if (!l.menu) return false;
  ItemData it;
  it.id = id;
  it.text = text;
  l.menu->items.insert(l.menu->items.begin() + l.index, it);
  ++g_generation;
  return true;
}

bool InsertMenuItemAt(MenuHandle menu, int position, int id, const std::string& text) {
  MenuData* m = Find(menu);
  // A position equal to the count appends: with 3 items, 0 to 3 are accepted.
  if (!m || position < 0 || position > static_cast<int>(m->items.size())) return false;
  ItemData it;
  it.id = id;
  it.text = text;
  m->items.insert(m->items.begin() + position, it);
  ++g_generation;
  return true;
}

// With duplicate ids only the first match goes; a second call removes the next.
bool DeleteMenuItem(MenuHandle menu, int id) {
  Location l = Locate(menu, id);
  if (!l.menu) return false;
  l.menu->items.erase(l.menu->items.begin() + l.index);
  ++g_generation;
  return true;
}

bool EnableMenuItem(MenuHandle menu, int id, bool enabled) {
  Location l = Locate(menu, id);
  if (!l.menu) return false;
  // Only a real change counts, so setting the same state again does not make the menu bar lay
  // itself out anew.
  if (l.menu->items[l.index].enabled != enabled) {
    l.menu->items[l.index].enabled = enabled;
    ++g_generation;
  }
  return true;
}

bool CheckMenuItem(MenuHandle menu, int id, bool checked) {
  Location l = Locate(menu, id);
  if (!l.menu) return false;
  if (l.menu->items[l.index].checked != checked) {
    l.menu->items[l.index].checked = checked;
    ++g_generation;
  }
  return true;
}

bool MenuHasItem(MenuHandle menu, int id) { return Locate(menu, id).menu != nullptr; }

// False for a missing item as well as a disabled one; MenuHasItem tells them apart.
bool MenuItemEnabled(MenuHandle menu, int id) {
  Location l = Locate(menu, id);
  return l.menu && l.menu->items[l.index].enabled;
}

bool MenuItemChecked(MenuHandle menu, int id) {
  Location l = Locate(menu, id);
  return l.menu && l.menu->items[l.index].checked;
}

std::string MenuItemTextById(MenuHandle menu, int id) {
  Location l = Locate(menu, id);
  return l.menu ? l.menu->items[l.index].text : std::string();
}

MenuHandle MenuOfItem(MenuHandle menu, int id) { return OwnerOf(menu, id); }

int MenuItemCount(MenuHandle menu) {
  MenuData* m = Find(menu);
  return m ? (int)m->items.size() : 0;
}

// 0 also covers plain items and bad positions, which lets the menu bar skip titles without a
// drop-down.
MenuHandle GetSubMenu(MenuHandle menu, int position) {
  ItemData* it = At(menu, position);
  return it ? it->sub : 0;
}

int MenuItemIdAt(MenuHandle menu, int position) {
  ItemData* it = At(menu, position);
  return it && !it->sub && !it->separator ? it->id : 0;
}

std::string MenuItemTextAt(MenuHandle menu, int position) {
  ItemData* it = At(menu, position);
  return it ? it->text : std::string();
}

bool MenuItemIsSeparator(MenuHandle menu, int position) {
  ItemData* it = At(menu, position);
  return it && it->separator;
}

// Copies the pixels now, so drawing the menu no longer needs the bitmap. They are stored row by
// row: at width 4, x 1 and y 2 land at index 9.
bool SetMenuItemBitmap(MenuHandle menu, int position, BitmapHandle bitmap) {
  ItemData* it = At(menu, position);
  Size size = GetBitmapSize(bitmap);
  if (!it || it->separator || size.cx <= 0 || size.cy <= 0) return false;
  it->hasBitmap = true;
  it->bitmapWidth = size.cx;
  it->bitmapHeight = size.cy;
  it->bitmapPixels.resize(size.cx * size.cy);
  for (int y = 0; y < size.cy; ++y)
    for (int x = 0; x < size.cx; ++x) it->bitmapPixels[y * size.cx + x] = GetBitmapPixel(bitmap, x, y);
  ++g_generation;
  return true;
}

bool MenuItemHasBitmap(MenuHandle menu, int position) {
  ItemData* it = At(menu, position);
  return it && it->hasBitmap;
}

namespace {
std::map<AcceleratorHandle, std::vector<AcceleratorKey>> g_accels;
AcceleratorHandle g_nextAccel = 1;
}  // namespace

AcceleratorHandle CreateAcceleratorTable(const std::vector<AcceleratorKey>& keys) {
  AcceleratorHandle h = g_nextAccel++;
  g_accels[h] = keys;
  return h;
}

// Only the argument is raised to upper case, so a table's letters must be stored as capitals to
// match. The first match wins, and 0 tells the key filter to let the key pass.
int AcceleratorCommand(AcceleratorHandle table, char letter) {
  auto it = g_accels.find(table);
  if (it == g_accels.end()) return 0;
  if (letter >= 'a' && letter <= 'z') letter = char(letter - 'a' + 'A');
  for (const AcceleratorKey& k : it->second)
    if (k.letter == letter) return k.id;
  return 0;
}

}  // namespace plat
