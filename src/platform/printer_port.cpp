// The auto232 link device.
#include "platform/printer_port.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>

#include "platform/startup_values.h"

int auto232_delay = 0;

namespace {

struct FileCloser {
  void operator()(FILE* file) const { fclose(file); }
};
std::unique_ptr<FILE, FileCloser> port;

const StartupValues startup_values(auto232_delay);

}  // namespace

namespace {

// Whether path lies in the device directory, after its links and its "."
// and ".." parts are resolved.
bool under_dev(const char* path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path target = fs::absolute(path, ec);
  // A link that points to a missing file is followed by hand: opening it
  // would create its target.
  for (int links = 0; !ec && fs::is_symlink(target, ec); links++) {
    if (links == 40) return true;
    const fs::path next = fs::read_symlink(target, ec);
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  const fs::path resolved = fs::weakly_canonical(target, ec);
  if (ec) return true;  // unresolvable: treated as a device path, never created
  auto part = resolved.begin();
  return part != resolved.end() && *part == "/" && ++part != resolved.end() && *part == "dev";
}

}  // namespace

bool open_printer_port(const char* path) {
  port.reset();
  // In /dev only a device that exists is opened: a missing one is never
  // created there as a plain file. Elsewhere a file is created as needed.
  if (under_dev(path)) {
    std::error_code ec;
    if (!std::filesystem::is_character_file(path, ec)) return false;
  }
  port.reset(fopen(path, "a"));
  return port != nullptr;
}

void close_printer_port() { port.reset(); }

bool printer_port_open() { return port != nullptr; }

void printer_port_write(const char* text) {
  if (!port) return;
  if (auto232_delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(auto232_delay));
  fputs(text, port.get());
  fflush(port.get());
}

void reset_printer_port() {
  close_printer_port();
  startup_values.restore();
}
