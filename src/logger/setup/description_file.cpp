/*
 * Looks up instrument records in the description file and extracts single command fields from
 * them. Each query loads the file through read() and keeps nothing but the path between calls, so
 * results are copies that do not follow later changes of the file. Searches by name run from the
 * record to the text: the record's name must occur inside the given text, and the first match in
 * file order wins. command() needs no file; it uses the kEntries table to cut one field out of a
 * record already loaded and packs it into a fixed-size result.
 */
#include "logger/setup/description_file.h"

#include "foundation/util/ansi.h"
#include "foundation/util/file_lookup.h"
#include "foundation/util/le_bytes.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace logger::setup {

namespace {

// The first byte behind the last field of kEntries: that text has its length at 336 and its
// characters at 337 to 339.
constexpr std::size_t kWorkingByte = 340;

enum class Kind : std::uint8_t { Text, Byte, Int, Char };
// A Text field has its length byte at offset and its characters behind it: offset 0 with capacity
// 10 covers bytes 0 to 10, and the next field starts at 11. A Char is a single byte without a
// length, and its capacity is not read.
struct Entry {
    std::uint16_t offset;
    Kind kind;
    std::uint8_t capacity;  // strings: the room up to the next field
};

// The position in the table is the command index, so entries must not be reordered. A missing
// entry would still compile: the array would end in a zero-filled one, which reads as a Text at
// offset 0 with no room.
constexpr std::array<Entry, kCommandCount> kEntries = {{
    {0, Kind::Text, 10},  {11, Kind::Byte, 0},  {12, Kind::Int, 0},    {16, Kind::Int, 0},
    {20, Kind::Int, 0},   {24, Kind::Byte, 0},  {25, Kind::Text, 3},   {29, Kind::Text, 5},
    {35, Kind::Char, 1},  {36, Kind::Text, 2},  {39, Kind::Text, 2},   {42, Kind::Text, 3},
    {46, Kind::Text, 5},  {52, Kind::Text, 7},  {60, Kind::Text, 10},  {71, Kind::Text, 10},
    {82, Kind::Text, 7},  {90, Kind::Text, 10}, {101, Kind::Text, 10}, {112, Kind::Text, 8},
    {121, Kind::Text, 8}, {130, Kind::Text, 3}, {134, Kind::Text, 3},  {138, Kind::Text, 3},
    {142, Kind::Text, 6}, {149, Kind::Text, 6}, {156, Kind::Text, 3},  {160, Kind::Text, 3},
    {164, Kind::Text, 6}, {171, Kind::Text, 6}, {178, Kind::Text, 3},  {182, Kind::Text, 3},
    {186, Kind::Text, 3}, {190, Kind::Text, 3}, {194, Kind::Text, 2},  {197, Kind::Text, 2},
    {200, Kind::Text, 2}, {203, Kind::Text, 1}, {205, Kind::Text, 3},  {209, Kind::Text, 3},
    {213, Kind::Text, 7}, {221, Kind::Text, 7}, {229, Kind::Text, 2},  {232, Kind::Text, 4},
    {237, Kind::Text, 4}, {242, Kind::Text, 5}, {248, Kind::Text, 5},  {254, Kind::Text, 2},
    {257, Kind::Text, 3}, {261, Kind::Text, 3}, {265, Kind::Byte, 0},  {266, Kind::Byte, 0},
    {267, Kind::Text, 2}, {270, Kind::Text, 2}, {273, Kind::Text, 3},  {277, Kind::Text, 3},
    {281, Kind::Text, 3}, {285, Kind::Text, 7}, {293, Kind::Text, 7},  {301, Kind::Text, 3},
    {305, Kind::Text, 2}, {308, Kind::Text, 3}, {312, Kind::Text, 3},  {316, Kind::Text, 7},
    {324, Kind::Text, 2}, {327, Kind::Text, 3}, {331, Kind::Text, 2},  {334, Kind::Text, 1},
    {336, Kind::Text, 3},
}};

// Compares the whole text, so "t0" matches but "T01" does not.
bool isT0(const QString& text) {
    return text.compare(QStringLiteral("T0"), Qt::CaseInsensitive) == 0;
}

// An empty name occurs in no text (as the program's substring search has always answered).
bool occursIn(const QByteArray& name, const QByteArray& text) {
    return !name.isEmpty() && text.contains(name);
}

// Needs the exact name, not just an occurrence. The pointer refers into the given vector and is
// valid only as long as that is.
const DeviceRecord* fallbackRecord(const std::vector<DeviceRecord>& records) {
    for (const DeviceRecord& r : records) {
        if (r.upperName() == "ROVORA")
            return &r;
    }
    return nullptr;
}

}  // namespace

QString DeviceRecord::name() const {
    return foundation::util::readShortString(std::span(bytes).first(11));
}

