#pragma once
// The lines a diagram window shows (`FLineList`) with the window's registrations: a listener of the
// program's sample notices (new samples as index ranges, one notice per batch; services().notices)
// and entries in each line's notification lists (update, destroy, configuration changed). The window never
// owns a line; a line that is destroyed leaves the list through its destroy notification.
//
// Registrations are made under a key of this list's own (nextObserverKey), never under the window's
// diagram handle: windows take over stored handles, so two windows may carry the same handle, and
// a shared key would make the line ignore the second registration and let the first window's
// removal take away the second's.
//
// Main thread only.

#include "diagrams/services.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace diagrams {

class DiaLineRefs {
public:
    struct Handlers {
        // `LineWertAdded`: samples first..last of the line were stored.
        std::function<void(TDLine&, std::int32_t first, std::int32_t last)> added;
        std::function<void(TDLine&, int code)> update;  // `LineUpdate`
        std::function<void(TDLine&)> destroyed;         // `LineDestroy`; default: remove
        std::function<void(TDLine&)> confChanged;       // `DoConfChanged`
    };

    explicit DiaLineRefs(Handlers handlers = {});
    // Takes every registration away.
    ~DiaLineRefs();
    DiaLineRefs(const DiaLineRefs&) = delete;
    DiaLineRefs& operator=(const DiaLineRefs&) = delete;

    void setHandlers(Handlers handlers) { handlers_ = std::move(handlers); }
    std::int32_t key() const { return key_; }

    // Refuses a nil line and one whose handle is listed already; otherwise appends and registers.
    bool add(TDLine* line);
    // Unregisters and removes a listed line; its former position, -1 when it was not listed.
    int remove(TDLine* line);
    // Removes every line from the last to the first.
    void clear();
    // Takes this list's registrations away from a line that is not (or no longer) listed.
    void unregister(TDLine& line) const;

    // The position of the listed line with the same handle, -1 when none.
    int indexOf(const TDLine* line) const;
    const std::vector<TDLine*>& lines() const { return lines_; }
    int count() const { return static_cast<int>(lines_.size()); }
    bool empty() const { return lines_.empty(); }

private:
    void registerWith(TDLine& line);

    Handlers handlers_;
    const std::int32_t key_;
    std::vector<TDLine*> lines_;
    // The sample-notice listener of each registered line (unregister takes it away).
    mutable std::map<const TDLine*, std::uint64_t> listeners_;
};

}  // namespace diagrams

namespace diagrams {

// `DoneAddALine` of the base: when the header still equals the kind's standard header, the texts of
// the lines (device and channel) joined by " | ", each only once, at most 255 characters; nullopt
// when the header stays as it is.
std::optional<QString> headerFromLineTexts(const QString& header, const QString& standardHeader,
                                           const std::vector<QString>& lineTexts);

}  // namespace diagrams
