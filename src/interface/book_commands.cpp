// Commands of the opening book and of learning.
#include "interface/command_handlers.h"
#include "interface/usage.h"

int cmd_book() { return usage_or_not_available("usage:  book edit/create/off [filename]\n"); }

int cmd_books() { return usage_or_not_available("usage:  book edit/create/off [filename]\n"); }

int cmd_import() { return usage_or_not_available("usage:  import <filename> [clear]\n"); }
