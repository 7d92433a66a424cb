// Command input from file descriptors: opening a command file, reading
// bytes, closing, and telling whether two descriptors name the same file.
#pragma once

#include <cstddef>
#include <cstdint>

// Device and inode of an open file: equal identities mean the same file,
// whatever names it was opened under.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// Opens path for reading (closed on exec). Returns the descriptor, or -1 when
// the file cannot be opened or is a directory.
int open_input_stream(const char* path);

// Reads up to size bytes from fd into buffer. Returns the number read, 0 at
// the end of the stream, -1 on a read error. A read interrupted by a signal
// is retried; on a non-blocking descriptor it waits until input arrives.
long read_input_stream(int fd, char* buffer, size_t size);

// Closes a descriptor opened by open_input_stream.
void close_input_stream(int fd);

// The identity of the file open on fd; false (identity unchanged) when fd is
// not open.
bool file_identity(int fd, FileIdentity* identity);
