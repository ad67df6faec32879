/*
 * Writes a peer's input files and polls for the small files a started peer writes back; a failure
 * of either comes out as std::runtime_error, so callers have no result to test.
 */
#include "support/peer_files.h"
#include "support/child_process.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace rig {

void writeFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Tested after close(), because buffered bytes may be written only there and can still fail,
    // as on a full disk.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::string awaitFile(const std::string& path, const std::string& peer) {
    const auto end = std::chrono::steady_clock::now() + kHelperStartLimit;
    while (std::chrono::steady_clock::now() < end) {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::ostringstream contents;
            contents << in.rdbuf();
            std::string text = contents.str();
            const auto first = text.find_first_not_of(" \t\r\n");
            const auto last = text.find_last_not_of(" \t\r\n");
            // Both positions are inclusive, hence the + 1: "5020" and a line end give first 0 and
            // last 3, so 4 characters.
            return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    throw std::runtime_error("the " + peer + " did not start (" + path + ")");
}

}  // namespace rig
