/*
 * Keeps a diagram's list of measuring lines and passes their notifications on to the handlers.
 * Adding a line registers for new samples, updates, destruction and configuration changes;
 * removing it or clearing the list withdraws all of these. The lines are only referenced and never
 * deleted here. Separately, headerFromLineTexts builds a diagram header from the texts of its
 * lines.
 */
#include "diagrams/line_refs.h"

#include "measuring/line/dline.h"
#include "measuring/line/sample_notices.h"

namespace diagrams {

DiaLineRefs::DiaLineRefs(Handlers handlers) : handlers_(std::move(handlers)), key_(nextObserverKey()) {}

// The registered callbacks capture this, so they must be withdrawn before the object goes.
DiaLineRefs::~DiaLineRefs() {
    clear();
}

int DiaLineRefs::indexOf(const TDLine* line) const {
    if (!line)
        return -1;
    // Lines are matched by handle, so add refuses a second object with the same handle. remove
    // compares pointers instead.
    const std::int32_t handle = line->identity().LineHandle;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i] && lines_[i]->identity().LineHandle == handle)
            return static_cast<int>(i);
    }
    return -1;
}

bool DiaLineRefs::add(TDLine* line) {
    if (!line || indexOf(line) >= 0)
        return false;
    lines_.push_back(line);
    registerWith(*line);
    return true;
}

void DiaLineRefs::registerWith(TDLine& line) {
    // Without the notices service the line is still added and gets the other three registrations,
    // but its new samples are not reported.
    if (measuring::line::SampleNotices* notices = services().notices) {
        listeners_[&line] = notices->listen(line, [this](TDLine& l, std::int32_t first, std::int32_t last) {
            if (handlers_.added)
                handlers_.added(l, first, last);
        });
    }
    line.addUpdateNotify(key_, [this](TDLine& l, int code) {
        if (handlers_.update)
            handlers_.update(l, code);
    });
    line.addDestroyNotify(key_, [this](TDLine& l) {
        // A destroyed handler replaces the automatic removal, so it has to call remove itself or
        // the list keeps a dangling pointer.
        if (handlers_.destroyed)
            handlers_.destroyed(l);
        else
            remove(&l);
    });
    line.SetConfChanged(key_, [this](TDLine& l) {
        if (handlers_.confChanged)
            handlers_.confChanged(l);
    });
}

void DiaLineRefs::unregister(TDLine& line) const {
    const auto listener = listeners_.find(&line);
    if (listener != listeners_.end()) {
        if (measuring::line::SampleNotices* notices = services().notices)
            notices->unlisten(listener->second);
        listeners_.erase(listener);
    }
    line.delUpdateNotify(key_);
    line.delDestroyNotify(key_);
    line.DeleteConfChanged(key_);
}

int DiaLineRefs::remove(TDLine* line) {
    if (!line)
        return -1;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i] == line) {
            unregister(*line);
            lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
            // This is the line's former index; the lines behind it have each moved down by one.
            return static_cast<int>(i);
        }
    }
    return -1;
}

void DiaLineRefs::clear() {
    while (!lines_.empty()) {
        TDLine* line = lines_.back();
        lines_.pop_back();
        if (line)
            unregister(*line);
    }
}

}  // namespace diagrams

namespace diagrams {

std::optional<QString> headerFromLineTexts(const QString& header, const QString& standardHeader,
                                           const std::vector<QString>& lineTexts) {
    // Only a header still equal to the standard text is replaced; nullopt tells the caller to keep
    // the present one.
    if (header != standardHeader)
        return std::nullopt;
    QString built;
    for (const QString& text : lineTexts) {
        // The search covers the whole text built so far, so order matters: "Temp 1" is skipped
        // after "Temp 10", while the reverse order keeps both.
        if (text.isEmpty() || built.contains(text))
            continue;
        if (!built.isEmpty())
            built += QStringLiteral(" | ");
        built += text;
    }
    // The cut comes after joining, so the last text may end in the middle.
    built.truncate(255);
    if (built.isEmpty())
        return std::nullopt;
    return built;
}

}  // namespace diagrams
