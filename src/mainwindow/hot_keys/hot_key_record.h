#pragma once
// The key bindings of the hot-key procedures as they lie in memory and in "HotKeys.hks": the value
// of a key combination and the 778-byte procedure record, with the file's two versions.
//
// A value holds the key code (Windows numbering: F1 to F12 are 112 to 123) in its low byte and the
// modifiers as bits; 0 means no key.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace mainwindow {

namespace hot_key_value {
inline constexpr std::uint32_t kShift = 0x2000;
inline constexpr std::uint32_t kCtrl = 0x4000;
inline constexpr std::uint32_t kAlt = 0x8000;
inline constexpr std::uint32_t kWin = 0x10000;
inline constexpr std::uint32_t kKeyMask = 0xFF;
inline constexpr std::uint32_t kModifierMask = kShift | kCtrl | kAlt | kWin;
// The system's own modifier flags.
inline constexpr std::uint32_t kSystemAlt = 1;
inline constexpr std::uint32_t kSystemCtrl = 2;
inline constexpr std::uint32_t kSystemShift = 4;
inline constexpr std::uint32_t kSystemWin = 8;
}  // namespace hot_key_value

// `GetHotKey`: the value of system modifier flags and a key code.
std::uint32_t GetHotKey(std::uint32_t systemModifiers, std::uint32_t keyCode);
// `SeparateHotKey`: the system modifier flags and the key code of a value.
struct SeparatedHotKey {
    std::uint32_t systemModifiers = 0;
    std::uint32_t keyCode = 0;
};
SeparatedHotKey SeparateHotKey(std::uint32_t value);

// The state of a record's key.
enum class HotKeyState : std::uint8_t {
    NoKey = 0,
    NotRegistered = 1,  // bound while hot keys are inactive
    Registered = 2,
    Refused = 3,  // the system refused the combination
};

struct HotKeyRecord {
    static constexpr std::size_t kSize = 778;
    static constexpr std::size_t kVersion1Size = 265;

    QString name;  // shown in the configuration dialog
    std::int32_t procedureId = 0;
    std::uint8_t state = 0;  // a HotKeyState; other values of a file are kept as they are
    std::uint32_t key = 0;
    QString catalogueName;  // translates the name after a language change
    std::uint8_t hidden = 0;  // records with another value than 0 are not listed
};

// The contents of "HotKeys.hks".
struct HotKeyFile {
    int version = 2;
    bool active = false;
    std::vector<HotKeyRecord> records;
};

// The file's bytes (always version 2).
QByteArray hotKeyFileBytes(bool active, const std::vector<HotKeyRecord>& records);
// Reads version 2 or version 1; nothing for another header, or when the count promises more records
// than the bytes hold (a cut or damaged file is not read in part).
std::optional<HotKeyFile> readHotKeyFile(const QByteArray& bytes);

}  // namespace mainwindow
