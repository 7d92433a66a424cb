// Tablebase generation and probing: the time vorlan-tbgen's retrograde
// analysis takes for every three-man class and a few four-man classes, the
// size of their files, and probes per second through the engine's probe
// (one file cache, positions of the six three-man classes in turn).
//
// usage: bench_tablebases [four-man class...]   (default KNNK KBNK KRKN KQKR)
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/position.h"
#include "core/tables.h"
#include "egtb/epd_kit.h"
#include "egtb/probe.h"
#include "egtb/tablebase_classes.h"
#include "tbgen.h"

int main(int argc, char** argv) {
  initialize_tables();
  init_tablebases();
  std::vector<std::string> classes = {"KK", "KNK", "KBK", "KRK", "KQK", "KPK"};
  if (argc > 1)
    for (int i = 1; i < argc; i++) classes.push_back(argv[i]);
  else
    for (const char* c : {"KNNK", "KBNK", "KRKN", "KQKR"}) classes.push_back(c);
  char pattern[] = "/tmp/vorlan_bench_tb_XXXXXX";
  const std::string dir = mkdtemp(pattern);
  printf("bench_tablebases: generation in %s, one class at a time\n", dir.c_str());
  printf("%-6s %10s %14s %12s %8s\n", "class", "seconds", "bytes (2 files)", "legal", "longest");
  for (const std::string& name : classes) {
    const int c = tablebase_class_number(name);
    if (c < 0) {
      fprintf(stderr, "no class %s\n", name.c_str());
      return 1;
    }
    // Its smaller classes first, so that the time is this class's own.
    for (int d : tablebase_dependencies(c)) {
      TablebaseGenerationStats ignored;
      std::string error;
      std::error_code ec;
      if (!std::filesystem::exists(dir + "/" + tablebase_classes[d].name + ".tbb", ec) &&
          !generate_tablebase(d, dir, &ignored, &error)) {
        fprintf(stderr, "%s\n", error.c_str());
        return 1;
      }
    }
    TablebaseGenerationStats stats;
    std::string error;
    if (!generate_tablebase(c, dir, &stats, &error)) {
      fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    printf("%-6s %10.2f %14llu %12llu %8d\n", name.c_str(), stats.seconds,
           (unsigned long long)(2 * tablebase_classes[c].size),
           (unsigned long long)stats.legal_positions, stats.longest_mate);
  }

  // Probes per second on random three-man positions (kings apart).
  tb_path = dir;
  std::mt19937 random(12345);
  constexpr int kPositions = 4096;
  const int pieces[5] = {PAWN, KNIGHT, BISHOP, ROOK, QUEEN};
  std::vector<Position> positions;
  while (int(positions.size()) < kPositions) {
    const int wk = int(random() % 64), bk = int(random() % 64), x = int(random() % 64);
    if (wk == bk || x == wk || x == bk || x < 8 || x >= 56) continue;
    if (std::abs(wk % 8 - bk % 8) <= 1 && std::abs(wk / 8 - bk / 8) <= 1) continue;
    memset(position.board, 0, sizeof position.board);
    position.board[wk] = KING;
    position.board[bk] = -KING;
    position.board[x] = int8_t(pieces[positions.size() % 5] * (random() % 2 ? 1 : -1));
    position.position_status[1] = PositionStatus{};
    derive_position(position.position_status[1]);
    positions.push_back(position);
  }
  long probes = 0, found = 0;
  const auto start = std::chrono::steady_clock::now();
  double seconds = 0;
  while (seconds < 2.0) {
    for (const Position& p : positions) {
      position = p;
      int value;
      found += probe_tablebase(position, int(probes & 1), &value);
      probes++;
    }
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  printf("probes: %ld in %.2f s = %.0f probes/s (%ld found)\n", probes, seconds,
         double(probes) / seconds, found);
  close_tablebases();
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  std::string command;
  for (int i = 0; i < argc; i++) command += std::string(i ? " " : "") + argv[i];
  printf("command: %s\n", command.c_str());
  return 0;
}
