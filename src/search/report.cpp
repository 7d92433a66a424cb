// Placeholder until the search reports are built.
#include "search/report.h"

void show_pv(int, int) {}
void report_search(int, int, int, int, uint64_t, int, const char*) {}
void print_wrapped_line(int, const char*) {}
