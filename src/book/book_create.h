// Building a book file from a text file of games, the book command and the
// parser of annotation marks and masks.
#pragma once

#include "book/book_format.h"

// The bit set of a mark or mask text: ?? 1, ? 2, = 4, ! 8, !! 16, digits
// 2^8..2^17, letters a-f 2^18..2^23, * every bit. An unknown character is
// reported and skipped.
int parse_book_mask(const char* text);

// The "book" and "books" commands on file_name ("book.bin" or "books.bin"):
// words are the n words after the command word.
void book_command(const char* file_name, char (*words)[128], int n);

// Builds file_name in the current directory from the game text in source;
// moves beyond maxply are kept only while they capture or promote. Comments,
// variations and glyphs in the move text are passed over.
void create_book(const char* file_name, const char* source, int maxply);

// The k-way merge over the sort files "sort.1" .. "sort.<files>": start = 1
// opens them. Returns the record with the smallest key, or one with key 0
// when all are used up or a file could not be opened (merge_failed() then
// tells which).
BookRecord next_merged_record(int files, int start);
bool merge_failed();

// The counters of the last build.
struct BookBuildCounters {
  int parsed, errors, discarded, unique, deepest, largest_cluster, sort_files;
};
extern BookBuildCounters book_build_counters;
