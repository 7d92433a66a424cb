// Tables built once at start-up by initialize_tables and read-only afterwards:
// bit-scan tables, square masks, rays, attack sets, square-pair tables,
// Zobrist keys, evaluation masks and pawn-race tables.
#pragma once

#include "core/types.h"

void initialize_tables();

// Lagged additive generator with a fixed seed; the book draws from it too.
uint32_t random32();
uint64_t random64();
void reset_random();  // back to the start-up seed (for tests)

Bitboard mask_bits(int n);

// The table methods of the bit scans; first_one/last_one use the hardware.
int pop_cnt_by_halves(Bitboard b);
int first_one_by_table(Bitboard b);
int last_one_by_table(Bitboard b);

// Bit-scan tables.
extern uint8_t first_one_16[65536];
extern uint8_t last_one_16[65536];
extern uint8_t first_one_8[256];
extern uint8_t last_one_8[256];
extern uint8_t adjacent_pair_8[256];

// Square masks (entry 64 is 0 in every table, complements included).
extern Bitboard set_mask[65];
extern Bitboard clear_mask[65];
extern Bitboard set_mask_rl90[65];
extern Bitboard set_mask_rl45[65];
extern Bitboard set_mask_rr45[65];
extern Bitboard clear_mask_rl90[65];
extern Bitboard clear_mask_rl45[65];
extern Bitboard clear_mask_rr45[65];

// Square maps of the rotated bitboards.
extern const int rotate_l90[64];
extern const int rotate_l45[64];
extern const int rotate_r45[64];

// Prefix masks.
extern Bitboard mask_1, mask_2, mask_3, mask_4, mask_8, mask_16, mask_32, mask_72, mask_80, mask_85,
    mask_96, mask_107, mask_108, mask_112, mask_118, mask_120, mask_121, mask_127;
extern uint64_t hash_entry_reset_mask;

// Ranks and files.
extern Bitboard rank_mask[8];
extern Bitboard file_mask[8];
extern Bitboard files_east[8];
extern Bitboard files_west[8];
extern Bitboard files_east_2[8];
extern Bitboard files_west_2[8];

// Rays (entry 64 empty) and attack sets.
extern Bitboard ray_north[65], ray_south[65], ray_east[65], ray_west[65];
extern Bitboard ray_north_east[65], ray_north_west[65], ray_south_east[65], ray_south_west[65];
extern Bitboard bishop_attacks_empty[64];
extern Bitboard rook_attacks_empty[64];
extern Bitboard queen_attacks_empty[64];
extern Bitboard knight_attacks[64];
extern Bitboard king_attacks[64];
extern Bitboard king_area[64];
extern Bitboard king_area_2[64];
extern Bitboard w_pawn_attacks[64];
extern Bitboard b_pawn_attacks[64];

// Square pairs.
extern Bitboard squares_between[64][64];
extern int8_t direction[64][64];

// Zobrist keys.
extern uint64_t w_pawn_random[64], b_pawn_random[64];
extern uint64_t w_knight_random[64], b_knight_random[64];
extern uint64_t w_bishop_random[64], b_bishop_random[64];
extern uint64_t w_rook_random[64], b_rook_random[64];
extern uint64_t w_queen_random[64], b_queen_random[64];
extern uint64_t w_king_random[64], b_king_random[64];
extern uint64_t w_castle_random[2], b_castle_random[2];
extern uint64_t enpassant_random[65];
extern uint64_t side_random[2];

// Evaluation masks, per square.
extern Bitboard adjacent_files[64];
extern Bitboard pawn_neighbours[64];
extern Bitboard w_passed_mask[64];
extern Bitboard b_passed_mask[64];
extern Bitboard adjacent_files_north[64];
extern Bitboard adjacent_files_south[64];
extern Bitboard enpassant_neighbours[64];
extern Bitboard w_shelter_neighbours[64];
extern Bitboard b_shelter_neighbours[64];

// Pawn-race tables (rule of the square).
extern Bitboard w_pawn_race_wtm[64], w_pawn_race_btm[64];
extern Bitboard b_pawn_race_wtm[64], b_pawn_race_btm[64];

// Fixed masks.
extern Bitboard mask_kingside, mask_queenside, mask_not_a_file, mask_not_h_file, mask_b_to_g_files,
    mask_not_rank_1, mask_not_rank_8, mask_not_ranks_2_3, mask_not_ranks_6_7, mask_rank_3,
    mask_rank_6, mask_dark_squares, mask_light_squares, mask_centre, mask_corners, mask_b2_g2,
    mask_b7_g7, mask_a2, mask_a1a2, mask_a1b1a2, mask_h2, mask_h1h2, mask_g1h1h2, mask_a7,
    mask_a7a8, mask_a7a8b8, mask_h7, mask_h7h8, mask_h7g8h8, mask_a2h2, mask_a7h7, mask_a3c3,
    mask_a6c6, mask_f3h3, mask_f6h6, mask_b2b3, mask_b6b7, mask_g2g3, mask_g6g7, mask_a1c1b2,
    mask_f1h1g2, mask_b7a8c8, mask_g7f8h8, mask_a4b4c4, mask_a5b5c5, mask_f4g4h4, mask_f5g5h5,
    mask_d4e4f4, mask_d5e5f5, mask_a1_c3, mask_a1_c4, mask_f1_h3, mask_f1_h4, mask_a6_c8,
    mask_a5_c8, mask_f6_h8, mask_f5_h8, mask_a1a2b1b2, mask_g1h1g2h2, mask_a7b7a8b8, mask_g7h7g8h8,
    mask_d2e2, mask_d7e7, mask_b1c1f1g1, mask_b8c8f8g8;
