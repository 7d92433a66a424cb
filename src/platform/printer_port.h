// The auto232 link: a line-oriented device (a printer port, a serial line
// or a plain file) that the moves of both sides are written to.
#pragma once

// The device opened when none is named; a command can name another one.
inline constexpr char DEFAULT_PRINTER_PORT[] = "/dev/lp0";

// Milliseconds to wait before each line written to the link.
extern int auto232_delay;

// Opens path for writing (appending to a plain file, created when missing);
// false when it cannot. Under /dev only an existing character device is
// opened: nothing is ever created there.
bool open_printer_port(const char* path);
void close_printer_port();
bool printer_port_open();

// Waits auto232_delay milliseconds, writes text and flushes the device.
void printer_port_write(const char* text);

// Closes the link and restores the start-up delay.
void reset_printer_port();
