// The report lines of the search as a chess server (kibitz, whisper and
// tell) and a graphical front end (post) show them.
#pragma once

#include <cstdint>

constexpr int CHANNEL_TITLE_SIZE = 64;

// Settings of the reports; the server and front-end commands set them.
struct ReportSettings {
  int kibitz_level = 0;   // how much of the search is kibitzed (0 = nothing)
  int whisper_level = 0;  // how much is whispered when it is not kibitzed
  int channel = 0;        // server channel that whispers go to as tells, 0 = none
  char channel_title[CHANNEL_TITLE_SIZE] = {};  // shown with channel tells; may be empty
  int post = 0;                                 // thinking lines for a graphical front end
  int protocol_version = 1;                     // the front end's protocol, from "protover"
};
extern ReportSettings reports;

// The reporters registered with the search: a report line of kind 1..6 (see
// report_search) and the thinking line of a fail low at the root (the root
// move searched first, marked '?'), written on standard output.
void show_report_line(int kind, int depth, int time, int value, uint64_t nodes, int extra,
                      const char* text);
void show_fail_low(int depth, int time, int value, uint64_t nodes, const char* move_text);

// Back to the start-up settings.
void reset_server_report();
