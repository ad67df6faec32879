#pragma once
// The pop-up displays of status squares and when they expire: each closes 2 s (on the program's
// seconds scale) after the user's last input; any input moves every expiry on.

#include <cstdint>
#include <vector>

namespace diagrams::visual {

inline constexpr std::int32_t kPopupSeconds = 2;

class PopupList {
public:
    struct Entry {
        std::int32_t diaHandle = 0;
        std::int32_t expiry = 0;
    };

    void add(std::int32_t diaHandle, std::int32_t now);
    // User input: every entry expires kPopupSeconds after now.
    void refresh(std::int32_t now);
    // Removes and returns, last entry first, the handles whose expiry is reached.
    std::vector<std::int32_t> takeExpired(std::int32_t now);
    // Removes every entry of the handle (true when there was one).
    bool remove(std::int32_t diaHandle);
    // Removes and returns every handle, last entry first.
    std::vector<std::int32_t> takeAll();

    bool active() const { return !entries_.empty(); }
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

}  // namespace diagrams::visual
