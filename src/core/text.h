// Texts of scores and times: the fixed-width forms of the console and the
// short forms of server and front-end lines. Each routine's text lives in
// its own static buffer until that routine is called again. And the words
// of a line, as many as it has.
#pragma once

#include <string>
#include <vector>

// A score in thousandths of a pawn, in pawns or as a mate count in moves.
const char* score_text(int v);        // fixed width, 8 characters
const char* score_text_short(int v);  // the same without padding, with a sign

// A time in hundredths of a second.
// "mmm:ss" or "sss.hh", right-aligned; a negative time (a deficit) reads as
// negative seconds.
const char* time_text(long long t);
const char* time_text_short(unsigned t);  // the same without padding, never negative

// The words of text between any of the delimiter characters.
std::vector<std::string> split_words(const std::string& text, const char* delimiters);
