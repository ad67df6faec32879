/*
 * Checks how an event record maps its fixed byte layout to typed fields, in both directions. The
 * main test takes one hand-written case per kind: fixture() lays the bytes over a zeroed record,
 * the fields are read from it and compared, and the same values are written into a blank record
 * that has to match byte for byte. The remaining tests cover rules on top of the layout: where
 * each kind keeps its acknowledgment, how texts are held to their capacity, and when the pre-alarm
 * byte counts.
 */
#include "events/store/event_record.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <variant>
#include <vector>

using namespace events;

namespace {

// Bytes placed at an offset, written out by hand from the record layout.
struct Poke {
    std::size_t offset;
    std::vector<std::uint8_t> bytes;
};

// A String[N] as stored: length byte, then the Windows-1252 characters.
std::vector<std::uint8_t> str(std::initializer_list<std::uint8_t> chars) {
    std::vector<std::uint8_t> out;
    out.reserve(chars.size() + 1);
    // The length is a single byte, so at most 255 characters can be described: {'T', '1'} becomes
    // 2, 'T', '1'.
    out.push_back(static_cast<std::uint8_t>(chars.size()));
    for (std::uint8_t c : chars)
        out.push_back(c);
    return out;
}

// Bytes that no poke covers stay zero, which is what a blank record must hold there too when the
// two are compared. The copy does not check bounds, so each poke has to end inside the record;
// where two overlap, the later one wins.
EventRecord::Bytes fixture(const std::vector<Poke>& pokes) {
    EventRecord::Bytes b{};
    for (const auto& p : pokes) {
        std::copy(p.bytes.begin(), p.bytes.end(), b.begin() + static_cast<std::ptrdiff_t>(p.offset));
    }
    return b;
}

using Expected =
    std::variant<std::pair<Field<std::int32_t>, std::int32_t>, std::pair<Field<std::uint8_t>, std::uint8_t>,
                 std::pair<Field<double>, double>, std::pair<TextField, QString>>;

struct KindCase {
    const char* name;
    std::vector<Poke> pokes;       // the record as stored
    std::vector<Expected> fields;  // what the record means
};

// The common part shared by the cases: handle 7, time 123456789, channel "IX05M01", short text "T1",
// description "Kühlraum", validity tag, the kind byte.
std::vector<Poke> common(std::uint8_t kind, std::vector<Poke> more) {
    // Integers are stored with the lowest byte first: 123456789 is 0x075BCD15, written as 15 CD 5B
    // 07. These offsets mean the same for each kind, while the ones from 608 on depend on the kind
    // byte at 607.
    std::vector<Poke> p = {
        {0, {0x07, 0x00, 0x00, 0x00}},
        {4, {0x15, 0xCD, 0x5B, 0x07}},
        {8, str({'I', 'X', '0', '5', 'M', '0', '1'})},
        {29, str({'T', '1'})},
        {40, str({'K', 0xFC, 'h', 'l', 'r', 'a', 'u', 'm'})},
        {357, {0x31, 0x38, 0x6D, 0x87}},
        {607, {kind}},
    };
    p.insert(p.end(), more.begin(), more.end());
    return p;
}

// Has to name a field for each entry in common(), with the same value, or the round trip fails for
// all seven kinds.
std::vector<Expected> commonFields(std::uint8_t kind, std::vector<Expected> more) {
    std::vector<Expected> f = {
        std::pair{field::Handle, 7},
        std::pair{field::Time, 123456789},
        std::pair{field::Channel, QStringLiteral("IX05M01")},
        std::pair{field::ShortText, QStringLiteral("T1")},
        std::pair{field::Description, QStringLiteral("Kühlraum")},
        std::pair{field::Validity, kValidityTag},
        std::pair{field::Kind, kind},
    };
    f.insert(f.end(), more.begin(), more.end());
    return f;
}

// kNoTime in stored byte order. A missing time is thus a non-zero value, and zeroed bytes in a
// time field do not mean that the time is missing.
const std::vector<std::uint8_t> kNoTimeBytes = {0x00, 0x3A, 0x19, 0x80};

// One case for each kind from 1 to 7. Offset 608 shows why the kind matters: there begins the
// measured value, the action code, the failure time, the plug-in start, the user name or the
// change user. Doubles are IEEE 754 with the lowest byte first, so 00 00 00 00 00 80 35 40 reads
// 0x4035800000000000, which is 16 times 1.34375 = 21.5.
std::vector<KindCase> kindCases() {
    return {
        {"sensor break read out",
         common(1, {{347, kNoTimeBytes}, {352, {0x39, 0x21, 0x88, 0x81}}, {356, {3}}, {633, kNoTimeBytes}}),
         commonFields(
             1, {std::pair{field::EndTime, kNoTime}, std::pair{field::ReadoutMark, kReadoutMarkTag},
                 std::pair{field::SampleKind, std::uint8_t{3}}, std::pair{field::AlarmAckTime, kNoTime}})},
        {"acknowledged pre-alarm",
         common(2, {{91, str({'z', 'u', ' ', 'w', 'a', 'r', 'm'})},
                    {347, {0xA0, 0xD9, 0x5B, 0x07}},
                    {351, {1}},
                    {361, {1}},
                    {608, {0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x35, 0x40}},
                    {616, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x32, 0x40}},
                    {624, {0x76, 0x3B, 0x77, 0x30, 0xD1, 0x42, 0xEE, 0x7F}},
                    {632, {1}},
                    {633, {0x00, 0xCA, 0x5B, 0x07}},
                    {637, str({'M', 0xFC, 'l', 'l', 'e', 'r'})}}),
         commonFields(
             2, {std::pair{field::UserText, QStringLiteral("zu warm")}, std::pair{field::EndTime, 123460000},
                 std::pair{field::CarriedOver, std::uint8_t{1}}, std::pair{field::PreAlarm, std::uint8_t{1}},
                 std::pair{field::Value, 21.5}, std::pair{field::LowerLimit, 18.0},
                 std::pair{field::UpperLimit, kNoLimit}, std::pair{field::Decimals, std::uint8_t{1}},
                 std::pair{field::AlarmAckTime, 123456000},
                 std::pair{field::AlarmAckUser, QStringLiteral("Müller")}})},
        {"user action", common(3, {{608, {7}}, {609, str({'A', 'd', 'm', 'i', 'n'})}}),
         commonFields(3, {std::pair{field::Action, std::uint8_t{7}},
                          std::pair{field::ActionUser, QStringLiteral("Admin")}})},
        {"system failure",
         common(4, {{347, kNoTimeBytes},
                    {608, {0x90, 0xB2, 0x5B, 0x07}},
                    {612, {0x15, 0xCD, 0x5B, 0x07}},
                    {616, kNoTimeBytes},
                    {620, str({'-'})}}),
         commonFields(4, {std::pair{field::EndTime, kNoTime}, std::pair{field::FailureTime, 123450000},
                          std::pair{field::RestartTime, 123456789}, std::pair{field::FailureAckTime, kNoTime},
                          std::pair{field::FailureAckUser, QStringLiteral("-")}})},
        {"plug-in run",
         common(5, {{608, {0x00, 0x00, 0x00, 0x00, 0x10, 0xF9, 0xE5, 0x40}},
                    {616, str({'S', 'M', 'S', ' ', '(', 'O', 'K', ')'})},
                    {872, {1}}}),
         commonFields(5, {std::pair{field::PlugInStart, 45000.5},
                          std::pair{field::PlugInText, QStringLiteral("SMS (OK)")},
                          std::pair{field::PlugInStatus, std::uint8_t{kPlugInSucceeded}}})},
        {"user logon",
         common(6, {{91, str({'-'})},
                    {608, str({'A', 'n', 'n', 'a'})},
                    {864, {0x15, 0xCD, 0x5B, 0x07}},
                    {868, {2}},
                    {869, {3}}}),
         commonFields(6, {std::pair{field::UserText, QStringLiteral("-")},
                          std::pair{field::UserName, QStringLiteral("Anna")},
                          std::pair{field::UserTime, 123456789}, std::pair{field::UserLevel, std::uint8_t{2}},
                          std::pair{field::UserAction, std::uint8_t{3}}})},
        {"configuration change",
         common(7, {{608, str({'A', 'd', 'm', 'i', 'n'})},
                    {639, str({'K', 'a', 'n', 'a', 'l', ' ', '3'})},
                    // The last byte of the record belongs to no field of kind 7.
                    {892, {0}}}),
         commonFields(7, {std::pair{field::ChangeUser, QStringLiteral("Admin")},
                          std::pair{field::ChangeText, QStringLiteral("Kanal 3")}})},
    };
}

}  // namespace

