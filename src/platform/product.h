// The program's name, in one place: captions and printouts show it, the PDF printer names its
// folder and files by it, and in lower case it names this user's log, lock and socket.
#pragma once

namespace plat {
constexpr const char* ProductName = "Brenvale";
constexpr const char* ProductFileName = "brenvale";
}  // namespace plat
