// The console: console_print with its verbosity level and log copy.
#include "platform/console.h"

#include <cstdarg>
#include <cstdlib>

#include "platform/startup_values.h"

// Screen and log are gated separately: verbosity decides only what is shown, so a message above
// that level can still reach the log.
int verbosity = 9;
FILE* log_file = nullptr;

namespace {

LogCopyRule log_copy_rule = nullptr;

const StartupValues startup_values(verbosity, log_copy_rule);

}  // namespace

void set_log_copy_rule(LogCopyRule rule) { log_copy_rule = rule; }

void console_print(int level, const char* format, ...) {
  va_list arguments;
  if (level <= verbosity) {
    va_start(arguments, format);
    vprintf(format, arguments);
    va_end(arguments);
  }
  fflush(stdout);
  if (log_file != nullptr && (log_copy_rule == nullptr || log_copy_rule())) {
    // The first vprintf leaves the argument list used up, so it is started afresh for the log
    // copy.
    va_start(arguments, format);
    vfprintf(log_file, format, arguments);
    va_end(arguments);
    fflush(log_file);
  }
}

void fatal_exit() {
  fflush(stdout);
  if (log_file != nullptr) fflush(log_file);
  std::exit(1);
}

void reset_console() { startup_values.restore(); }
