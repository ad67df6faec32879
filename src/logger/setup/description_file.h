#pragma once
// The device description file "VRG7IXON.DAT": one 512-byte record per ROVORA instrument type, with its
// name, type number, flags and the texts of the commands that program it. The program only reads it;
// it is looked up (case-insensitively) and read again on every call, and a missing or unreadable file
// is no error (nothing is found).

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace logger::setup {

inline constexpr std::size_t kDeviceRecordSize = 512;
inline constexpr std::size_t kCommandResultSize = 257;
inline constexpr int kCommandCount = 69;

struct DeviceRecord {
    std::array<std::uint8_t, kDeviceRecordSize> bytes{};

    QString name() const;  // String[10] at 0, the record's key
    QByteArray upperName() const;
    std::int32_t typeNumber() const;  // int32 at 20
    std::uint8_t flag() const { return bytes[24]; }
    std::uint16_t firstChannel() const;  // low 16 bits of the int32 at 12
};

using CommandResult = std::array<std::uint8_t, kCommandResultSize>;

class DescriptionFile {
public:
    // The file's path as the program names it (folder and "VRG7IXON.DAT").
    explicit DescriptionFile(QString path) : path_(std::move(path)) {}
    const QString& path() const { return path_; }

    // Type number of the first record whose upper-cased name occurs in the upper-cased text; with
    // fallback the "ROVORA" record; -1 otherwise, and for "T0" without reading.
    std::int32_t FindGeraet(const QString& text, bool fallback) const;
    // True for "T0", a missing file or no match; otherwise whether the matching record's flag is 0.
    bool QueryDevType(const QString& text) const;
    // The first record with the type number, its working byte cleared.
    std::optional<DeviceRecord> recordOfType(std::int32_t typeNumber) const;
    // The first record whose upper-cased name occurs in name as given; with fallback the "ROVORA" one.
    std::optional<DeviceRecord> LadeGeraetExplizit(const QString& name, bool fallback) const;

    // Command entry index of a record (0 to 68): byte 0 is 1, the entry follows from byte 1.
    static CommandResult command(const DeviceRecord& record, int index);

private:
    std::vector<DeviceRecord> read() const;

    QString path_;
};

}  // namespace logger::setup
