/*
 * Packs one file into a new zip and unpacks one member to a file, both through libzip. Packing
 * only queues the work; zip_close does the reading, compressing and progress calls. Unpacking
 * judges the member by its directory entry first, then copies it in blocks while checking the real
 * size. A failure once output has begun removes the partial file.
 */
#include "platform/archive.h"

#include <zip.h>

#include <cstdio>
#include <vector>

namespace plat {
namespace {

struct ProgressBridge {
  ArchiveProgress fn;
  void* context;
};

void OnPackProgress(zip_t*, double fraction, void* ud) {
  auto* b = static_cast<ProgressBridge*>(ud);
  if (b->fn) b->fn(b->context, fraction);
}

}  // namespace

bool ZipPackOne(const std::string& src, const std::string& zipPath, const std::string& member,
                ArchiveProgress progress, void* context) {
  std::remove(zipPath.c_str());
  int err = 0;
  zip_t* za = zip_open(zipPath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!za) return false;
  zip_source_t* source = zip_source_file(za, src.c_str(), 0, -1);
  zip_int64_t index = source ? zip_file_add(za, member.c_str(), source, ZIP_FL_OVERWRITE) : -1;
  if (index < 0) {
    // The archive owns the source only after a successful add; until then it must be freed here.
    if (source) zip_source_free(source);
    zip_discard(za);
    std::remove(zipPath.c_str());
    return false;
  }
  zip_set_file_compression(za, (zip_uint64_t)index, ZIP_CM_DEFLATE, 6);
  // The bridge lives on this stack frame, which is enough because the callback runs inside
  // zip_close below. Progress is reported in steps of about 0.01.
  ProgressBridge bridge{progress, context};
  if (progress) zip_register_progress_callback_with_state(za, 0.01, OnPackProgress, nullptr, &bridge);
  if (zip_close(za) != 0) {
    // A failed zip_close leaves the archive open, so it still has to be discarded.
    zip_discard(za);
    std::remove(zipPath.c_str());
    return false;
  }
  return true;
}

UnzipResult ZipUnpackOne(const std::string& zipPath, const std::string& member, const std::string& dest,
                         long long maxBytes, ArchiveProgress progress, void* context) {
  if (!LooksLikeZip(zipPath)) return UnzipResult::NotAnArchive;
  int err = 0;
  zip_t* za = zip_open(zipPath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
  if (!za) return UnzipResult::Damaged;
  UnzipResult result = UnzipResult::Ok;
  zip_int64_t index = zip_name_locate(za, member.c_str(), 0);
  zip_stat_t st;
  zip_stat_init(&st);
  // The order matters: the stat needs a valid index, and the later tests need the stat's fields.
  if (index < 0) result = UnzipResult::NoMember;
  else if (zip_stat_index(za, (zip_uint64_t)index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
    result = UnzipResult::Damaged;
  else if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
    result = UnzipResult::Encrypted;
  else if ((long long)st.size > maxBytes || (long long)st.size < 0)
    result = UnzipResult::TooLarge;
  if (result != UnzipResult::Ok) {
    zip_close(za);
    return result;
  }
  zip_file_t* zf = zip_fopen_index(za, (zip_uint64_t)index, 0);
  // dest is opened only after the member, so a member that cannot be opened leaves an existing
  // dest untouched.
  FILE* out = zf ? std::fopen(dest.c_str(), "wb") : nullptr;
  if (!zf || !out) {
    if (zf) zip_fclose(zf);
    zip_close(za);
    return zf ? UnzipResult::WriteFailed : UnzipResult::Damaged;
  }
  std::vector<char> buf(1 << 16);
  long long total = 0;
  for (;;) {
    zip_int64_t n = zip_fread(zf, buf.data(), buf.size());
    if (n < 0) {
      result = UnzipResult::Damaged;  // the checksum is checked as the member is read
      break;
    }
    if (n == 0) break;
    total += n;
    // The size in the directory is only a claim, so the bytes really unpacked are counted too. The
    // test comes before the write, so dest never grows past maxBytes.
    if (total > maxBytes) {
      result = UnzipResult::TooLarge;
      break;
    }
    if (std::fwrite(buf.data(), 1, (size_t)n, out) != (size_t)n) {
      result = UnzipResult::WriteFailed;
      break;
    }
    if (progress && st.size > 0) progress(context, (double)total / (double)st.size);
  }
  if (result == UnzipResult::Ok && total != (long long)st.size) result = UnzipResult::Damaged;
  // Buffered data may meet a full disk only at flush or close. An earlier error keeps its own
  // result.
  if (std::fflush(out) != 0 && result == UnzipResult::Ok) result = UnzipResult::WriteFailed;
  if (std::fclose(out) != 0 && result == UnzipResult::Ok) result = UnzipResult::WriteFailed;
  zip_fclose(zf);
  zip_close(za);
  if (result != UnzipResult::Ok) std::remove(dest.c_str());
  return result;
}

// Tests just the first two bytes. A file that is missing, unreadable or shorter gives false, which
// ZipUnpackOne reports as NotAnArchive.
bool LooksLikeZip(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char b[2] = {0, 0};
  size_t n = std::fread(b, 1, 2, f);
  std::fclose(f);
  return n == 2 && b[0] == 'P' && b[1] == 'K';
}

}  // namespace plat
