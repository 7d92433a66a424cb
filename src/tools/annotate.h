// Game annotation: a game is replayed from its file and the moves of one or
// both sides are searched; where the engine finds something better by more
// than a margin, its lines and scores go into an annotated copy of the game
// (the file's name with ".can" appended). Alternatives listed in braces after
// a move are searched too.
#pragma once

// The arguments as typed after the command word: file, colour, moves,
// margin, time and the optional number of lines. Prints the usage line when
// fewer than five are given.
void annotate(int count, const char* const* words);
