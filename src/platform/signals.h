// Signal set-up: ignoring the interrupt signal and installing handlers.
#pragma once

// The interrupt signal (SIGINT) is ignored from now on.
void ignore_interrupt_signal();

// handler is called for the interrupt signal (SIGINT); it stays installed
// after each call, and interrupted reads are resumed.
void install_interrupt_handler(void (*handler)(int));

// handler is called for the termination signal (SIGTERM), under the same
// rules.
void install_termination_handler(void (*handler)(int));

// The signal number of the interrupt signal, for handlers that tell signals
// apart.
int interrupt_signal_number();
