// The self-play tests' reader of the games a run writes: each game's
// result, the comment and result token closing its moves, and its moves.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

inline std::vector<std::string> words_of(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

struct PgnGame {
  std::string result;             // of the Result tag
  std::string ending;             // the comment after the moves
  std::string closing;            // the result token closing the moves
  std::vector<std::string> sans;  // the moves
};

inline std::vector<PgnGame> read_pgn(const std::string& path) {
  std::ifstream in(path);
  std::vector<PgnGame> games;
  bool comment = false;  // a comment may go on over lines
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("[Result \"", 0) == 0) {
      games.push_back({});
      games.back().result = line.substr(9, line.size() - 11);
      continue;
    }
    if (line.empty() || line[0] == '[' || games.empty()) continue;
    for (const std::string& w : words_of(line)) {
      if (w.front() == '{') comment = true;
      if (comment) {
        std::string& ending = games.back().ending;
        if (!ending.empty()) ending += ' ';
        ending += w;
        if (w.back() == '}') comment = false;
        continue;
      }
      if (w == "1-0" || w == "0-1" || w == "1/2-1/2") {
        games.back().closing = w;
      } else if (w.back() != '.') {
        games.back().sans.push_back(w);
      }
    }
  }
  return games;
}
