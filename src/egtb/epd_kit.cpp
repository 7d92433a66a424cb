// Start-up and shut-down of the EPD kit, which carries the tablebase layer.
#include "egtb/epd_kit.h"

#include <cstdio>

#include "egtb/probe.h"
#include "platform/startup_values.h"

// Starts, stops and resets the tablebase layer around one directory path, and prints what start-up
// finds there.
std::string tb_path = "./TB";

namespace {
const StartupValues startup_values(tb_path);
}

void start_epd_kit() {
  printf("EPD Kit revision date: 1996.04.21\n");
  // Must come first: the count below takes file names and sizes from the class records built here.
  init_tablebases();
  const int count = count_tablebase_files();
  if (count)
    printf("%d tablebase file(s) found in the %s directory.\n", count, tb_path.c_str());
  else
    printf("No tablebase files found in the %s directory.\n", tb_path.c_str());
  fflush(stdout);
}

void stop_epd_kit() { close_tablebases(); }

void reset_egtb() {
  startup_values.restore();
  close_tablebases();
}
