// "elo": the console's setting of a weaker level.
#include <cstdlib>
#include <cstring>

#include "interface/command_handlers.h"
#include "interface/front_end.h"
#include "interface/usage.h"
#include "platform/console.h"
#include "search/strength.h"

// "elo" alone prints the level; "elo <n>" plays at about that Elo, "elo off"
// at full strength again.
int cmd_elo() {
  if (nargs > 1) {
    if (strcmp(args[1], "off") == 0) {
      set_strength_limited(false);
    } else {
      char* end = nullptr;
      const long long elo = std::strtoll(args[1], &end, 10);
      if (end == args[1] || *end || !set_strength_elo(elo)) {
        printf("usage:  elo <%d-%d>|off\n", LEVEL_MIN_ELO, LEVEL_MAX_ELO);
        fflush(stdout);
        return CMD_DONE;
      }
      set_strength_limited(true);
    }
  }
  // A front end sends its setting and expects no answer.
  if (front_end.xboard_mode) return CMD_DONE;
  if (strength_setting.limited)
    console_print(0, "level elo %d.\n", strength_setting.elo);
  else
    console_print(0, "level full strength.\n");
  return CMD_DONE;
}