TEST(EventRecord, EachKindDecodesFromHandWrittenBytesAndReencodesByteForByte) {
    for (const auto& c : kindCases()) {
        SCOPED_TRACE(c.name);
        const EventRecord::Bytes stored = fixture(c.pokes);
        const EventRecord decoded(stored);
        EventRecord encoded;
        for (const auto& f : c.fields) {
            std::visit(
                [&](const auto& fv) {
                    const auto& [where, value] = fv;
                    // Texts go through text() and setText(), numbers through get() and set(). The
                    // choice is made at compile time because the visitor is instantiated once for
                    // each field type.
                    if constexpr (std::is_same_v<std::decay_t<decltype(where)>, TextField>) {
                        EXPECT_EQ(decoded.text(where), value) << "offset " << where.offset;
                        encoded.setText(where, value);
                    } else {
                        EXPECT_EQ(decoded.get(where), value) << "offset " << where.offset;
                        encoded.set(where, value);
                    }
                },
                f);
        }
        // Catches a poked byte that no listed field explains, and a setter that writes beyond its
        // field or to a wrong offset, which reading the values alone would miss.
        EXPECT_EQ(encoded.bytes(), stored);
    }
}

TEST(EventRecord, AcknowledgmentLivesWhereTheKindPutsIt) {
    struct Case {
        std::uint8_t kind;
        bool unacknowledgedWhenNoTime;
    };
    for (const Case c : {Case{1, true}, Case{2, true}, Case{3, false}, Case{4, true}, Case{5, false},
                         Case{6, false}, Case{7, false}}) {
        SCOPED_TRACE(int(c.kind));
        EventRecord r;
        r.set(field::Kind, c.kind);
        // kNoTime as acknowledgment time means still open. Kinds 3, 5, 6 and 7 have no such time
        // and so don't count as unacknowledged.
        r.setAcknowledgment(kNoTime, QString());
        EXPECT_EQ(r.isUnacknowledged(), c.unacknowledgedWhenNoTime);
        r.setAcknowledgment(1000, QStringLiteral("Eva"));
        EXPECT_FALSE(r.isUnacknowledged());
        const bool alarm = c.kind == 1 || c.kind == 2;
        if (alarm) {
            EXPECT_EQ(r.get(field::AlarmAckTime), 1000);
            EXPECT_EQ(r.text(field::AlarmAckUser), QStringLiteral("Eva"));
        }
        if (c.kind == 4) {
            EXPECT_EQ(r.get(field::FailureAckTime), 1000);
            EXPECT_EQ(r.text(field::FailureAckUser), QStringLiteral("Eva"));
        }
        if (!r.hasAcknowledgment()) {
            // Kinds without acknowledgment get nothing written.
            EventRecord blank;
            blank.set(field::Kind, c.kind);
            // A stray write would damage other data: offset 616, the acknowledgment time of a
            // system failure, holds the length byte of PlugInText in kind 5.
            EXPECT_EQ(r.bytes(), blank.bytes());
        }
    }
}

