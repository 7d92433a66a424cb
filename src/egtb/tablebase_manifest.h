// The checksum list that the generator writes beside the tablebase files,
// and the check of a file against its class size and its listed checksum.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The list's file name in the tablebase directory. Each line is
// "<file name> <size> <checksum>", the checksum in sixteen hex digits.
inline constexpr char TABLEBASE_MANIFEST[] = "checksums";

// The 64-bit FNV-1a hash of size bytes, continued from hash.
constexpr uint64_t FNV_OFFSET_BASIS = 0xcbf29ce484222325ull;
uint64_t fnv1a_64(const void* data, size_t size, uint64_t hash = FNV_OFFSET_BASIS);

// Why dir/file_name cannot be used as a tablebase file of size bytes (its
// size differs, the list has no entry for it, or its checksum differs), or
// "" when it can. The file must exist.
std::string tablebase_file_fault(const std::string& dir, const std::string& file_name,
                                 uint64_t size);

// Records the checksum of file_name in the list of dir, replacing an older
// entry; false with *error set when the list cannot be written.
bool record_tablebase_checksum(const std::string& dir, const std::string& file_name, uint64_t size,
                               uint64_t checksum, std::string* error);

// Writes size bytes to path through a temporary file renamed over it, so
// that path never holds a part; false with *error set on failure.
bool replace_file(const std::string& path, const void* data, size_t size, std::string* error);
