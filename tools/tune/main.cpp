// vorlan-tune: makes the tuner's data by self-play and fits the modern
// evaluation's weights to it.
#include <cstdio>
#include <cstring>

#include "datagen.h"
#include "label.h"
#include "selfplay.h"
#include "train.h"
#include "tuner.h"

// Picks one of five commands by the first argument and exits with the status that command returns.
int main(int argc, char** argv) {
  // The shifted argv makes the command's name its argv[0], so its options start at argv[1], where
  // read_options begins reading.
  if (argc >= 2 && std::strcmp(argv[1], "play") == 0) return selfplay_main(argc - 1, argv + 1);
  if (argc >= 2 && std::strcmp(argv[1], "tune") == 0) return tune_main(argc - 1, argv + 1);
  if (argc >= 2 && std::strcmp(argv[1], "label") == 0) return label_main(argc - 1, argv + 1);
  if (argc >= 2 && std::strcmp(argv[1], "data") == 0) return datagen_main(argc - 1, argv + 1);
  if (argc >= 2 && std::strcmp(argv[1], "train") == 0) return train_main(argc - 1, argv + 1);
  // Reached without a command or with an unknown one; the status 2 matches what refuse_options
  // returns for bad options.
  std::fprintf(stderr,
               "usage: vorlan-tune play [options]   games and quiet positions\n"
               "       vorlan-tune tune [options]   fit the modern weights to them\n"
               "       vorlan-tune label [options]  labels mixing results and deeper searches\n"
               "       vorlan-tune data [options]   positions for the network evaluation\n"
               "       vorlan-tune train [options]  fit the network to .vdata positions\n");
  return 2;
}
