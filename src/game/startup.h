// Start-up, new games and the end of the program.
#pragma once

// The start-up sequence: tables, initial position, tablebase kit, book and
// learning files, log and game record files.
void initialize(int continue_game);

// first = 1 takes a snapshot of the per-game settings; 0 ends the current
// game and starts a new one.
void new_game(int first);

// A front end or a server never has the engine resign unless told to: its
// mode sets the resign threshold of this game and of every new one.
void keep_resign_threshold_for_new_games(int threshold);

// The greetings to a chess server or a front end.
void greet_front_end();

// Closes every file the program keeps open.
void close_all_files();

// Book learning at the end of a game, when it is enabled and the engine has
// left the book.
void end_of_game_learning();

// Puts every global of the program back to its start-up value (the tables
// built by initialize_tables excepted) through each subsystem's reset, and
// closes the program's files; for tests that need a known state.
void reset_program_state();
