// Games of Vorlan against itself for the tuner's data: PGN, and the quiet
// positions of the games with their results.
#pragma once

#include "self_game.h"

// vorlan-tune play [options]: see the usage it prints.
int selfplay_main(int argc, char** argv);
