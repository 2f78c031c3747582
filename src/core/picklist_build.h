// Start-up building of the pick lists "Make.wst", "Model.wst" and "Suburb.wst" from the
// client files, each only when its file is missing.
#pragma once

void BuildPickLists();
