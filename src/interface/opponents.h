// The opponent: its name and the four lists of known opponents whose names
// adapt the engine's manners (grandmasters, international masters,
// computers, and those who get the engine's kibitzes).
#pragma once

constexpr int OPPONENT_LIST_SIZE = 100;  // names a list holds
constexpr int OPPONENT_NAME_SIZE = 20;   // a name holds 19 characters

struct OpponentList {
  const char* word;     // how the list command names it: GM, IM, C, AK
  const char* heading;  // its heading when printed
  const char* title;    // how its messages name it
  char names[OPPONENT_LIST_SIZE][OPPONENT_NAME_SIZE];
  int count;
};

extern OpponentList gm_list, im_list, computer_list, auto_kibitz_list;

// The opponent's name, in lower case; empty when none was given.
constexpr int OPPONENT_TEXT_SIZE = 64;
extern char opponent_name[OPPONENT_TEXT_SIZE];

// Whether the list holds name (exact comparison).
bool list_contains(const OpponentList& list, const char* name);

// Back to the built-in lists and no opponent name.
void reset_opponents();
