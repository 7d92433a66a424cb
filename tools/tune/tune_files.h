// The tuner's texts: the lines of its data files, the weight file it
// writes (tuned_params.inc, the initializer of modern_eval_params) and the
// names of single weights.
#pragma once

#include <string>
#include <vector>

// A data line "FEN;RESULT": the FEN's fields and White's result (1.0, 0.5
// or 0.0), or a label between 0 and 1 with a point and at least one decimal
// (0.6250). False when the line has no ';', no FEN field or another result.
bool split_data_line(const std::string& line, std::vector<std::string>& fen_fields, float& result);

// The weight file of values (EVAL_PARAM_COUNT of them, in member order):
// header as comment lines, then each member's name as a comment and its
// values, eight a line, or a single value with its name after it.
std::string format_weight_file(const std::vector<std::string>& header,
                               const std::vector<int>& values);

// The numbers of a weight file in order, and the member names of its
// comments (a comment that is a single name, or follows a value). False
// when a line holds something other than numbers and comments.
bool parse_weight_file(const std::string& text, std::vector<int>& values,
                       std::vector<std::string>& names);

// "knight_pst_mg[27]" or "bishop_pair": the name of weight index.
std::string weight_name(int index);

// The first index and the count of the member called name; false when no
// member has that name.
bool find_member(const std::string& name, int& first, int& count);
