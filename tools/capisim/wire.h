#pragma once
// The local-socket link between libcapisim.so (in the program's process) and the simulator process
// capisimd. One request, one answer, each a frame: a 32-bit little-endian length and that many bytes.
// Request: operation byte, then 32-bit fields (and for put, the message). Answer: 32-bit result,
// then for register the application id, for get the message.

#include "sim_bytes.h"

#include <string>

namespace capisim::wire {

enum Op : std::uint8_t { Register = 1, Release = 2, Put = 3, Get = 4, Wait = 5 };

bool writeFrame(int fd, const Bytes& frame);
bool readFrame(int fd, Bytes& frame);
// A connected socket to path, or -1.
int connectTo(const std::string& path);

}  // namespace capisim::wire
