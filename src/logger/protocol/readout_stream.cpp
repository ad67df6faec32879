/*
 * Collects read-out blocks in one program-wide byte stream, and keeps a delay in seconds beside
 * it. Blocks are stored only between creating and destroying the stream; one lock guards it, while
 * the delay is atomic.
 */
#include "logger/protocol/readout_stream.h"

#include "logger/logger_settings.h"

#include <atomic>
#include <mutex>
#include <optional>

namespace logger::protocol {

namespace {
std::mutex& streamLock() {
    static std::mutex lock;
    return lock;
}
std::optional<QByteArray>& stream() {
    static std::optional<QByteArray> s;
    return s;
}
}  // namespace

bool createMemStream() {
    std::lock_guard l(streamLock());
    // An existing stream keeps its content; only destroying it first gives an empty one.
    if (!stream())
        stream().emplace();
    return true;
}

bool DestroyMemStream() {
    std::lock_guard l(streamLock());
    stream().reset();
    return true;
}

bool hasMemStream() {
    std::lock_guard l(streamLock());
    return stream().has_value();
}

QByteArray getMemStream() {
    std::lock_guard l(streamLock());
    // An empty result can also mean an empty stream; hasMemStream tells the two apart.
    return stream() ? *stream() : QByteArray();
}

void WriteSPInStream(std::span<const std::uint8_t> block) {
    // Keeps the unsigned size() - 2 below from wrapping around.
    if (block.size() < 2)
        return;
    std::lock_guard l(streamLock());
    if (stream())
        stream()->append(reinterpret_cast<const char*>(block.data()), qsizetype(block.size() - 2));
}

namespace {
std::atomic<int>& delaySeconds() {
    static std::atomic<int> seconds{10};
    return seconds;
}
}  // namespace

int SpLeseDelay() {
    return delaySeconds().load();
}

void setSpLeseDelay(int seconds) {
    delaySeconds() = seconds;
}

void LoadSpLeseDelay() {
    setSpLeseDelay(readReadoutDelaySeconds());
}

}  // namespace logger::protocol
