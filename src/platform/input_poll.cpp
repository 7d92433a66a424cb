// Non-blocking test for waiting input, with poll(2) and a zero timeout.
#include "platform/input_poll.h"

#include <errno.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

int input_waiting(int fd) {
  struct stat info {};
  if (fstat(fd, &info) != 0) return 1;  // a read reports the fault
  if (S_ISREG(info.st_mode)) return 1;

  pollfd request{};
  request.fd = fd;
  request.events = POLLIN;
  for (;;) {
    const int ready = poll(&request, 1, 0);
    if (ready > 0) return (request.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) ? 1 : 0;
    if (ready == 0) return 0;
    if (errno != EINTR) return 1;  // a stream that cannot be polled counts as input
  }
}

int is_terminal(int fd) { return isatty(fd) ? 1 : 0; }
