// Data lines, the weight file and weight names.
#include "tune_files.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

#include "eval/eval_params.h"

namespace {

// Reads labelled position lines, writes the evaluation weights as text in the form of a C++
// initializer and reads that text back, and turns weight indices into names and names into index
// ranges. The weights form one flat list in the order of eval_param_fields, where a field takes up
// count places. Writing, naming and finding all walk that table in the same way, so an index means
// the same weight in all three. Parsing does not consult the table: it returns the numbers and
// names as they come, for the caller to match.
std::string trimmed(const std::string& s) {
  size_t begin = 0, end = s.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(s[begin]))) begin++;
  while (end > begin && std::isspace(static_cast<unsigned char>(s[end - 1]))) end--;
  return s.substr(begin, end - begin);
}

// Tells a member's name from other comments in a weight file: one with a space or punctuation in
// it is no name.
bool is_name(const std::string& s) {
  if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

}  // namespace

bool split_data_line(const std::string& line, std::vector<std::string>& fen_fields, float& result) {
  const size_t semicolon = line.find(';');
  if (semicolon == std::string::npos) return false;
  // A game's result, or a label between 0 and 1 written as "D.DDDD".
  const std::string text = trimmed(line.substr(semicolon + 1));
  // Lets through "1.0", "0.5" and "0.7312" but not "1", ".5" or "-0.5". A label such as "1.5" gets
  // past this and is refused by the value test below.
  if (text.size() < 3 || (text[0] != '0' && text[0] != '1') || text[1] != '.') return false;
  for (size_t i = 2; i < text.size(); i++)
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  const double value = std::strtod(text.c_str(), nullptr);
  if (value > 1) return false;
  result = float(value);
  fen_fields.clear();
  std::istringstream fen(line.substr(0, semicolon));
  std::string field;
  while (fen >> field) fen_fields.push_back(field);
  // A line with nothing before the semicolon is refused here, after result has already been set.
  return !fen_fields.empty();
}

std::string format_weight_file(const std::vector<std::string>& header,
                               const std::vector<int>& values) {
  std::string text;
  for (const std::string& line : header) text += "// " + line + "\n";
  // Runs through values across all fields, so values needs as many entries as the counts add up
  // to.
  int index = 0;
  for (int f = 0; f < eval_param_field_count; f++) {
    const EvalParamField& field = eval_param_fields[f];
    if (field.count == 1) {
      text += "  " + std::to_string(values[index++]) + ",  // " + field.name + "\n";
      continue;
    }
    // An array in braces, a member of several rows with a pair for each
    // row, eight values a line.
    text += std::string("  // ") + field.name + "\n";
    // Four values in rows of two come out as {{a, b},{c, d}}, with the outer brace opened at the
    // first value and closed after the last.
    for (int i = 0; i < field.count; i++) {
      if (i % 8 == 0) text += i == 0 ? "  {" : "   ";
      if (field.row && i % field.row == 0)
        text += "{";
      else if (i % 8 != 0)
        text += " ";
      text += std::to_string(values[index++]);
      if (field.row && i % field.row == field.row - 1) text += "}";
      if (i == field.count - 1)
        text += "},\n";
      else
        text += i % 8 == 7 ? ",\n" : ",";
    }
  }
  return text;
}

bool parse_weight_file(const std::string& text, std::vector<int>& values,
                       std::vector<std::string>& names) {
  values.clear();
  names.clear();
  std::istringstream in(text);
  std::string line;
  // Kept from line to line, since an array's braces may span several.
  int depth = 0;
  while (std::getline(in, line)) {
    std::string code = line, comment;
    // The comment is cut off first, so braces and commas inside it do not count.
    const size_t slashes = line.find("//");
    if (slashes != std::string::npos) {
      code = line.substr(0, slashes);
      comment = trimmed(line.substr(slashes + 2));
    }
    if (is_name(comment)) names.push_back(comment);
    // Braces group the values; they must pair up.
    for (char& c : code) {
      if (c == '{') {
        depth++;
        // A space in place of the brace leaves plain numbers between the commas: "{1, 2}," is
        // split into 1, 2 and an empty item.
        c = ' ';
      } else if (c == '}') {
        if (--depth < 0) return false;
        c = ' ';
      }
    }
    std::istringstream items(code);
    std::string item;
    while (std::getline(items, item, ',')) {
      item = trimmed(item);
      // A comma at the end of a line or after a closing brace leaves an empty item, which is no
      // value.
      if (item.empty()) continue;
      char* end = nullptr;
      const long v = std::strtol(item.c_str(), &end, 10);
      // strtol stops at the first character it cannot use, so "12x" or two numbers without a comma
      // between them fail the whole parse.
      if (*end != '\0') return false;
      values.push_back(int(v));
    }
  }
  return depth == 0;
}

std::string weight_name(int index) {
  int first = 0;
  for (int f = 0; f < eval_param_field_count; f++) {
    const EvalParamField& field = eval_param_fields[f];
    // first is the flat index where field f begins. With counts 1 and 4, index 3 falls in the
    // second field, which begins at 1, and gets the suffix [2].
    if (index < first + field.count) {
      if (field.count == 1) return field.name;
      return std::string(field.name) + "[" + std::to_string(index - first) + "]";
    }
    first += field.count;
  }
  return "?";
}

// Gives the flat index of the member's first weight by adding up the counts before it. When the
// name is not found, first ends as the total number of weights and count is left unset.
bool find_member(const std::string& name, int& first, int& count) {
  first = 0;
  for (int f = 0; f < eval_param_field_count; f++) {
    if (name == eval_param_fields[f].name) {
      count = eval_param_fields[f].count;
      return true;
    }
    first += eval_param_fields[f].count;
  }
  return false;
}
