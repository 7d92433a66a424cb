// Tablebase probing. No tablebase files are read yet, so no position is
// ever found.
#include "egtb/probe.h"

int probe_tablebase(int, int, int*) { return 0; }
