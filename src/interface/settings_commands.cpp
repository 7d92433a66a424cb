// Commands that change settings or show information.
#include <cstdio>
#include <cstring>

#include "core/position.h"
#include "interface/command_handlers.h"
#include "interface/input.h"
#include "interface/output.h"
#include "interface/settings.h"
#include "interface/usage.h"

int cmd_wp() { return print_usage("usage:  wp <n>\n"); }

int cmd_alarm() { return print_usage("usage:  alarm on|off\n"); }

int cmd_ansi() { return print_usage("usage:  ansi on|off\n"); }

int cmd_clock() { return CMD_DONE; }

int cmd_display() {
  if (nargs < 2) display_board(stdout, display_position);
  fflush(stdout);
  return CMD_DONE;
}

int cmd_depth() { return print_usage("usage:  depth <n>\n"); }

int cmd_drawscore() { return print_usage("usage:  drawscore <n>\n"); }

int cmd_hash() { return CMD_DONE; }

int cmd_hashp() { return CMD_DONE; }

int cmd_info() { return CMD_DONE; }

int cmd_learn() { return print_usage("usage:  learn <types>\n"); }

int cmd_level() { return print_usage("usage:  level <nmoves> <stime> <inc>\n"); }

int cmd_mode() { return print_usage("usage:  mode normal|tournament\n"); }

int cmd_noise() { return print_usage("usage:  noise <n>\n"); }

int cmd_operator() { return print_usage("usage:  operator <minutes>\n"); }

int cmd_otime() { return print_usage("usage:  otime <time(unit=.01 secs))>\n"); }

// bookpath, logpath and tbpath: only before a log file is open, that is on
// the command line. The word is matched by what it contains.
int cmd_paths() {
  if (log_file) {
    console_print(0, "ERROR -- this must be used on command line only\n");
    return CMD_DONE;
  }
  tokenize(command_line, DELIM_PATH);
  if (nargs < 2) return print_usage("usage:  bookpath|logpath|tbpath <path>\n");
  if (strstr(args[0], "bookpath"))
    book_path = args[1];
  else if (strstr(args[0], "logpath"))
    log_path = args[1];
  else if (strstr(args[0], "tbpath"))
    tb_path = args[1];
  return CMD_DONE;
}

int cmd_ponder() { return print_usage("usage:  ponder off|on|<move>\n"); }

int cmd_post() { return CMD_DONE; }

int cmd_resign() { return print_usage("usage:  resign <value>\n"); }

int cmd_search() { return print_usage("usage:  search <move>\n"); }

int cmd_settc() { return print_usage("usage:  settc <moves> <ctime> <otime>\n"); }

int cmd_score() { return CMD_DONE; }

int cmd_sd() { return print_usage("usage:  sd <depth>\n"); }

int cmd_show() { return print_usage("usage:  show book\n"); }

int cmd_st() { return print_usage("usage:  st <time>\n"); }

int cmd_time() { return print_usage("usage:  time cpu|elapsed|<controls>\n"); }

int cmd_timeleft() { return print_usage("usage:  timeleft <wtime> <btime>\n"); }

int cmd_trace() {
  printf("Sorry, but I can't display traces when compiled with -DFAST\n");
  fflush(stdout);
  return CMD_DONE;
}

int cmd_usage() { return print_usage("usage:  usage <percentage>\n"); }

int cmd_verbose() { return print_usage("usage:  verbose <level>\n"); }
