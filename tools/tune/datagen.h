// Training positions for the network evaluation from Vorlan's own games.
#pragma once

// vorlan-tune data [options]: see the usage it prints.
int datagen_main(int argc, char** argv);
