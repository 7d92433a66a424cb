// Times the sliding-piece lookups (rook, bishop and queen
// attacks) over random occupancies and prints millions of lookups per second.
//
// usage: bench_sliding [occupancies [rounds]]
//   occupancies: number of random occupancies (default 4096)
//   rounds: passes over all 64 squares per occupancy (default 64)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/position.h"
#include "core/sliding.h"
#include "core/tables.h"

namespace {

struct Occupancy {
  Bitboard w_occupied, b_occupied, rl90, rl45, rr45;
};

uint64_t xorshift(uint64_t& state) {
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  return state;
}

// Random occupancies from sparse (endgame) to dense (opening) boards.
std::vector<Occupancy> make_occupancies(int count) {
  std::vector<Occupancy> list;
  uint64_t state = 0x9e3779b97f4a7c15ull;
  for (int i = 0; i < count; i++) {
    Bitboard occ = xorshift(state);
    // clang-format off
    switch (i % 3) {
      case 0: occ &= xorshift(state) & xorshift(state); break;  // about 8 squares
      case 1: occ &= xorshift(state); break;                    // about 16
      default: break;                                           // about 32
    }
    // clang-format on
    Occupancy o{};
    Bitboard split = xorshift(state);
    o.w_occupied = occ & split;
    o.b_occupied = occ & ~split;
    for (int s = 0; s < 64; s++) {
      if (!(occ & set_mask[s])) continue;
      o.rl90 |= set_mask_rl90[s];
      o.rl45 |= set_mask_rl45[s];
      o.rr45 |= set_mask_rr45[s];
    }
    list.push_back(o);
  }
  return list;
}

void load(const Occupancy& o) {
  position.w_occupied = o.w_occupied;
  position.b_occupied = o.b_occupied;
  position.occupied_rl90 = o.rl90;
  position.occupied_rl45 = o.rl45;
  position.occupied_rr45 = o.rr45;
}

template <Bitboard (*lookup)(const Position&, int)>
double run(const char* name, const std::vector<Occupancy>& occupancies, int rounds,
           Bitboard& sink) {
  auto start = std::chrono::steady_clock::now();
  Bitboard acc = 0;
  for (const Occupancy& o : occupancies) {
    load(o);
    for (int r = 0; r < rounds; r++) {
      // The barrier makes every round read the position again, as the
      // search does, instead of reusing the previous round's results.
      asm volatile("" ::: "memory");
      for (int s = 0; s < 64; s++) acc += lookup(position, s) ^ Bitboard(r);
    }
  }
  auto stop = std::chrono::steady_clock::now();
  sink ^= acc;
  double seconds = std::chrono::duration<double>(stop - start).count();
  double lookups = double(occupancies.size()) * rounds * 64;
  double rate = lookups / seconds / 1e6;
  std::printf("%-8s %12.0f lookups  %8.3f s  %8.1f million/s\n", name, lookups, seconds, rate);
  return rate;
}

}  // namespace

int main(int argc, char** argv) {
  int count = argc > 1 ? std::atoi(argv[1]) : 4096;
  int rounds = argc > 2 ? std::atoi(argv[2]) : 64;
  if (count <= 0 || rounds <= 0) {
    std::printf("usage:  bench_sliding [occupancies [rounds]]\n");
    return 1;
  }
  std::string command;
  for (int i = 0; i < argc; i++) {
    if (i) command += ' ';
    command += argv[i];
  }

  initialize_tables();
  std::vector<Occupancy> occupancies = make_occupancies(count);
  Bitboard sink = 0;
  std::printf("command: %s\n", command.c_str());
  std::printf("%d occupancies x %d rounds x 64 squares per piece\n", count, rounds);
  run<rook_attacks>("rook", occupancies, rounds, sink);
  run<bishop_attacks>("bishop", occupancies, rounds, sink);
  run<queen_attacks>("queen", occupancies, rounds, sink);
  std::printf("checksum %016llx\n", static_cast<unsigned long long>(sink));
  return 0;
}
