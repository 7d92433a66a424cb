// Process-wide settings of the command interface.
#include "interface/settings.h"

int verbosity = 9;
int ansi = 0;
int auto232_link = 0;
