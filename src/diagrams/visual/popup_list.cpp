/*
 * Keeps the entries in the order they were added. Time comes in only through the callers' now, so
 * nothing expires until takeExpired is called.
 */
#include "diagrams/visual/popup_list.h"

#include <algorithm>

namespace diagrams::visual {

// Does not look for an existing entry, so a handle added twice is listed twice.
void PopupList::add(std::int32_t diaHandle, std::int32_t now) {
    entries_.push_back({diaHandle, now + kPopupSeconds});
}

void PopupList::refresh(std::int32_t now) {
    for (auto& entry : entries_) {
        entry.expiry = now + kPopupSeconds;
    }
}

std::vector<std::int32_t> PopupList::takeExpired(std::int32_t now) {
    std::vector<std::int32_t> expired;
    // Runs backwards because erase shifts only the entries behind i, which are already checked.
    // The index is signed so that it can reach -1.
    for (auto i = static_cast<std::ptrdiff_t>(entries_.size()) - 1; i >= 0; --i) {
        if (entries_[static_cast<std::size_t>(i)].expiry <= now) {
            expired.push_back(entries_[static_cast<std::size_t>(i)].diaHandle);
            entries_.erase(entries_.begin() + i);
        }
    }
    return expired;
}

bool PopupList::remove(std::int32_t diaHandle) {
    return std::erase_if(entries_, [&](const Entry& e) { return e.diaHandle == diaHandle; }) > 0;
}

std::vector<std::int32_t> PopupList::takeAll() {
    std::vector<std::int32_t> all;
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        all.push_back(it->diaHandle);
    }
    entries_.clear();
    return all;
}

}  // namespace diagrams::visual
