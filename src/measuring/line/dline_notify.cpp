// The data line's notification lists, and the news of stored samples that sample_notices.h brings
// to the main thread.
#include "measuring/line/dline.h"

#include <algorithm>
#include <utility>

namespace measuring::line {

namespace {

// Keeps the line's handler lists, each addressed by an integer key, and passes state changes and
// stored samples on to whoever registered. The add methods move the handler into its list under
// one shared policy for a key that is already there. The alert and run-status calls read the
// line's state when they fire, so a setter must write its field first. News of stored samples
// takes another path: noteStored widens one index range and calls the hook for the first index
// only, until takeStoredRange empties the range again.
constexpr auto kIgnore = OnExistingKey::Ignore;

}  // namespace

// --- notification lists ---

void TDLine::addAlertMessageNotify(std::int32_t key, StateEvent handler) {
    AlertMessageNotify.add(key, std::move(handler), kIgnore);
}
void TDLine::delAlertMessageNotify(std::int32_t key) {
    AlertMessageNotify.remove(key);
}
void TDLine::addRunStatusNotify(std::int32_t key, StateEvent handler) {
    RunStatusNotify.add(key, std::move(handler), kIgnore);
}
void TDLine::delRunStatusNotify(std::int32_t key) {
    RunStatusNotify.remove(key);
}
void TDLine::addUpdateNotify(std::int32_t key, CodeEvent handler) {
    UpdateNotify.add(key, std::move(handler), kIgnore);
}
void TDLine::delUpdateNotify(std::int32_t key) {
    UpdateNotify.remove(key);
}
void TDLine::addDestroyNotify(std::int32_t key, LineEvent handler) {
    DestroyNotify.add(key, std::move(handler), kIgnore);
}
void TDLine::delDestroyNotify(std::int32_t key) {
    DestroyNotify.remove(key);
}
void TDLine::AddGwInjured(std::int32_t key, CodeEvent handler) {
    GwInjuredNotify.add(key, std::move(handler), kIgnore);
}
void TDLine::delGwInjured(std::int32_t key) {
    GwInjuredNotify.remove(key);
}
void TDLine::SetConfChanged(std::int32_t key, LineEvent handler) {
    ConfChangedNotify.add(key, std::move(handler), kIgnore);
}
void TDLine::DeleteConfChanged(std::int32_t key) {
    ConfChangedNotify.remove(key);
}
void TDLine::SetRelaisEvent(std::int32_t key, RelaisEvent handler) {
    RelaisEvents.add(key, std::move(handler), kIgnore);
}
void TDLine::delRelaisEvent(std::int32_t key) {
    RelaisEvents.remove(key);
}

void TDLine::FireAllAlertEvents() {
    AlertMessageNotify.callBackward(*this, alarm_.Faat);
}
void TDLine::FireAllRunStatusEvents() {
    RunStatusNotify.callBackward(*this, display_.RunState);
}
void TDLine::FireAllUpdateEvents(int code) {
    UpdateNotify.callForward(*this, code);
}
void TDLine::FireAllDestroyEvents() {
    DestroyNotify.callBackward(*this);
}
void TDLine::FireAllGwInjuredEvents(int code) {
    GwInjuredNotify.callBackward(*this, code);
}
void TDLine::Configupdate() {
    ConfChangedNotify.callBackward(*this);
}
void TDLine::FireAllSingleRelais(std::uint8_t on) {
    RelaisEvents.callBackward(*this, identity_.LineHandle, on);
}

void TDLine::DoTheUpdate() {
    if (display_.UpdatePending != 0) {
        // The flag is cleared before the handlers run, so a handler that marks the line again
        // keeps its mark for the next call.
        display_.UpdatePending = 0;
        FireAllUpdateEvents(1);
    }
}

void TDLine::DoFireAllUpdateEvents() {
    const LineServices& s = services();
    if (s.isJobInstance && s.isJobInstance()) {
        return;
    }
    FireAllUpdateEvents(1);
}

void TDLine::MessageToDia() {
    FireAllUpdateEvents(0);
}

void TDLine::SetRunState(std::uint8_t state) {
    // Notifies even when the state is unchanged, unlike setFaat, which stays silent for a repeated
    // value.
    display_.RunState = state;
    FireAllRunStatusEvents();
}

void TDLine::setFaat(std::uint8_t state) {
    if (alarm_.Faat == state) {
        return;
    }
    alarm_.Faat = state;
    FireAllAlertEvents();
}

// --- news of stored samples ---

void TDLine::noteStored(std::int32_t index) {
    if (!storedHook_.stored) {
        return;
    }
    StoredRange& r = storedRange_;
    // Index 0 marks the empty range, so indexes must start at 1. Indexes 5, 3 and 9 in a row call
    // the hook once, at 5, and leave the range 3 to 9.
    if (r.empty()) {
        r = {index, index};
        storedHook_.stored();
    } else {
        r.first = std::min(r.first, index);
        r.last = std::max(r.last, index);
    }
}

void TDLine::setStoredHook(StoredHook hook) {
    StoredHook replaced;
    {
        std::lock_guard guard(Lock());
        replaced = std::exchange(storedHook_, std::move(hook));
        storedRange_ = {};
    }
    // Runs after the guard above is gone, and replaced lives outside the guarded block, so the old
    // hook is neither called nor destroyed under that guard.
    if (replaced.gone) {
        replaced.gone();
    }
}

StoredRange TDLine::takeStoredRange() {
    std::lock_guard guard(Lock());
    return std::exchange(storedRange_, {});
}

}  // namespace measuring::line
