// Settings of the command interface.
#include "interface/settings.h"

#include "platform/startup_values.h"

// Keeps two interface settings and registers both with one object that restores their start-up
// values.
int ansi = 0;
int alarm_character = 7;

namespace {
const StartupValues startup_values(ansi, alarm_character);
}

void reset_interface_settings() { startup_values.restore(); }
