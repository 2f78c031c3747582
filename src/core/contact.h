// How the maker of the program is reached: shown by the About box when its text file is missing
// and used where the program mails the maker. One place, so an installation changes them once.
#pragma once
constexpr const char* MakerPhone = "1800 000 000";
constexpr const char* MakerEmail = "support@brenvale.example";
