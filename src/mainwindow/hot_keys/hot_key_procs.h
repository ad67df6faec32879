#pragma once
// The main window's hot-key procedures: the commands a system-wide key combination can start (show
// or print the event log, print events, show or print the value list, show the unacknowledged
// alarms). The table knows each procedure's id, its catalogue entry and the text the configuration
// window shows for it; the key bound to it and the grabbing of keys belong to the hot-key registry.
//
// A pressed key brings the main window to the front and then runs the procedure of its id. A
// procedure whose owner is not in the program is not registered: its id does nothing.
//
// Main thread only.

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace mainwindow {

// The procedure ids.
namespace hot_key {
inline constexpr std::int32_t kShowEventLog = 1;
inline constexpr std::int32_t kPrintEventLists = 2;
inline constexpr std::int32_t kPrintSelectedEvent = 3;
inline constexpr std::int32_t kPrintAllEvents = 4;
inline constexpr std::int32_t kShowValueList = 5;
inline constexpr std::int32_t kPrintValueList = 6;
inline constexpr std::int32_t kShowUnacknowledged = 7;
}  // namespace hot_key

// One procedure as the configuration window lists it.
struct HotKeyProc {
    std::int32_t id = 0;
    int catalogueId = 0;
    QString catalogueName;  // empty: the display text stays as registered
    QString displayText;
};

// The catalogue entries of the procedures in their order of registration (1850 to 1856 as
// procedures 1, 2, 3, 4, 7, 5, 6).
struct HotKeyCatalogueEntry {
    std::int32_t id;
    int catalogueId;
    const char* catalogueName;
};
const std::vector<HotKeyCatalogueEntry>& hotKeyCatalogue();

class THotKeyProcs {
public:
    using Procedure = std::function<void()>;
    // The text of a catalogue entry in the current language.
    using TextLookup = std::function<QString(int id, const QString& name)>;

    // bringToFront: brings the program's window to the foreground before a procedure runs.
    explicit THotKeyProcs(std::function<void()> bringToFront = {});

    // Registers a procedure under its catalogue entry's text (or replaces the one of the same id);
    // an empty procedure is not registered. Ids outside the catalogue are refused.
    bool registerHotKeyProc(std::int32_t id, Procedure procedure, const TextLookup& text);
    bool isRegistered(std::int32_t id) const;

    // `HotKeyPressed`: the window to the front, then the procedure of id; nothing at all for an id
    // without procedure (the registry only reports keys bound to a registered procedure).
    void HotKeyPressed(std::int32_t id);

    // `EnumHotKeyProcs`: the handler gets every registered procedure in the order of registration.
    void EnumHotKeyProcs(const std::function<void(const HotKeyProc&)>& handler) const;

    // After a language change: every procedure with a catalogue name takes that name's text, unless
    // the text is empty or the catalogue's "No StrRes found".
    void LanguageChanged(const TextLookup& text);

private:
    struct Entry {
        HotKeyProc proc;
        Procedure run;
    };
    std::function<void()> bringToFront_;
    std::vector<Entry> entries_;
};

}  // namespace mainwindow
