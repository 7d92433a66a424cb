// Command input from file descriptors, with open(2), read(2), poll(2) and
// fstat(2).
#include "platform/input_stream.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Blocks until fd is readable; for a descriptor left in non-blocking mode.
void wait_until_readable(int fd) {
  pollfd request{};
  request.fd = fd;
  request.events = POLLIN;
  poll(&request, 1, -1);
}

}  // namespace

int open_input_stream(const char* path) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat info {};
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    close(fd);
    return -1;
  }
  return fd;
}

long read_input_stream(int fd, char* buffer, size_t size) {
  for (;;) {
    const ssize_t got = read(fd, buffer, size);
    if (got >= 0) return static_cast<long>(got);
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      wait_until_readable(fd);
      continue;
    }
    return -1;
  }
}

void close_input_stream(int fd) {
  if (fd >= 0) close(fd);
}

bool file_identity(int fd, FileIdentity* identity) {
  struct stat info {};
  if (fstat(fd, &info) != 0) return false;
  identity->device = static_cast<uint64_t>(info.st_dev);
  identity->inode = static_cast<uint64_t>(info.st_ino);
  return true;
}
