// The resets behind CleanState. A program that links game control has the
// one function that resets everything; lower test programs call the resets
// of the subsystems they link, from the top down.
#include "clean_state.h"

#include "platform/console.h"
#include "platform/printer_port.h"
#ifdef VORLAN_LINKS_CORE
#include "core/position.h"
#endif
#ifdef VORLAN_LINKS_MOVES
#include "moves/move_list.h"
#include "moves/notation.h"
#endif
#ifdef VORLAN_LINKS_EVAL
#include "eval/draw_score.h"
#include "eval/eval_state.h"
#include "eval/evaluate.h"
#include "eval/nnue_active.h"
#include "eval/pawn_hash.h"
#endif
#ifdef VORLAN_LINKS_SEARCH
#include "search/hash.h"
#include "search/iterate.h"
#include "search/next_move.h"
#include "search/report.h"
#include "search/root_moves.h"
#include "search/search_state.h"
#include "search/style.h"
#include "search/time_control.h"
#endif
#ifdef VORLAN_LINKS_EGTB
#include "egtb/epd_kit.h"
#endif
#ifdef VORLAN_LINKS_BOOK
#include "book/book_files.h"
#include "book/opponent_ratings.h"
#endif
#ifdef VORLAN_LINKS_GAME
#include "game/startup.h"
#endif

void reset_linked_state() {
#ifdef VORLAN_LINKS_GAME
  reset_program_state();
#else
#ifdef VORLAN_LINKS_BOOK
  reset_book();
  reset_opponent_ratings();
#endif
#ifdef VORLAN_LINKS_EGTB
  reset_egtb();
#endif
#ifdef VORLAN_LINKS_SEARCH
  reset_time_control();
  reset_style();
  reset_search();
  reset_report();
  reset_root_moves();
  reset_hash();
#endif
#ifdef VORLAN_LINKS_EVAL
  reset_pawn_hash();
  reset_evaluation();
  nnue::use_default_net();
#endif
#ifdef VORLAN_LINKS_MOVES
  reset_notation();
#endif
  reset_console();
  reset_printer_port();
#ifdef VORLAN_LINKS_CORE
  reset_core();
#endif
#endif
}
