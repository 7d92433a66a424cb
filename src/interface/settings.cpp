// Settings of the command interface.
#include "interface/settings.h"

#include "platform/startup_values.h"

int ansi = 0;
int auto232_link = 0;

namespace {
const StartupValues startup_values(ansi, auto232_link);
}

void reset_interface_settings() { startup_values.restore(); }
