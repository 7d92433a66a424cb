// An open file that closes itself.
#pragma once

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
