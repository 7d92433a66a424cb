// The checksum list of the tablebase files: reading, checking, recording.
#include "egtb/tablebase_manifest.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/file_handle.h"

namespace {

// Decides whether a tablebase file may be used, and maintains the checksum list behind that
// decision. The check goes from cheap to costly: the size on disk, the entry in the list, then a
// hash of the whole file. Recording rewrites the complete list through replace_file, so a failed
// write of the temporary file leaves the old list in place.
struct Entry {
  std::string name;
  uint64_t size;
  uint64_t checksum;
};

std::string manifest_path(const std::string& dir) { return dir + "/" + TABLEBASE_MANIFEST; }

// The entries of the list; lines that do not parse are left out.
std::vector<Entry> read_manifest(const std::string& dir) {
  std::vector<Entry> entries;
  FileHandle file = open_file(manifest_path(dir).c_str(), "r");
  // A list that cannot be opened reads as empty: a check then finds no entry, while recording
  // starts a new list.
  if (!file) return entries;
  char line[256];
  while (fgets(line, sizeof line, file.get())) {
    char name[128];
    uint64_t size, checksum;
    if (sscanf(line, "%127s %" SCNu64 " %" SCNx64, name, &size, &checksum) == 3)
      entries.push_back({name, size, checksum});
  }
  return entries;
}

// The checksum of a whole file and its size; false on a read error.
bool file_checksum(const std::string& path, uint64_t* size, uint64_t* checksum) {
  FileHandle file = open_file(path.c_str(), "rb");
  if (!file) return false;
  *size = 0;
  *checksum = FNV_OFFSET_BASIS;
  unsigned char buffer[65536];
  size_t read;
  // Chaining the hash makes the result independent of the block size. fread also returns 0 on an
  // error, hence the ferror test after the loop.
  while ((read = fread(buffer, 1, sizeof buffer, file.get())) > 0) {
    *checksum = fnv1a_64(buffer, read, *checksum);
    *size += read;
  }
  return !ferror(file.get());
}

}  // namespace

uint64_t fnv1a_64(const void* data, size_t size, uint64_t hash) {
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; i++) {
    // FNV-1a needs the xor before the multiplication, whose product is meant to wrap modulo 2^64.
    hash ^= bytes[i];
    hash *= 0x100000001b3ull;
  }
  return hash;
}

std::string tablebase_file_fault(const std::string& dir, const std::string& file_name,
                                 uint64_t size) {
  std::error_code ec;
  const uint64_t actual = std::filesystem::file_size(dir + "/" + file_name, ec);
  if (ec) return "it cannot be read";
  if (actual != size)
    return "it holds " + std::to_string(actual) + " bytes, not " + std::to_string(size);
  const Entry* listed = nullptr;
  const std::vector<Entry> entries = read_manifest(dir);
  // The loop runs to the end, so the last of several entries with this name counts.
  for (const Entry& entry : entries)
    if (entry.name == file_name) listed = &entry;
  if (!listed || listed->size != size) return "it has no checksum in " + manifest_path(dir);
  uint64_t read_size, checksum;
  // The bytes read are counted again in case the file changed after its size was taken.
  if (!file_checksum(dir + "/" + file_name, &read_size, &checksum) || read_size != size)
    return "it cannot be read";
  if (checksum != listed->checksum)
    return "its checksum differs from the one in " + manifest_path(dir);
  return "";
}

bool replace_file(const std::string& path, const void* data, size_t size, std::string* error) {
  const std::string temporary = path + ".part";
  {
    // The enclosing block closes the file before the rename, and fflush brings out buffered write
    // errors while they can still be reported.
    FileHandle file = open_file(temporary.c_str(), "wb");
    if (!file || fwrite(data, 1, size, file.get()) != size || fflush(file.get()) != 0) {
      *error = "cannot write " + temporary;
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    *error = "cannot rename " + temporary + " to " + path;
    return false;
  }
  return true;
}

bool record_tablebase_checksum(const std::string& dir, const std::string& file_name, uint64_t size,
                               uint64_t checksum, std::string* error) {
  // Lines that did not parse are absent here and so vanish from the rewritten list.
  std::vector<Entry> entries = read_manifest(dir);
  std::erase_if(entries, [&](const Entry& e) { return e.name == file_name; });
  entries.push_back({file_name, size, checksum});
  std::string text;
  for (const Entry& e : entries) {
    char line[192];
    snprintf(line, sizeof line, "%s %" PRIu64 " %016" PRIx64 "\n", e.name.c_str(), e.size,
             e.checksum);
    text += line;
  }
  return replace_file(manifest_path(dir), text.data(), text.size(), error);
}
