// Commands of the opening book and of learning.
#include "interface/command_handlers.h"
#include "interface/usage.h"

int cmd_book() { return print_usage("usage:  book edit/create/off [filename]\n"); }

int cmd_books() { return print_usage("usage:  book edit/create/off [filename]\n"); }

int cmd_import() { return print_usage("usage:  import <filename> [clear]\n"); }
