// The playing style of the game's searches.
#include "search/style.h"

#include <cstring>

#include "platform/startup_values.h"
#include "search/search_state.h"

// Keeps the playing style in the setting and in the game search's context, changing both together.
Style search_style = Style::modern;

namespace {
const StartupValues startup_values(search_style);
}  // namespace

const char* style_name(Style style) { return style == Style::classic ? "classic" : "modern"; }

bool set_style(const char* text) {
  for (Style style : {Style::classic, Style::modern}) {
    if (std::strcmp(text, style_name(style)) == 0) {
      search_style = game_search.style = style;
      return true;
    }
  }
  return false;
}

void reset_style() {
  startup_values.restore();
  // The restore covers search_style alone, so the search's copy is taken after it, or it would
  // keep the old style.
  game_search.style = search_style;
}
