// Fitting the modern evaluation's weights to game results.
#pragma once

// vorlan-tune tune [options]: see the usage it prints.
int tune_main(int argc, char** argv);
