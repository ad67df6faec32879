#pragma once
// The walk over the slots a library declares for the parts above it (its services, its hook structs),
// for the program's start-up check of its wiring.
//
// Each such struct lists its own members right below their declarations, in a member template
//
//     template <class Walk> void listSlots(Walk& walk) const {
//         walk.need("textLog", textLog);          // the running program fills it
//         walk.optional("engine", engine);        // may stay empty
//         walk.part("formulas", formulas);        // a struct of slots, listed by its own listSlots
//         walk.plain(options);                    // a setting, no slot
//     }
//
// so adding a slot and listing it happen in one place. The walk also notices a member that was
// declared and not listed: the listed members must cover the struct up to its padding (a slot is a
// function or a pointer, so an unlisted one leaves a gap as wide as the struct's alignment).
//
// Main thread; the walk only reads the structs.

#include <QString>
#include <QStringList>

#include <cstddef>
#include <utility>
#include <vector>

namespace foundation::app {

struct WalkedSlot {
    QString name;  // as the code reaches it, e.g. "events::services().actuators"
    bool filled = false;
    bool required = true;
};

class SlotWalk {
public:
    // Walks the struct reached as name (e.g. "events::services()").
    template <class Struct>
    void walk(const QString& name, const Struct& hooks) {
        frames_.push_back(
            Frame{name, reinterpret_cast<const char*>(&hooks), sizeof(Struct), alignof(Struct), {}});
        hooks.listSlots(*this);
        closeFrame();
    }
    // A slot that is not a member of a struct (a registered opener, a program object).
    void single(const QString& name, bool filled) { slots_.push_back(WalkedSlot{name, filled, true}); }

    // Called by the structs' listSlots.
    template <class Slot>
    void need(const char* member, const Slot& slot) {
        cover(&slot, sizeof(Slot));
        slots_.push_back(WalkedSlot{memberName(member), static_cast<bool>(slot), true});
    }
    template <class Slot>
    void optional(const char* member, const Slot& slot) {
        cover(&slot, sizeof(Slot));
        slots_.push_back(WalkedSlot{memberName(member), static_cast<bool>(slot), false});
    }
    template <class Struct>
    void part(const char* member, const Struct& hooks) {
        cover(&hooks, sizeof(Struct));
        walk(memberName(member), hooks);
    }
    template <class Value>
    void plain(const Value& value) {
        cover(&value, sizeof(Value));
    }

    const std::vector<WalkedSlot>& walked() const { return slots_; }
    // Required slots that are empty, by name.
    QStringList emptyRequired() const;
    // One line per stretch of a struct that no listed member covers ("<struct>: <n> bytes at <offset>").
    const QStringList& unlisted() const { return unlisted_; }

private:
    struct Frame {
        QString name;
        const char* base;
        std::size_t size;
        std::size_t alignment;
        std::vector<std::pair<std::size_t, std::size_t>> covered;  // offset, size
    };

    QString memberName(const char* member) const;
    void cover(const void* member, std::size_t size);
    void closeFrame();

    std::vector<Frame> frames_;
    std::vector<WalkedSlot> slots_;
    QStringList unlisted_;
};

}  // namespace foundation::app
