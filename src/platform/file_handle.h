// An open file that closes itself.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <memory>

struct FileCloser {
  void operator()(FILE* file) const {
    if (file) fclose(file);
  }
};
using FileHandle = std::unique_ptr<FILE, FileCloser>;

inline FileHandle open_file(const char* path, const char* mode) {
  return FileHandle(fopen(path, mode));
}

// Empties an open file (written data flushed first) and rewinds it; false
// when it cannot be cut.
inline bool empty_file(FILE* file) {
  if (fflush(file) != 0 || ftruncate(fileno(file), 0) != 0) return false;
  rewind(file);
  return true;
}
