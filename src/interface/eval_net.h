// The choice of the evaluation net, for the evalfile command and the UCI
// option EvalFile: the embedded default or a net file.
#pragma once

#include <string>

// Puts the net named by name in use: "" or "<default>" the embedded net (none
// when the build has none), else the net file at that path. A net put in use
// empties the transposition and pawn tables and the piece cache, whose values
// came from the evaluation before. Returns the message to show, one line
// without its line feed; *refused (when given) is set when the file is
// refused and the net in use stays.
std::string choose_eval_net(const std::string& name, bool* refused = nullptr);

// The net in use, as one line without its line feed.
std::string eval_net_description();
