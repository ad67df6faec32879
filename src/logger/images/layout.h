#pragma once
// Where each field sits in the EEPROM image of each device kind. One table per kind; the image classes
// read and write every field through these tables, so a field that a kind lacks (width 0) answers its
// neutral value and is never written.

#include <array>
#include <cstddef>
#include <cstdint>

namespace logger::images {

enum class ImageKind : std::uint8_t { Ixon200 = 0, Ixon208 = 1, CanDisplay = 2, GroupActuator = 3 };

struct FieldSpec {
    std::uint16_t offset = 0;
    std::uint8_t width = 0;  // 0: the kind has no such field
    constexpr bool present() const { return width != 0; }
};

// Fields of the device part, at most one of each per image.
enum class Field : std::uint8_t {
    kennung,
    IxonMasterKennung,
    IxonTyp,
    LfdNr,
    MonatJahr,
    Projektnummer,
    Stueckliste,
    Schaltplan,
    hw_version,
    sw_version,
    E2Version,
    modus,
    Kommunikation,
    InitString,
    endstring,
    Pin,
    intervalltime,
    BaudCan,
    BaudRS,
    TransferBlockLen,
    adFilter,
    Telefon_1,
    Telefon_2,
    IRSCode,
    Geraetebeschreibung,
    ZentralAktor,
    AktorKanal,
    AnzeigeDauerMS,
    AktKanaele,
    Helligkeit,
    Alarmton,
    AnzeigeMax,
    AnzeigeMin,
    Alarmpause,
    MesswertLuecken,
    AkustikAlarm,
    ZATimeOut,
    ZAQuiet,
    ucAlarmgruppe,
    ucAlarmVerhalten,
    ucHeartBeatMon,
    Count
};
inline constexpr std::size_t kFieldCount = static_cast<std::size_t>(Field::Count);

// A run of equal elements: element n (first..first+count-1) starts at base + stride * n.
struct IndexedRange {
    std::int16_t base = 0;
    std::uint16_t stride = 0;
    std::uint8_t first = 1;
    std::uint8_t count = 0;
    constexpr bool contains(int n) const { return n >= first && n < first + count; }
    constexpr std::size_t offsetOf(int n) const { return static_cast<std::size_t>(base + stride * n); }
};

// Fields of one CAN display slot, offsets from the slot's start.
enum class SlotField : std::uint8_t {
    CanKennung,
    IxonTyp,
    Kanal,
    Einheit,
    Kommastelle,
    dst_Min,
    DST_Max,
    Beschriftung,
    Alarmmodus,
    AlarmMax,
    AlarmMin,
    AlarmHysteres,
    Speicherrate,
    Alarm_Speicherintervalle,
    Speichermodus,
    AnzeigeModus,
    MesswertPointer,
    AlarmDarstellung,
    VorAlarmMin,
    VorAlarmMax,
    AlarmGruppe,
    VorAlarmGruppe,
    Alarmauswertung,
    Count
};
inline constexpr std::size_t kSlotFieldCount = static_cast<std::size_t>(SlotField::Count);

struct ImageLayout {
    ImageKind kind;
    std::uint16_t size;
    std::uint8_t newLayoutFirmware;  // NewEEProm from this firmware version on; 0: never
    std::array<FieldSpec, kFieldCount> fields;
    IndexedRange descriptions;     // 40-byte texts, n = 0 the device, 1.. the channels
    IndexedRange channels;         // channel records, n = 1..
    IndexedRange groupOutputs;     // alarm group of alarm output n (bytes)
    IndexedRange toneFrequencies;  // alarm tone frequency n (words)
    IndexedRange displaySlots;     // CAN display slots, n = 1..4
};

const ImageLayout& ixon200Layout();
const ImageLayout& ixon208Layout();
const ImageLayout& canDisplayLayout();
const ImageLayout& groupActuatorLayout();
const ImageLayout& layoutOf(ImageKind kind);
const std::array<FieldSpec, kSlotFieldCount>& slotLayout();

// Fields of a logger channel record, offsets from the record's start.
enum class ChannelField : std::uint8_t {
    SensorArt,
    Sensorart_Benutzer,
    Extern_VGL,
    Anschluss,
    UniPolar,
    Wertebereich,
    BereichMin,
    BereichMax,
    Einheit,
    EinheitLang,
    Kommastelle,
    Darstellungsgroesse_min,
    Darstellungsgroesse_max,
    Offset,
    Ansprechzeit,
    C12,
    C76,
    RelModus,
    AlarmAusgang,
    AlarmKanal,
    AlarmMax,
    AlarmMin,
    AlarmHysterese,
    Alarmzeitpunkt,
    AnzeigeModus,
    BereichAusgang,
    DarstellungsbereichMin,
    DarstellungsbereichMax,
    LoggingModus,
    AbtastRate,
    SpeicherRate,
    SpeicherModus,
    Speicherart,
    StartJahr,
    StartMonat,
    StartTag,
    StartStunde,
    StartMinute,
    Startsekunde,
    Fuehlerbruchstrom,
    Alarm_SpeicherIntervalle,
    VorAlarmMin,
    VorAlarmMax,
    AlarmGroup,
    VorAlarmGroup,
    Count
};
inline constexpr std::size_t kChannelFieldCount = static_cast<std::size_t>(ChannelField::Count);

struct ChannelLayout {
    std::uint8_t size;
    ChannelField alarmFlags;  // byte whose bit 0 is the alarm and bit 4 the pre-alarm
    std::array<FieldSpec, kChannelFieldCount> fields;
};

const ChannelLayout& ixon200ChannelLayout();
const ChannelLayout& ixon208ChannelLayout();

}  // namespace logger::images
