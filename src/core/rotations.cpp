// The three constant square maps of the rotated occupancy bitboards
// Rows are ranks 1..8, columns files a..h; an entry is the map
// index of that square, and the square is stored at bit (63 - index).
#include "core/tables.h"

// 8 x file + rank: every file is a contiguous run of 8 bits, rank 1 first.
// clang-format off
const int rotate_l90[64] = {
     0,  8, 16, 24, 32, 40, 48, 56,
     1,  9, 17, 25, 33, 41, 49, 57,
     2, 10, 18, 26, 34, 42, 50, 58,
     3, 11, 19, 27, 35, 43, 51, 59,
     4, 12, 20, 28, 36, 44, 52, 60,
     5, 13, 21, 29, 37, 45, 53, 61,
     6, 14, 22, 30, 38, 46, 54, 62,
     7, 15, 23, 31, 39, 47, 55, 63,
};
// clang-format on

// Diagonals of constant file + rank (a8-h1 direction), rank-lowest square first.
// clang-format off
const int rotate_l45[64] = {
     4,  5,  7, 10, 14, 19, 25, 56,
     6,  8, 11, 15, 20, 26, 57, 49,
     9, 12, 16, 21, 27, 58, 50, 43,
    13, 17, 22, 28, 59, 51, 44, 38,
    18, 23, 29, 60, 52, 45, 39,  0,
    24, 30, 61, 53, 46, 40,  1, 35,
    31, 62, 54, 47, 41,  2, 36, 33,
    63, 55, 48, 42,  3, 37, 34, 32,
};
// clang-format on

// Diagonals of constant file - rank (a1-h8 direction), rank-lowest square first.
// clang-format off
const int rotate_r45[64] = {
    56, 49, 43, 38,  0, 35, 33, 32,
    25, 57, 50, 44, 39,  1, 36, 34,
    19, 26, 58, 51, 45, 40,  2, 37,
    14, 20, 27, 59, 52, 46, 41,  3,
    10, 15, 21, 28, 60, 53, 47, 42,
     7, 11, 16, 22, 29, 61, 54, 48,
     5,  8, 12, 17, 23, 30, 62, 55,
     4,  6,  9, 13, 18, 24, 31, 63,
};
// clang-format on
