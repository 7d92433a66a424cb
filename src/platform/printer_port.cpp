// The auto232 link device.
#include "platform/printer_port.h"

#include <chrono>
#include <cstdio>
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

bool open_printer_port(const char* path) {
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
