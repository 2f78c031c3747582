// ZIP archives of one member, as backups store their payload. Only the named member is ever
// read, and it is written to a path the caller chose: no name inside an archive becomes a file.
#pragma once
#include <string>

namespace plat {

// fraction 0..1 of the work done.
using ArchiveProgress = void (*)(void* context, double fraction);

// Packs the file src (deflated) as the one member of a new archive zipPath (replaced when it
// exists). False on any failure; zipPath is then removed.
bool ZipPackOne(const std::string& src, const std::string& zipPath, const std::string& member,
                ArchiveProgress progress = nullptr, void* context = nullptr);

enum class UnzipResult { Ok, NotAnArchive, NoMember, Encrypted, TooLarge, Damaged, WriteFailed };
// Writes the member's content to dest (replaced). Refuses an encrypted member and one whose size
// exceeds maxBytes; a checksum error or a short member is Damaged. dest is removed on failure.
UnzipResult ZipUnpackOne(const std::string& zipPath, const std::string& member, const std::string& dest,
                         long long maxBytes, ArchiveProgress progress = nullptr, void* context = nullptr);

// True when the file starts with "PK".
bool LooksLikeZip(const std::string& path);

}  // namespace plat
