// The playing style: the designed search, evaluation weights and time
// allocation ("classic"), or the modern one ("modern", the default) that
// adds today's techniques beside them. Each search carries its style in its
// context; output formats are the same in both.
#pragma once

enum class Style { classic, modern };

// The game's setting, which the game's search (game_search.style) follows:
// set it through set_style and reset_style.
extern Style search_style;

// "classic" or "modern".
const char* style_name(Style style);

// Sets the style named by text; false, with nothing changed, for another
// word.
bool set_style(const char* text);

// Back to the start-up style.
void reset_style();
