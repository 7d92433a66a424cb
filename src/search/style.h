// The playing style: the designed search, evaluation weights and time
// allocation ("classic"), or the modern one ("modern", the default) that
// adds today's techniques beside them. Each place where the two differ
// reads the style; output formats are the same in both.
#pragma once

enum class Style { classic, modern };

extern Style search_style;

// "classic" or "modern".
const char* style_name(Style style);

// Sets the style named by text; false, with nothing changed, for another
// word.
bool set_style(const char* text);

// Back to the start-up style.
void reset_style();
