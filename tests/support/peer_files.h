#pragma once
// The files a simulated peer is started with (its fixture, network, fault script) and those it writes
// once it runs (its process id, its port, its ready mark).

#include <string>
#include <string_view>

namespace rig {

// Writes bytes to path; throws std::runtime_error when it cannot.
void writeFile(const std::string& path, std::string_view bytes);
// The contents, without surrounding white space, of a file the peer writes once it runs; throws
// std::runtime_error naming the peer when the file has not come within the rig's start limit.
std::string awaitFile(const std::string& path, const std::string& peer);

}  // namespace rig