TEST(EventRecord, OverLongLengthByteIsClampedAndDoesNotSpillIntoTheNextField) {
    // The channel has its length byte at 8 and room for 20 characters at 9 to 28. A length of 200
    // taken as it stands would run on into the short text at 29.
    std::vector<Poke> pokes = {{8, {200}}, {29, str({'T', '1'})}};
    for (std::uint8_t i = 0; i < 20; ++i)
        pokes.push_back({9u + i, {'A'}});
    const EventRecord r(fixture(pokes));
    EXPECT_EQ(r.channel(), QString(20, QLatin1Char('A')));
    EXPECT_EQ(r.text(field::ShortText), QStringLiteral("T1"));
    // Writing cuts to the capacity.
    EventRecord w;
    w.setText(field::ShortText, QStringLiteral("0123456789ABC"));
    // Thirteen characters are cut to ten, filling offsets 30 to 39. Offset 40 is the length byte
    // of the description and must stay 0.
    EXPECT_EQ(w.bytes()[29], 10);
    EXPECT_EQ(w.bytes()[40], 0);
}

TEST(EventRecord, PreAlarmIsBelievedOnlyWithTheValidityTag) {
    EventRecord r;
    r.set(field::Kind, std::uint8_t{kLimitViolation});
    r.set(field::PreAlarm, std::uint8_t{1});
    // The byte is set, but without the tag it does not count. The tag is looked at when asking, so
    // it may be written after the byte.
    EXPECT_FALSE(r.isPreAlarm());
    r.set(field::Validity, kValidityTag);
    EXPECT_TRUE(r.isPreAlarm());
}
