// The test-suite runner: positions with their solutions, searched one after
// the other as if each were the engine's own move, with a verdict for each
// and a summary at the end.
//
// A suite holds positions in either of two forms, told apart by the first
// word of a line:
//   title <words>        starts a position and names it
//   setboard <position>  sets it up
//   solution <moves>     gives the answers (a move ending in "?" must be
//                        avoided, "!" returns to normal answers) and runs it
//   end                  stops the run
// or one line a position in EPD form, whose first word is the placement:
//   r1b1kb1r/pppp1ppp/... w KQkq - bm Nf3 Ng5; am Qh5; id "WAC.001";
// with the best moves (bm), the moves to avoid (am) and the name (id); the
// counters of a FEN may follow the en-passant field (the halfmove clock is
// taken, the move number passed over). A position that cannot be set up or
// has no legal move to judge by is reported and not searched. A byte-order
// mark at the start of the file is passed over.
#pragma once

// Runs the suite in path; exit_count (0 = the default) ends a position after
// that many consecutive iterations with a correct answer. Returns false when
// the file does not exist.
bool run_test_suite(const char* path, int exit_count);