QByteArray DeviceRecord::upperName() const {
    // The length byte comes from the file, so it is limited to the 10 characters the field holds;
    // a value of 200 would otherwise read into the following fields.
    const int length = std::min<int>(bytes[0], 10);
    return foundation::util::upperAnsi(QByteArray(reinterpret_cast<const char*>(bytes.data() + 1), length));
}

std::int32_t DeviceRecord::typeNumber() const {
    return foundation::util::getLE<std::int32_t>(bytes, 20);
}

std::uint16_t DeviceRecord::firstChannel() const {
    return static_cast<std::uint16_t>(foundation::util::getLE<std::int32_t>(bytes, 12));
}

std::vector<DeviceRecord> DescriptionFile::read() const {
    const QFileInfo info(path_);
    QFile file(foundation::util::findFileNoCase(info.path(), info.fileName()));
    std::vector<DeviceRecord> records;
    if (!file.open(QIODevice::ReadOnly))
        return records;
    const QByteArray data = file.readAll();
    // Only whole records count. A file of 1300 bytes gives two, and the remaining 276 bytes are
    // ignored.
    for (qsizetype at = 0; at + qsizetype(kDeviceRecordSize) <= data.size(); at += kDeviceRecordSize) {
        DeviceRecord r;
        std::copy_n(data.constData() + at, kDeviceRecordSize, reinterpret_cast<char*>(r.bytes.data()));
        records.push_back(r);
    }
    return records;
}

std::int32_t DescriptionFile::FindGeraet(const QString& text, bool fallback) const {
    if (isT0(text))
        return -1;
    const QByteArray upper = foundation::util::upperAnsi(foundation::util::toAnsi(text));
    // Kept in a local variable because the fallback pointer below refers into it.
    const std::vector<DeviceRecord> records = read();
    for (const DeviceRecord& r : records) {
        // If one name is contained in another, file order decides: with AB stored before ABC, the
        // text "ABC1" gives the type of AB.
        if (occursIn(r.upperName(), upper))
            return r.typeNumber();
    }
    const DeviceRecord* rovora = fallback ? fallbackRecord(records) : nullptr;
    return rovora ? rovora->typeNumber() : -1;
}

bool DescriptionFile::QueryDevType(const QString& text) const {
    if (isT0(text))
        return true;
    const QByteArray upper = foundation::util::upperAnsi(foundation::util::toAnsi(text));
    for (const DeviceRecord& r : read()) {
        // The first match alone decides; a later matching record with another flag is not looked
        // at.
        if (occursIn(r.upperName(), upper))
            return r.flag() == 0;
    }
    return true;
}

std::optional<DeviceRecord> DescriptionFile::recordOfType(std::int32_t typeNumber) const {
    // The loop variable is a copy on purpose, since the working byte is cleared in it before it is
    // returned.
    for (DeviceRecord r : read()) {
        if (r.typeNumber() == typeNumber) {
            r.bytes[kWorkingByte] = 0;
            return r;
        }
    }
    return std::nullopt;
}

std::optional<DeviceRecord> DescriptionFile::LadeGeraetExplizit(const QString& name, bool fallback) const {
    // Unlike in FindGeraet, the text is not upper-cased: a record named ROVORA is found in "ROVORA
    // 5" but not in "rovora 5". "T0" gets no special treatment here either.
    const QByteArray given = foundation::util::toAnsi(name);
    const std::vector<DeviceRecord> records = read();
    for (const DeviceRecord& r : records) {
        if (occursIn(r.upperName(), given))
            return r;
    }
    const DeviceRecord* rovora = fallback ? fallbackRecord(records) : nullptr;
    return rovora ? std::optional<DeviceRecord>(*rovora) : std::nullopt;
}

// The rest of the result stays zero, so an index out of range gives a 1 followed by zeros. A Text
// field holding "ABC" gives 1, 3, then the three characters.
CommandResult DescriptionFile::command(const DeviceRecord& record, int index) {
    CommandResult result{};
    result[0] = 1;
    if (index < 0 || index >= kCommandCount)
        return result;
    const Entry e = kEntries[static_cast<std::size_t>(index)];
    const std::uint8_t* field = record.bytes.data() + e.offset;
    switch (e.kind) {
        case Kind::Byte:
            result[1] = field[0];
            break;
        case Kind::Int:
            // The four bytes are copied in the order in which the file stores them, without
            // conversion.
            std::copy_n(field, 4, result.begin() + 1);
            break;
        case Kind::Char:
            // The length 1 is added here, so a Char comes out in the same form as a Text of one
            // character.
            result[1] = 1;
            result[2] = field[0];
            break;
        case Kind::Text: {
            // A length byte above the field's room is clamped: the text never runs into the next field.
            const std::uint8_t length = std::min(field[0], e.capacity);
            result[1] = length;
            std::copy_n(field + 1, length, result.begin() + 2);
            break;
        }
    }
    return result;
}

}  // namespace logger::setup
