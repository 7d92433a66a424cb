// Game annotation.
#include "tools/annotate.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/position.h"
#include "core/text.h"
#include "eval/draw_score.h"
#include "moves/make_move.h"
#include "moves/move_list.h"
#include "moves/notation.h"
#include "platform/console.h"
#include "search/hash.h"
#include "search/iterate.h"
#include "search/next_move.h"
#include "search/root_moves.h"
#include "search/search_state.h"
#include "search/time_control.h"
#include "tools/analyze.h"

namespace {

// unique_ptr calls its deleter only for a non-null pointer, so a failed fopen never reaches
// fclose.
struct FileCloser {
  void operator()(FILE* file) const { fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// The result of one search: its score and its moves, with the depth reached kept in pv.iteration.
struct Line {
  PvLine pv{};
  int value = 0;
};

// The root list without move (the line's first move, already searched).
void remove_root_move(Move move) {
  // The root moves lie between move_list_end[0] and move_list_end[1]. A move that is not among
  // them leaves the list unchanged.
  for (Move* m = game_search.move_list_end[0]; m < game_search.move_list_end[1]; m++) {
    if (*m != move) continue;
    std::memmove(m, m + 1, (game_search.move_list_end[1] - m - 1) * sizeof(Move));
    game_search.move_list_end[1]--;
    return;
  }
}

// One search of the game position with the root list as it stands.
Line search_position(int wtm) {
  position.position_status[1] = position.position_status[0];
  // The tables are emptied so that a search with a shortened root list does not draw on entries
  // from the search before it.
  clear_hash_tables(transposition_table);
  Line line;
  line.value = iterate(game_search, wtm, SEARCH_ANNOTATION);
  line.pv = game_search.pv[1];
  line.pv.iteration = static_cast<uint8_t>(game_search.iteration_depth);
  return line;
}

// The moves of line, each in the notation of its own position.
std::string line_text(const PvLine& line, int wtm) {
  position.position_status[1] = position.position_status[0];
  std::string text;
  int side = wtm;
  // moves[1] is the root move. Each move is written before it is made, because its notation
  // depends on the position it is played from.
  for (int i = 1; i <= line.last_ply; i++) {
    text += " ";
    text += output_move(position, line.moves[i], i, side);
    make_move(position, i, line.moves[i], side);
    side ^= 1;
  }
  // The moves are taken back in reverse order, leaving the position as it was found. side is
  // flipped first because it names the side to move after the line: three plies from White end
  // with Black to move, and the flip gives White, who made the third.
  for (int i = line.last_ply; i >= 1; i--) {
    side ^= 1;
    unmake_move(position, i, line.moves[i], side);
  }
  return text;
}

// The move alone, with the longer time and the depth of the first search.
Line search_only(Move move, int wtm, int time, int first_depth, int depth_limit) {
  const int saved_only = search_settings.search_only_move;
  // A fresh list is needed because the searches before this one may have removed moves from it.
  generate_root_moves(game_search, wtm);
  search_settings.search_only_move = static_cast<int>(move);
  // If the first search stopped short of the depth limit, this one gets three times the time to
  // reach the same depth: 1000 becomes 3000. With equal depths the plain time applies. Both
  // settings are put back before returning.
  time_control.search_time_limit = first_depth == depth_limit ? time : 3 * time;
  search_settings.search_depth = first_depth;
  const Line line = search_position(wtm);
  search_settings.search_only_move = saved_only;
  time_control.search_time_limit = time;
  search_settings.search_depth = depth_limit;
  return line;
}

// Tracks the output line that holds White's move. Black's move normally completes that line; once
// a comment has ended it, Black's move needs a line and number of its own.
struct Output {
  FILE* file;
  bool white_line_open = false;  // White's move was written, Black's not yet
  bool white_line_ended = false;
  // Ends White's open line before a comment.
  void end_white_line() {
    // Only the first comment after White's move breaks the line; later calls do nothing until the
    // next White move resets the flags.
    if (!white_line_open || white_line_ended) return;
    fprintf(file, "\n");
    white_line_ended = true;
  }
};

}  // namespace

// Each pass of the main loop reads one game move, writes it and, if its side and number were asked
// for, searches for better ones. The best move is removed from the root list after each search, so
// the next search finds the next best. The played move gets a search of its own if it did not turn
// up. Moves suggested in braces follow, and only then is the played move made on the board.
void annotate(int count, const char* const* words) {
  if (count < 5) {
    printf("usage: annotate <file> <color> <moves> <margin> <time> [nmoves]\n");
    fflush(stdout);
    return;
  }
  const ToolHooks& hooks = tool_hooks();
  const std::string path = words[0];
  const std::string colour = words[1];
  int first_move = 1, last_move = 999;
  // "20-30" sets both ends, "20" leaves the end at 999, and a word that is not a number means from
  // move 1.
  if (sscanf(words[2], "%d-%d", &first_move, &last_move) < 1) first_move = 1;
  // Pawns become thousandths and seconds become hundredths: a margin of 0.5 is 500, a time of 10
  // is 1000.
  const int margin = static_cast<int>(atof(words[3]) * 1000);
  const int time = static_cast<int>(atof(words[4]) * 100);
  const int lines_wanted = count > 5 ? atoi(words[5]) : 1;
  // The size of the number limits the searches, with 0 counting as 1. Its sign matters later: only
  // a positive number lets the margin end the searches early, so -3 asks for three lines whatever
  // their scores.
  const int searches = lines_wanted < 0 ? -lines_wanted : lines_wanted == 0 ? 1 : lines_wanted;
  const bool both = colour == "bw" || colour == "wb";
  const bool black = both || colour.find('b') != std::string::npos;
  const bool white = both || colour.find('w') != std::string::npos;

  File game(fopen(path.c_str(), "r"));
  if (!game) {
    console_print(0, "unable to open %s for input\n", path.c_str());
    return;
  }
  hooks.execute(("read " + path).c_str());
  const std::string out_path = path + ".can";
  File out_file(fopen(out_path.c_str(), "w"));
  if (!out_file) {
    console_print(0, "unable to open %s for output\n", out_path.c_str());
    return;
  }

  // The returns above come before any setting is changed, so only the end of the function has to
  // restore them.
  const int saved_plain = evaluation.plain_draw_score;
  const int depth_limit = search_settings.search_depth;
  modes.annotate_mode = 1;
  evaluation.plain_draw_score = 1;
  clear_ponder_variation(game_search);
  set_initial_position(position.position_status[0]);
  int& wtm = *hooks.wtm;
  wtm = 1;
  move_number = 1;

  FILE* out = out_file.get();
  const char* const names[] = {"Event",    "Site",  "Date",     "Round", "White",
                               "WhiteElo", "Black", "BlackElo", "Result"};
  for (int i = 0; i < 9; i++) fprintf(out, "[%s \"%s\"]\n", names[i], hooks.pgn_tag(i));
  fprintf(out, "[Annotator \"Vorlan v%s\"]\n", hooks.version);
  if (both)
    fprintf(out, "{annotating both black and white moves.}\n");
  else if (black)
    fprintf(out, "{annotating only black moves.}\n");
  else if (white)
    fprintf(out, "{annotating only white moves.}\n");
  fprintf(out, "{using a scoring margin of %s pawns.}\n", score_text(margin));
  fprintf(out, "{search time limit is %s}\n\n", time_text(static_cast<unsigned>(time)));

  Output output{out};
  for (;;) {
    // Flushed on every pass, so that the moves finished so far are in the file during long
    // searches.
    fflush(out);
    const int read = read_game_move(position, game.get(), wtm, 0);
    // Moves before first_move are still copied without a search; the copy ends at the first move
    // beyond last_move.
    if (read <= 0 || move_number > last_move) break;
    const Move played = static_cast<Move>(read);
    const std::string played_text = output_move(position, played, 0, wtm);
    hooks.record_move(played, wtm, move_number);
    console_print(0, "%s(%d): %s\n", wtm ? "White" : "Black", move_number, played_text.c_str());
    if (wtm) {
      // No newline here: Black's move or a comment ends the line.
      fprintf(out, "%3d.%6s", move_number, played_text.c_str());
      output.white_line_open = true;
      output.white_line_ended = false;
    } else if (output.white_line_ended) {
      fprintf(out, "%3d.%s%6s\n", move_number, "   ...", played_text.c_str());
      output.white_line_open = false;
    } else {
      fprintf(out, "%6s\n", played_text.c_str());
      output.white_line_open = false;
    }

    if (move_number >= first_move && (wtm ? white : black)) {
      modes.thinking = 1;
      generate_root_moves(game_search, wtm);
      time_control.search_time_limit = time;
      search_settings.search_depth = depth_limit;
      Line played_line;
      // A very low value, so that the margin test below does not end the searches before the
      // played move has been found.
      played_line.value = -999999;
      bool played_searched = false;
      std::vector<Line> alternatives;
      int first_depth = depth_limit;
      // The list shrinks by one move per search, so a position with two legal moves gets at most
      // two searches.
      for (int i = 0; i < searches && game_search.move_list_end[1] > game_search.move_list_end[0];
           i++) {
        // Later searches stop at the depth the first one reached, so that the scores can be
        // compared, and get three times the time to reach it.
        if (i == 1) {
          time_control.search_time_limit = 3 * time;
          search_settings.search_depth = first_depth;
        }
        console_print(0, "\n              Searching all legal moves.");
        console_print(0, "----------------------------------\n");
        const Line line = search_position(wtm);
        if (i == 0) first_depth = game_search.iteration_depth;
        if (line.pv.last_ply < 1) break;
        alternatives.push_back(line);
        if (line.pv.moves[1] == played) {
          played_line = line;
          played_searched = true;
        }
        remove_root_move(line.pv.moves[1]);
        // Lines stop once one fails to beat the played move by the margin. If the played move
        // comes first with 300 and the margin is 500, 300 < 800 ends the loop after one search.
        if (lines_wanted > 0 && line.value < played_line.value + margin) break;
      }
      if (!played_searched) {
        console_print(0, "\n              Searching only the move played in game.");
        console_print(0, "--------------------\n");
        played_line = search_only(played, wtm, time, first_depth, depth_limit);
      }
      time_control.search_time_limit = time;
      search_settings.search_depth = depth_limit;
      modes.thinking = 0;

      // With a margin of 300 and a played move worth 100, a best line of 350 writes nothing and
      // one of 500 does. If the played move is itself the best, both values are equal and only a
      // negative margin passes. Lines that got no further than the first iteration are left out.
      const bool annotated =
          played_line.pv.iteration > 1 && played_line.pv.last_ply >= 1 && !alternatives.empty() &&
          played_line.value + margin < alternatives[0].value &&
          (alternatives[0].pv.moves[1] != played || margin < 0 || lines_wanted != 1);
      if (annotated) {
        if (wtm) output.end_white_line();
        fprintf(out, "                {%d:%s%s}\n", played_line.pv.iteration,
                score_text(played_line.value), line_text(played_line.pv, wtm).c_str());
        for (const Line& line : alternatives) {
          // The played move's line was already written first, above.
          if (line.pv.moves[1] == played) continue;
          fprintf(out, "                {%d:%s%s}\n", line.pv.iteration, score_text(line.value),
                  line_text(line.pv, wtm).c_str());
        }
      }
    }

    // Alternatives the game file suggests in braces after the move.
    int c;
    while ((c = fgetc(game.get())) == ' ' || c == '\t' || c == '\n' || c == '\r') {
    }
    if (c == '{') {
      std::string group;
      while ((c = fgetc(game.get())) != EOF && c != '}') group += static_cast<char>(c);
      size_t at = 0;
      while ((at = group.find_first_not_of(" \t\r\n", at)) != std::string::npos) {
        const size_t end = group.find_first_of(" \t\r\n", at);
        const std::string token =
            group.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end;
        // Suggestions are alternatives to the played move, so they are read in the position before
        // it. Words that are not moves are skipped, so the braces may hold ordinary text too.
        const int suggested = parse_game_move(position, token.c_str(), 0, wtm);
        if (suggested <= 0) continue;
        console_print(0, "\n              Searching only the move suggested.");
        console_print(0, "--------------------\n");
        modes.thinking = 1;
        const Line line =
            search_only(static_cast<Move>(suggested), wtm, time, depth_limit, depth_limit);
        modes.thinking = 0;
        if (line.pv.iteration > 1 && line.pv.last_ply >= 1) {
          if (wtm) output.end_white_line();
          fprintf(out, "                {suggested %d:%s%s}\n", line.pv.iteration,
                  score_text(line.value), line_text(line.pv, wtm).c_str());
        }
      }
    } else if (c != EOF) {
      // The character belongs to the next game move, so it goes back for read_game_move.
      ungetc(c, game.get());
    }

    // Made last, because the searches and notations above need the position before the move.
    make_move_root(position, played, wtm);
    wtm ^= 1;
    if (wtm) move_number++;
  }

  fprintf(out, "\n");
  // Back to the start-up value of 0; search_depth was already restored after the searches.
  time_control.search_time_limit = 0;
  evaluation.plain_draw_score = saved_plain;
  modes.annotate_mode = 0;
}
