// What a user does in the document editor, queued for the tests that drive it.
#pragma once
#include <string>

#include "platform/uitest.h"

namespace kit {

// Insert Global Part in the work order's editor: the chooser's row (its items in code order),
// then the quantity (or sublet cost) prompt.
inline void InsertGlobalPart(int row, const std::string& quantity) {
  plat::uitest::Click(122, "Work Order");
  plat::uitest::PickRow(103, row);
  plat::uitest::Click(1);
  plat::uitest::TypeText(101, quantity);
  plat::uitest::Click(1);
}

}  // namespace kit
