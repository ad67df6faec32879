/*
 * Builds the offset tables of the four device images, the CAN display slot and the two channel
 * records, and hands them out by reference. Each table starts empty or from a shared beginning, is
 * filled by chained set calls and is then copied into a constant layout. A key that is not set
 * keeps width 0 and so counts as absent. Device fields have absolute offsets, while slot and
 * channel fields count from the start of their record, which an IndexedRange locates. Ranges,
 * record sizes and image size are separate numbers that must be changed together.
 */
#include "logger/images/layout.h"

namespace logger::images {
namespace {

// Builder indexed by the numeric value of an enum key. The enum order therefore decides only the
// place in the array, not the place in the image, and a new key needs no change to tables that
// lack it.
template <typename Key, std::size_t N>
struct Table {
    std::array<FieldSpec, N> fields{};
    // Setting the same key twice keeps the later entry, and nothing checks for overlapping fields.
    // Because the tables are constexpr, a key beyond N stops the build instead of writing out of
    // bounds.
    constexpr Table& set(Key key, std::uint16_t offset, std::uint8_t width) {
        fields[static_cast<std::size_t>(key)] = FieldSpec{offset, width};
        return *this;
    }
};
using DeviceTable = Table<Field, kFieldCount>;

// The head (identity, versions) is the same in every kind.
constexpr DeviceTable commonHead() {
    // Covers bytes 0 to 14 without a gap. The fields particular to a kind begin at 15, so a longer
    // head would collide with every table below.
    DeviceTable t;
    t.set(Field::kennung, 0, 2)
        .set(Field::IxonMasterKennung, 2, 1)
        .set(Field::IxonTyp, 3, 1)
        .set(Field::LfdNr, 4, 2)
        .set(Field::MonatJahr, 6, 2)
        .set(Field::Projektnummer, 8, 2)
        .set(Field::Stueckliste, 10, 1)
        .set(Field::Schaltplan, 11, 1)
        .set(Field::hw_version, 12, 1)
        .set(Field::sw_version, 13, 1)
        .set(Field::E2Version, 14, 1);
    return t;
}

// The device part ends with IRSCode at 366, the channel records follow from 367 and the texts from
// 601. Offsets without an entry, such as 83, 84 and 86, belong to no named field.
constexpr ImageLayout kIxon200 = [] {
    DeviceTable t = commonHead();
    t.set(Field::modus, 15, 1)
        .set(Field::Kommunikation, 16, 1)
        .set(Field::InitString, 17, 32)
        .set(Field::endstring, 49, 32)
        .set(Field::Pin, 81, 2)
        .set(Field::intervalltime, 85, 1)
        .set(Field::BaudCan, 87, 1)
        .set(Field::BaudRS, 88, 1)
        .set(Field::TransferBlockLen, 89, 2)
        .set(Field::adFilter, 91, 2)
        .set(Field::Telefon_1, 93, 16)
        .set(Field::Telefon_2, 109, 16)
        .set(Field::IRSCode, 366, 1)
        .set(Field::Geraetebeschreibung, 601, 40);
    // The channel base lies one stride before the first record because n starts at 1: 250 + 117 =
    // 367 for channel 1 and 484 for channel 2, which ends at 601. The texts count from n = 0, so
    // the three of them fill 601 to 720 and end exactly at the size 721.
    return ImageLayout{ImageKind::Ixon200, 721, 61, t.fields, {601, 40, 0, 3}, {250, 117, 1, 2}, {}, {}, {}};
}();

constexpr ImageLayout kIxon208 = [] {
    DeviceTable t = commonHead();
    // The three actuator and display fields take four bytes after modus, which moves Kommunikation
    // from 16 in kIxon200 to 20 here. Later fields do not keep that distance, so an offset can't
    // be carried over from the other table by adding a constant.
    t.set(Field::modus, 15, 1)
        .set(Field::ZentralAktor, 16, 1)
        .set(Field::AktorKanal, 17, 1)
        .set(Field::AnzeigeDauerMS, 18, 2)
        .set(Field::Kommunikation, 20, 1)
        .set(Field::InitString, 21, 32)
        .set(Field::endstring, 53, 32)
        .set(Field::Pin, 85, 2)
        .set(Field::intervalltime, 87, 1)
        .set(Field::BaudCan, 88, 1)
        .set(Field::BaudRS, 89, 1)
        .set(Field::TransferBlockLen, 90, 2)
        .set(Field::adFilter, 92, 2)
        .set(Field::Telefon_1, 94, 16)
        .set(Field::Telefon_2, 110, 16)
        .set(Field::Geraetebeschreibung, 816, 40);
    // Channel 1 starts at 96 + 80 = 176 and channel 8 at 736, ending at 816 where the nine texts
    // begin; 816 + 9 * 40 gives the size 1176. The group bytes of outputs 1 to 4 lie at 126 to
    // 129, directly behind Telefon_2.
    return ImageLayout{ImageKind::Ixon208, 1176,           31, t.fields, {816, 40, 0, 9},
                       {96, 80, 1, 8},     {125, 1, 1, 4}, {}, {}};
}();

constexpr ImageLayout kCanDisplay = [] {
    DeviceTable t = commonHead();
    t.set(Field::BaudCan, 15, 1)
        .set(Field::BaudRS, 16, 1)
        .set(Field::Geraetebeschreibung, 19, 40)
        .set(Field::AktKanaele, 59, 1)
        .set(Field::Helligkeit, 60, 1)
        .set(Field::Alarmton, 61, 1)
        .set(Field::AnzeigeMax, 62, 1)
        .set(Field::AnzeigeMin, 63, 1)
        .set(Field::Alarmpause, 64, 1)
        .set(Field::MesswertLuecken, 75, 1)
        .set(Field::AkustikAlarm, 76, 1);
    // The tone words run from 63 + 2 = 65 to 73 and end just before MesswertLuecken at 75. The
    // slot base is negative because slot 1 starts at 99, less than one stride into the image; slot
    // 4 starts at 399 and ends at the size 499. The empty descriptions range contains no n, so the
    // device text is described by its Field entry alone.
    return ImageLayout{ImageKind::CanDisplay, 499, 13, t.fields, {}, {}, {}, {63, 2, 1, 5}, {-1, 100, 1, 4}};
}();

constexpr ImageLayout kGroupActuator = [] {
    DeviceTable t = commonHead();
    t.set(Field::modus, 15, 1)
        .set(Field::BaudCan, 16, 1)
        .set(Field::BaudRS, 17, 1)
        .set(Field::ZATimeOut, 18, 4)
        .set(Field::ZAQuiet, 22, 4)
        .set(Field::ucAlarmgruppe, 26, 1)
        .set(Field::ucAlarmVerhalten, 27, 1)
        .set(Field::ucHeartBeatMon, 28, 1)
        .set(Field::Geraetebeschreibung, 39, 40);
    // All five ranges are empty, so contains answers false for every n. The text at 39 with its 40
    // bytes closes the image at 79.
    return ImageLayout{ImageKind::GroupActuator, 79, 0, t.fields, {}, {}, {}, {}, {}};
}();

// The named fields end at byte 67, although the slots are 100 bytes apart. Einheit has three bytes
// here, unlike in either channel record.
constexpr std::array<FieldSpec, kSlotFieldCount> kSlot = [] {
    Table<SlotField, kSlotFieldCount> t;
    t.set(SlotField::CanKennung, 0, 2)
        .set(SlotField::IxonTyp, 2, 1)
        .set(SlotField::Kanal, 3, 1)
        .set(SlotField::Einheit, 4, 3)
        .set(SlotField::Kommastelle, 14, 1)
        .set(SlotField::dst_Min, 15, 4)
        .set(SlotField::DST_Max, 19, 4)
        .set(SlotField::Beschriftung, 23, 20)
        .set(SlotField::Alarmmodus, 43, 1)
        .set(SlotField::AlarmMax, 44, 2)
        .set(SlotField::AlarmMin, 46, 2)
        .set(SlotField::AlarmHysteres, 48, 2)
        .set(SlotField::Speicherrate, 50, 4)
        .set(SlotField::Alarm_Speicherintervalle, 54, 1)
        .set(SlotField::Speichermodus, 55, 1)
        .set(SlotField::AnzeigeModus, 56, 1)
        .set(SlotField::MesswertPointer, 57, 1)
        .set(SlotField::AlarmDarstellung, 58, 1)
        .set(SlotField::VorAlarmMin, 61, 2)
        .set(SlotField::VorAlarmMax, 63, 2)
        .set(SlotField::AlarmGruppe, 65, 1)
        .set(SlotField::VorAlarmGruppe, 66, 1)
        .set(SlotField::Alarmauswertung, 67, 1);
    return t.fields;
}();

using ChannelTable = Table<ChannelField, kChannelFieldCount>;

// The sensor set-up at the start is alike in both records; the rest shifts.
constexpr ChannelTable channelStart() {
    // Fills bytes 0 to 13; both channel tables go on at 14 with their unit field.
    ChannelTable t;
    t.set(ChannelField::SensorArt, 0, 1)
        .set(ChannelField::Sensorart_Benutzer, 1, 1)
        .set(ChannelField::Extern_VGL, 2, 1)
        .set(ChannelField::Anschluss, 3, 1)
        .set(ChannelField::UniPolar, 4, 1)
        .set(ChannelField::Wertebereich, 5, 1)
        .set(ChannelField::BereichMin, 6, 4)
        .set(ChannelField::BereichMax, 10, 4);
    return t;
}

constexpr ChannelLayout kIxon200Channel = [] {
    ChannelTable t = channelStart();
    // The unit is the two-byte Einheit. EinheitLang, AlarmAusgang, AlarmKanal and AnzeigeModus
    // stay at width 0, as this record has no such fields.
    t.set(ChannelField::Einheit, 14, 2)
        .set(ChannelField::Kommastelle, 16, 1)
        .set(ChannelField::Darstellungsgroesse_min, 17, 4)
        .set(ChannelField::Darstellungsgroesse_max, 21, 4)
        .set(ChannelField::Offset, 25, 4)
        .set(ChannelField::Ansprechzeit, 29, 2)
        .set(ChannelField::C12, 31, 2)
        .set(ChannelField::C76, 33, 2)
        .set(ChannelField::RelModus, 35, 1)
        .set(ChannelField::AlarmMax, 36, 2)
        .set(ChannelField::AlarmMin, 38, 2)
        .set(ChannelField::AlarmHysterese, 40, 2)
        .set(ChannelField::Alarmzeitpunkt, 42, 1)
        .set(ChannelField::BereichAusgang, 43, 1)
        .set(ChannelField::DarstellungsbereichMin, 44, 4)
        .set(ChannelField::DarstellungsbereichMax, 48, 4)
        .set(ChannelField::LoggingModus, 52, 1)
        .set(ChannelField::AbtastRate, 53, 2)
        .set(ChannelField::SpeicherRate, 55, 4)
        .set(ChannelField::SpeicherModus, 59, 1)
        .set(ChannelField::Speicherart, 60, 1)
        .set(ChannelField::StartJahr, 61, 1)
        .set(ChannelField::StartMonat, 62, 1)
        .set(ChannelField::StartTag, 63, 1)
        .set(ChannelField::StartStunde, 64, 1)
        .set(ChannelField::StartMinute, 65, 1)
        .set(ChannelField::Startsekunde, 66, 1)
        .set(ChannelField::Fuehlerbruchstrom, 67, 4)
        .set(ChannelField::Alarm_SpeicherIntervalle, 71, 1)
        .set(ChannelField::VorAlarmMin, 72, 2)
        .set(ChannelField::VorAlarmMax, 74, 2)
        .set(ChannelField::AlarmGroup, 76, 1)
        .set(ChannelField::VorAlarmGroup, 77, 1);
    // The size must equal the channel stride in kIxon200. The last named field ends at byte 77,
    // and the rest of the 117 bytes has no entry.
    return ChannelLayout{117, ChannelField::RelModus, t.fields};
}();

constexpr ChannelLayout kIxon208Channel = [] {
    ChannelTable t = channelStart();
    // EinheitLang takes six bytes instead of two, so Kommastelle to C76 sit four bytes later than
    // in kIxon200Channel. AlarmKanal then adds one more, which puts AlarmMax at 41 instead of 36.
    t.set(ChannelField::EinheitLang, 14, 6)
        .set(ChannelField::Kommastelle, 20, 1)
        .set(ChannelField::Darstellungsgroesse_min, 21, 4)
        .set(ChannelField::Darstellungsgroesse_max, 25, 4)
        .set(ChannelField::Offset, 29, 4)
        .set(ChannelField::Ansprechzeit, 33, 2)
        .set(ChannelField::C12, 35, 2)
        .set(ChannelField::C76, 37, 2)
        .set(ChannelField::AlarmAusgang, 39, 1)
        .set(ChannelField::AlarmKanal, 40, 1)
        .set(ChannelField::AlarmMax, 41, 2)
        .set(ChannelField::AlarmMin, 43, 2)
        .set(ChannelField::AlarmHysterese, 45, 2)
        .set(ChannelField::Alarmzeitpunkt, 47, 1)
        .set(ChannelField::AnzeigeModus, 48, 1)
        .set(ChannelField::LoggingModus, 49, 1)
        .set(ChannelField::AbtastRate, 50, 2)
        .set(ChannelField::SpeicherRate, 52, 4)
        .set(ChannelField::SpeicherModus, 56, 1)
        .set(ChannelField::Speicherart, 57, 1)
        .set(ChannelField::StartJahr, 58, 1)
        .set(ChannelField::StartMonat, 59, 1)
        .set(ChannelField::StartTag, 60, 1)
        .set(ChannelField::StartStunde, 61, 1)
        .set(ChannelField::StartMinute, 62, 1)
        .set(ChannelField::Startsekunde, 63, 1)
        .set(ChannelField::Alarm_SpeicherIntervalle, 64, 1)
        .set(ChannelField::VorAlarmMin, 65, 2)
        .set(ChannelField::VorAlarmMax, 67, 2)
        .set(ChannelField::AlarmGroup, 69, 1)
        .set(ChannelField::VorAlarmGroup, 70, 1);
    // The size must equal the channel stride in kIxon208. The alarm flags are in AlarmAusgang
    // because this record has no RelModus.
    return ChannelLayout{80, ChannelField::AlarmAusgang, t.fields};
}();

}  // namespace

// This and the other getters return constants that live as long as the program, so a caller may
// keep the reference.
const ImageLayout& ixon200Layout() {
    return kIxon200;
}
const ImageLayout& ixon208Layout() {
    return kIxon208;
}
const ImageLayout& canDisplayLayout() {
    return kCanDisplay;
}
const ImageLayout& groupActuatorLayout() {
    return kGroupActuator;
}

const ImageLayout& layoutOf(ImageKind kind) {
    // Without a default label, compilers can warn when a new ImageKind has no case. A value
    // outside the enum ends at the Ixon200 layout, like Ixon200 itself.
    switch (kind) {
        case ImageKind::Ixon208:
            return kIxon208;
        case ImageKind::CanDisplay:
            return kCanDisplay;
        case ImageKind::GroupActuator:
            return kGroupActuator;
        case ImageKind::Ixon200:
            break;
    }
    return kIxon200;
}

const std::array<FieldSpec, kSlotFieldCount>& slotLayout() {
    return kSlot;
}
const ChannelLayout& ixon200ChannelLayout() {
    return kIxon200Channel;
}
const ChannelLayout& ixon208ChannelLayout() {
    return kIxon208Channel;
}

}  // namespace logger::images
