// The net in use and its sources: the embedded bytes and net files.
#include "eval/nnue_active.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/file_handle.h"

// Written by the build (cmake/embed_file.cmake) from data/nets/default.vnet.
extern const unsigned char vorlan_default_net[];
extern const size_t vorlan_default_net_size;

namespace nnue {

namespace {

Net program_net;
const Net* active = nullptr;
uint32_t generation = 1;
std::string source;

void put_in_use(const std::string& from) {
  active = &program_net;
  source = from;
  generation++;
}

const bool default_in_use = (use_default_net(), true);

}  // namespace

const Net* active_net() { return active; }
uint32_t active_net_generation() { return generation; }
const std::string& active_net_source() { return source; }
const uint8_t* embedded_net_bytes() { return vorlan_default_net; }
size_t embedded_net_size() { return vorlan_default_net_size; }

void use_default_net() {
  (void)default_in_use;
  // The build checks the embedded net, so it is refused only if damaged.
  if (embedded_net_size() > 0 &&
      use_net_bytes(embedded_net_bytes(), embedded_net_size(), DEFAULT_NET_NAME, nullptr))
    return;
  active = nullptr;
  source.clear();
  generation++;
}

bool load_net_file(const std::string& path, std::string* why) {
  FileHandle file = open_file(path.c_str(), "rb");
  if (!file) {
    if (why) *why = std::string("cannot be opened (") + std::strerror(errno) + ")";
    return false;
  }
  // One byte beyond the largest net tells a long file.
  const size_t limit = file_size(MAX_HIDDEN) + 1;
  std::vector<uint8_t> bytes(limit);
  const size_t size = fread(bytes.data(), 1, limit, file.get());
  if (ferror(file.get())) {
    if (why) *why = "cannot be read";
    return false;
  }
  if (size == limit) {
    if (why) *why = "too long for a net file";
    return false;
  }
  return use_net_bytes(bytes.data(), size, path, why);
}

bool use_net_bytes(const uint8_t* bytes, size_t size, const std::string& from, std::string* why) {
  if (!load_net(bytes, size, program_net, why)) return false;
  put_in_use(from);
  return true;
}

}  // namespace nnue
