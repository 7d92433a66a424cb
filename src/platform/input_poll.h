// Non-blocking test for waiting input on a file descriptor.
#pragma once

// 1 when a read of fd would not block: bytes are waiting, the stream has
// ended or failed (so that reading it reports the end or the error), or fd is
// a regular file. 0 otherwise. Never blocks.
int input_waiting(int fd);

// 1 when fd refers to a terminal.
int is_terminal(int fd);
