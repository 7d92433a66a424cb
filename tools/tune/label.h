// Labels for the tuner's data that mix a game's result with a deeper
// search's verdict on the position.
#pragma once

// The label of a position: lambda times the game's result plus the rest
// of the logistic of the search's score, both from White's side; k is the
// logistic's scale for scores in thousandths of a pawn.
double mixed_label(double result, int white_score, double k, double lambda);

// vorlan-tune label [options]: see the usage it prints.
int label_main(int argc, char** argv);
