/*
 * Translates between the code bytes of device images and their names, from constant tables. Where
 * codes run from 0 the code is the table index, and catalogueName does the bounds check, the
 * catalogue lookup and the cut to width; sparse codes sit in CodeName tables that are searched in
 * order. Reverse lookups compare upper-cased names and fall back to a fixed code. The order of
 * table entries therefore carries meaning and must not be changed for looks.
 */
#include "logger/images/vocabulary.h"

#include "foundation/text/lang.h"
#include "foundation/util/ansi.h"

#include <array>
#include <span>
#include <string_view>

namespace logger::images {
namespace {

using foundation::util::upperAnsi;

// Pairs a code with its name where the codes have gaps too wide for an index, such as 0, 98, 97,
// 96.
struct CodeName {
    std::uint8_t code;
    std::string_view name;
};

// Tables hold UTF-8 literals; the catalogue names are looked up as they stand.
QString text(std::string_view s) {
    // The length is passed along because a string_view need not end in a zero byte.
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A code past the table and a gap inside it both give an empty text, before the catalogue is
// asked. The cut comes after the lookup, so the width limits the translated text and not the
// table's key.
QString catalogueName(std::span<const std::string_view> table, std::uint8_t code, int width) {
    if (code >= table.size() || table[code].empty())
        return {};
    return foundation::text::GetText(0, text(table[code])).left(width);
}

constexpr std::array<std::string_view, 5> kModes = {"Aus", "Schlaf", "Normal", "NB", "NB"};
constexpr std::array<std::string_view, 10> kCommunication = {
    "RS232", "Modem", "GSM-Modem", "Funkmodem", "NB", "NB", "NB", "NB", "NB", "NB"};
// Runs in step with kBaudRates: the same index in both belongs together, and each pair multiplies
// to 115200, as 12 * 9600 does. A new rate needs an entry at the same place in both.
constexpr std::array<std::uint8_t, 7> kBaudDivisors = {48, 24, 12, 8, 6, 4, 2};
constexpr std::array<std::int32_t, 7> kBaudRates = {2400, 4800, 9600, 14400, 19200, 28800, 57600};
// The order sets the positions 1..4 and the list rows 0..3; code 98 is position 2 and row 1.
constexpr std::array<CodeName, 4> kFbz = {
    {{0, "FBZ-Brannor"}, {98, "FBZ-Tavira"}, {97, "FBZ-Physikalisch"}, {96, "FBZ-TLS"}}};

// Filled by a lambda run at compile time, so the codes not assigned here, such as 3, 4, 24 and 25,
// stay empty and read as unnamed. The names at 14 and 15 return at 26 and 27.
constexpr std::array<std::string_view, 100> kSensorKinds = [] {
    std::array<std::string_view, 100> t{};
    t[0] = "Strom";
    t[1] = "Spannung";
    t[2] = "Widerstand";
    t[5] = "PT 100";
    t[6] = "PT 1000";
    t[7] = "NTC";
    t[8] = "Thermoelement E";
    t[9] = "Thermoelement J";
    t[10] = "Thermoelement K";
    t[11] = "Thermoelement N";
    t[12] = "Frequenz (I)";
    t[13] = "Frequenz (U)";
    t[14] = "TFF Feuchte";
    t[15] = "TFF Temperatur";
    t[16] = "U-Sonic Speed";
    t[17] = "U-Sonic Dir";
    t[18] = "Kombi Wind Speed";
    t[19] = "Kombi Wind Dir";
    t[20] = "Impulse (I)";
    t[21] = "Impulse (U)";
    t[22] = "Thermoelement S";
    t[23] = "Thermoelement R";
    t[26] = "TFF Feuchte";
    t[27] = "TFF Temperatur";
    t[28] = "Blattnässe";
    t[29] = "Bodenfeuchte";
    t[30] = "Thermoelement T";
    return t;
}();

constexpr std::array<std::string_view, 3> kConnections = {"4Leitertechnik", "3Leitertechnik",
                                                          "2Leitertechnik"};
constexpr std::array<std::string_view, 2> kPolarity = {"bipolar", "unipolar"};
// A mode with the bit 16 still set lies outside this table and gives no name: 17 has to go through
// Ixon200Alarm first, which makes it 1, "Aktiv".
constexpr std::array<std::string_view, 4> kRelayModes = {"Aus", "Aktiv", "Zentralaktor",
                                                         "Aktiv+Zentralaktor"};
constexpr std::array<std::string_view, 3> kAnalogueOutputs = {"nicht aktiv", "0-20mA", "4-20"};
constexpr std::array<std::string_view, 3> kLoggingModes = {"Aus", "Online", "Offline"};
constexpr std::array<std::string_view, 2> kStorageKinds = {"Ringspeicher", "Start-Stop Speicher"};

// The codes jump from 1 to 16 and from 24 to 32, so this table is searched by code and not
// indexed.
constexpr std::array<CodeName, 15> kRanges = {{{0, "0-20mA"},
                                               {1, "4-20mA"},
                                               {16, "0-20mV"},
                                               {17, "0-40mV"},
                                               {18, "0-80mV"},
                                               {19, "0-100mV"},
                                               {20, "0-160mV"},
                                               {21, "0-320mV"},
                                               {22, "0-640mV"},
                                               {23, "0-1000mV"},
                                               {24, "0-100000mV"},
                                               {32, "0-200Ohm"},
                                               {33, "0-2000Ohm"},
                                               {34, "0-20000Ohm"},
                                               {35, "0-100000Ohm"}}};

}  // namespace

QString getIxonKennung(std::uint8_t typeCode) {
    switch (typeCode) {
        case 2:
            return QStringLiteral("Ixon 200i");
        case 3:
            return QStringLiteral("Ixon 300");
        case 4:
            return QStringLiteral("Ixon 300i");
        case 6:
            return QStringLiteral("Zentr.Akt.");
        case 7:
            return QStringLiteral("Gruppenaktor");
        case 10:
            return QStringLiteral("IXON 208");
        case 30:
            return QStringLiteral("Can-Display");
        default:
            return QStringLiteral("Ixon 200");
    }
}

QString getIxonModus(std::uint8_t code) {
    return catalogueName(kModes, code, 10);
}
QString getIxonKomkennung(std::uint8_t code) {
    return catalogueName(kCommunication, code, 15);
}

// Divisor 12 is found at index 2 and gives 9600.
std::int32_t getIxonRSBaud(std::uint8_t divisor) {
    for (std::size_t i = 0; i < kBaudDivisors.size(); ++i) {
        if (kBaudDivisors[i] == divisor)
            return kBaudRates[i];
    }
    return 57600;
}

QString getIxonRSBaudStr(std::uint8_t divisor) {
    return QString::number(getIxonRSBaud(divisor));
}

// Positions count from 1, so position 3 reads index 2, 9600. Position 0 has to be refused before
// the subtraction, as it would index before the table.
QString EnumIxonRSBaud(std::uint8_t position) {
    if (position < 1 || position > kBaudRates.size())
        return {};
    return QString::number(kBaudRates[position - 1]);
}

// Uses the same positions as EnumIxonRSBaud, so a position chosen by its shown rate leads to the
// matching divisor: 3 shows 9600 and gives 12.
std::uint8_t getIxonRSBaudTeiler(std::int32_t position) {
    if (position < 1 || position > static_cast<std::int32_t>(kBaudDivisors.size()))
        return 6;
    return kBaudDivisors[static_cast<std::size_t>(position - 1)];
}

// The position handed out counts from 1, which leaves 0 free to mean that the code is unknown; it
// is written in both cases.
bool FBZCodeGueltig(std::uint8_t code, std::uint8_t& position) {
    for (std::size_t i = 0; i < kFbz.size(); ++i) {
        if (kFbz[i].code == code) {
            position = static_cast<std::uint8_t>(i + 1);
            return true;
        }
    }
    position = 0;
    return false;
}

QString FBZGetString(std::uint8_t code) {
    std::uint8_t position = 0;
    // The table is read only when the code was found; with position 0 the index would be -1.
    return FBZCodeGueltig(code, position) ? text(kFbz[position - 1].name) : QString();
}

// Takes a row counted from 0, unlike the positions of FBZCodeGueltig. The fallback 0 is also the
// code of the first scheme, so a caller cannot tell a bad index from row 0.
std::uint8_t FBZGetCode(std::int32_t index) {
    if (index < 0 || index >= static_cast<std::int32_t>(kFbz.size()))
        return 0;
    return kFbz[static_cast<std::size_t>(index)].code;
}

// Appends in table order, so a row of this list can be handed to FBZGetCode as it is: row 1 is
// "FBZ-Tavira", code 98.
void FBZFillStrings(QStringList& list) {
    list.clear();
    for (const auto& entry : kFbz)
        list.append(text(entry.name));
}

QString getSensorTyp(std::uint8_t code) {
    return catalogueName(kSensorKinds, code, 25);
}

// Compares against the catalogue's texts, so the name must be in the language now shown. The
// wanted name is cut to 25 characters because getSensorTyp cuts its names likewise; without that a
// longer name could not match. Codes 26 and 27 never come back, as 14 and 15 bear the same names
// and are met first.
std::uint8_t getSensorArt(const QString& name) {
    const QString wanted = upperAnsi(name.left(25));
    for (std::size_t code = 0; code < kSensorKinds.size(); ++code) {
        if (upperAnsi(getSensorTyp(static_cast<std::uint8_t>(code))) == wanted) {
            return static_cast<std::uint8_t>(code);
        }
    }
    return 0;
}

QString getAnschlussart(std::uint8_t code) {
    return catalogueName(kConnections, code, 20);
}
QString getPolaritaet(std::uint8_t code) {
    return catalogueName(kPolarity, code, 10);
}
QString GetRelaisModusNamen(std::uint8_t code) {
    return catalogueName(kRelayModes, code, 20);
}
QString GetAnalogausgangNamen(std::uint8_t code) {
    return catalogueName(kAnalogueOutputs, code, 15);
}
QString getLoggingModusNamen(std::uint8_t code) {
    return catalogueName(kLoggingModes, code, 10);
}
QString GetSpeicherArtNamen(std::uint8_t code) {
    return catalogueName(kStorageKinds, code, 20);
}

QString getWertebereichnamen(std::uint8_t code) {
    for (const auto& entry : kRanges) {
        if (entry.code == code)
            return text(entry.name);
    }
    return {};
}

// The whole name has to match apart from case. The result 0 is also the code of "0-20mA", so it
// does not prove that the name was known.
std::uint8_t getwerteBereichNums(const QString& name) {
    const QString wanted = upperAnsi(name);
    for (const auto& entry : kRanges) {
        if (upperAnsi(text(entry.name)) == wanted)
            return entry.code;
    }
    return 0;
}

}  // namespace logger::images
