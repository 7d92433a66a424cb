// Signal set-up with sigaction(2). Handlers stay installed after a call and
// interrupted system calls are restarted.
#include "platform/signals.h"

#include <signal.h>

namespace {

void install(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal_number, &action, nullptr);
}

}  // namespace

void ignore_interrupt_signal() { install(SIGINT, SIG_IGN); }

void install_interrupt_handler(void (*handler)(int)) { install(SIGINT, handler); }

void install_termination_handler(void (*handler)(int)) { install(SIGTERM, handler); }

int interrupt_signal_number() { return SIGINT; }
