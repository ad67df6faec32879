/*
 * Reads and writes the settings of one measuring channel directly in the memory image of the
 * device that owns it. A channel must first be given its owner and then a record offset through
 * SetKanalKonf; until both are there, the field getters answer neutral values and the setters do
 * nothing. Numeric fields go through the templates get and set, which look up the field's place in
 * the virtual layout() table, so the eight-channel class reuses all accessors by overriding that
 * one method. The pre-alarm and group getters also depend on the owner's layout.
 */
#include "logger/images/channel.h"

#include "logger/images/field_access.h"
#include "logger/images/ixon200.h"

namespace logger::images {

using detail::readField;
using detail::writeField;

namespace {
// Both bits sit in the same flag byte: 0x11 means alarm and pre-alarm are active, 0x10 pre-alarm
// alone.
constexpr std::uint8_t kAlarmBit = 0x01;
constexpr std::uint8_t kPreAlarmBit = 0x10;
}  // namespace

// Without an owner the answer is 0, which is also the code of the two-channel logger, so 0 does
// not prove that an owner is set.
int tKanalBaseClass::getMIxonTyp() const {
    return owner_ ? owner_->getMIxonTyp() : 0;
}
// A channel without an owner counts as old layout, which also switches off its pre-alarm and group
// getters.
bool tKanalBaseClass::GetNewEEprom() const {
    return owner_ && owner_->NewEEProm();
}
// A missing owner counts as a running pump, so a channel on its own is not held back by pump
// control.
bool tKanalBaseClass::pumpIsOn() const {
    return owner_ == nullptr || owner_->GetPumpeIstAn();
}

// Common path of the numeric getters. The neutral value covers a missing owner or record and is
// also handed to readField as its fallback.
template <typename T>
T tIxon200Kanal::get(ChannelField f, T neutral) const {
    // The record offset is an optional, so this tests whether a record was bound; offset 0 is a
    // valid binding.
    if (!owner_ || !record_)
        return neutral;
    // owner_ stays a pointer to a non-const image even in a const method, so the cast is needed to
    // pick the const overload of getEEPromData for a pure read.
    const auto bytes = static_cast<const TIxon200*>(owner_)->getEEPromData();
    return readField<T>(bytes, layout().fields[static_cast<std::size_t>(f)], *record_, neutral);
}

// Writes go straight into the owner's image, so other readers of that image see them at once. An
// unbound channel drops the value without reporting it.
template <typename T>
void tIxon200Kanal::set(ChannelField f, T value) {
    if (!owner_ || !record_)
        return;
    writeField<T>(owner_->getEEPromData(), layout().fields[static_cast<std::size_t>(f)], *record_, value);
}

// The offset is stored unchecked; getKanalKonf tests it against the buffer when it is used.
// Calling this again moves the channel to another record and leaves the bytes of both alone.
void tIxon200Kanal::SetKanalKonf(std::size_t recordOffset) {
    record_ = recordOffset;
}

// The span is writable although the method is const, and it points into the owner's buffer. Fetch
// it anew after the buffer is replaced rather than keeping it.
std::span<std::uint8_t> tIxon200Kanal::getKanalKonf() const {
    if (!owner_ || !record_)
        return {};
    const auto bytes = owner_->getEEPromData();
    // The whole record must lie inside the buffer: with a 117-byte record at offset 1000, the
    // image needs at least 1117 bytes, otherwise the answer is empty.
    if (!detail::fits(bytes, *record_, layout().size))
        return {};
    return bytes.subspan(*record_, layout().size);
}

// --- alarm flags and the fields of the new layout ---------------------------------------------------

bool tIxon200Kanal::IstAlarmAktiv() const {
    // The layout names the field that holds the flags, as the two record kinds need not keep them
    // in the same one. The neutral 0 makes an unbound channel report no alarm.
    return (get<std::uint8_t>(layout().alarmFlags, 0) & kAlarmBit) != 0;
}

// The layout is tested first: in the old layout bit 0x10 is ignored, whatever the flag byte holds.
bool tIxon200Kanal::IstVorAlarmAktiv() const {
    return GetNewEEprom() && (get<std::uint8_t>(layout().alarmFlags, 0) & kPreAlarmBit) != 0;
}

// Needs the new layout and the pre-alarm bit. A limit that is stored but switched off reads as
// kRawNotSet; use GetCVorAlarmMax to see the stored word.
std::uint16_t tIxon200Kanal::GetVorAlarmMax() const {
    return IstVorAlarmAktiv() ? get<std::uint16_t>(ChannelField::VorAlarmMax, kRawNotSet) : kRawNotSet;
}
std::uint16_t tIxon200Kanal::GetVorAlarmMin() const {
    return IstVorAlarmAktiv() ? get<std::uint16_t>(ChannelField::VorAlarmMin, kRawNotSet) : kRawNotSet;
}
// Skips the pre-alarm bit, so a stored limit of 500 is returned as 500 even while pre-alarm is
// off. The comparison relies on this to notice limits that differ on switched-off channels.
std::uint16_t tIxon200Kanal::GetCVorAlarmMax() const {
    return GetNewEEprom() ? get<std::uint16_t>(ChannelField::VorAlarmMax, kRawNotSet) : kRawNotSet;
}
std::uint16_t tIxon200Kanal::GetCVorAlarmMin() const {
    return GetNewEEprom() ? get<std::uint16_t>(ChannelField::VorAlarmMin, kRawNotSet) : kRawNotSet;
}
// In the old layout the answer is 0, the value for no group, without looking at the record.
std::uint8_t tIxon200Kanal::GetAlarmGroup() const {
    return GetNewEEprom() ? get<std::uint8_t>(ChannelField::AlarmGroup, 0) : 0;
}
std::uint8_t tIxon200Kanal::GetVorAlarmGroup() const {
    return GetNewEEprom() ? get<std::uint8_t>(ChannelField::VorAlarmGroup, 0) : 0;
}
void tIxon200Kanal::SetAlarmGroup(std::uint8_t v) {
    set(ChannelField::AlarmGroup, v);
}
void tIxon200Kanal::SetVorAlarmGroup(std::uint8_t v) {
    set(ChannelField::VorAlarmGroup, v);
}
void tIxon200Kanal::SetVorAlarmMax(std::uint16_t v) {
    set(ChannelField::VorAlarmMax, v);
}
void tIxon200Kanal::SetVorAlarmMin(std::uint16_t v) {
    set(ChannelField::VorAlarmMin, v);
}

// --- fields of one record kind only ----------------------------------------------------------------

std::uint8_t tIxon200Kanal::getAlarmAusgang() const {
    // 0 is both a possible stored value and the neutral answer, so it cannot tell an unbound
    // channel from a stored zero.
    return get<std::uint8_t>(ChannelField::AlarmAusgang, 0);
}
std::uint8_t tIxon200Kanal::getAlarmKanal() const {
    return get<std::uint8_t>(ChannelField::AlarmKanal, 0);
}
std::uint8_t tIxon200Kanal::getAnzeigeModus() const {
    return get<std::uint8_t>(ChannelField::AnzeigeModus, 0);
}
void tIxon200Kanal::setAlarmAusgang(std::uint8_t v) {
    set(ChannelField::AlarmAusgang, v);
}
void tIxon200Kanal::setAlarmkanal(std::uint8_t v) {
    set(ChannelField::AlarmKanal, v);
}
void tIxon200Kanal::setAnzeigeModus(std::uint8_t v) {
    set(ChannelField::AnzeigeModus, v);
}

// 0x2020 is two ASCII blanks and reads the same in either byte order, so callers can split it into
// characters like any stored unit.
std::uint16_t tIxon200Kanal::getEinheit() const {
    return get<std::uint16_t>(ChannelField::Einheit, 0x2020);
}
void tIxon200Kanal::setEinheit(std::uint16_t v) {
    set(ChannelField::Einheit, v);
}

// Text does not fit the numeric get template, so the owner, the record and the presence of the
// field in this layout are tested here. The fallback keeps the length of six characters.
QByteArray tIxon200Kanal::getEinheitLang() const {
    const FieldSpec spec = layout().fields[static_cast<std::size_t>(ChannelField::EinheitLang)];
    if (!owner_ || !record_ || !spec.present())
        return detail::blanks(6);
    // Field offsets count from the start of the record: a record at 200 with the field at 10 is
    // read from image position 210.
    return detail::readText(static_cast<const TIxon200*>(owner_)->getEEPromData(), *record_ + spec.offset,
                            spec.width);
}

// On a layout without this field the call has no effect, so callers may set both unit forms
// without asking for the logger kind.
void tIxon200Kanal::setEinheitLang(QByteArrayView v) {
    const FieldSpec spec = layout().fields[static_cast<std::size_t>(ChannelField::EinheitLang)];
    if (!owner_ || !record_ || !spec.present())
        return;
    detail::writeText(owner_->getEEPromData(), *record_ + spec.offset, spec.width, v);
}

// --- fields of both records ------------------------------------------------------------------------

std::uint16_t tIxon200Kanal::getAbtastRate() const {
    return get<std::uint16_t>(ChannelField::AbtastRate, 0);
}
std::uint8_t tIxon200Kanal::getAlarm_SpeicherIntervalle() const {
    return get<std::uint8_t>(ChannelField::Alarm_SpeicherIntervalle, 0);
}
std::uint16_t tIxon200Kanal::getAlarmHysterese() const {
    return get<std::uint16_t>(ChannelField::AlarmHysterese, 0);
}
// A word on the raw scale, not a value in display units. Its displayed value depends on
// getDarstellungsgroesse_min and getDarstellungsgroesse_max, so changing those shifts what the
// same word means. Unbound channels answer 0 here, not kRawNotSet as the pre-limits do.
std::uint16_t tIxon200Kanal::getAlarmMax() const {
    return get<std::uint16_t>(ChannelField::AlarmMax, 0);
}
std::uint16_t tIxon200Kanal::getAlarmMin() const {
    return get<std::uint16_t>(ChannelField::AlarmMin, 0);
}
std::uint8_t tIxon200Kanal::getAlarmzeitpunkt() const {
    return get<std::uint8_t>(ChannelField::Alarmzeitpunkt, 0);
}
std::uint8_t tIxon200Kanal::getAnschluss() const {
    return get<std::uint8_t>(ChannelField::Anschluss, 0);
}
std::uint16_t tIxon200Kanal::getAnsprechzeit() const {
    return get<std::uint16_t>(ChannelField::Ansprechzeit, 0);
}
std::uint8_t tIxon200Kanal::getBereichAusgang() const {
    return get<std::uint8_t>(ChannelField::BereichAusgang, 0);
}
float tIxon200Kanal::getBereichMax() const {
    return get<float>(ChannelField::BereichMax, 0.0f);
}
float tIxon200Kanal::getBereichMin() const {
    return get<float>(ChannelField::BereichMin, 0.0f);
}
std::uint16_t tIxon200Kanal::getC12() const {
    return get<std::uint16_t>(ChannelField::C12, 0);
}
std::uint16_t tIxon200Kanal::getC76() const {
    return get<std::uint16_t>(ChannelField::C76, 0);
}
float tIxon200Kanal::getDarstellungsbereichMax() const {
    return get<float>(ChannelField::DarstellungsbereichMax, 0.0f);
}
float tIxon200Kanal::getDarstellungsbereichMin() const {
    return get<float>(ChannelField::DarstellungsbereichMin, 0.0f);
}
// Together with getDarstellungsgroesse_min this is the range over which the raw limit words are
// scaled. DarstellungsbereichMin and DarstellungsbereichMax are separate fields and play no part
// in that.
float tIxon200Kanal::getDarstellungsgroesse_max() const {
    return get<float>(ChannelField::Darstellungsgroesse_max, 0.0f);
}
float tIxon200Kanal::getDarstellungsgroesse_min() const {
    return get<float>(ChannelField::Darstellungsgroesse_min, 0.0f);
}
std::uint8_t tIxon200Kanal::getExtern_VGL() const {
    return get<std::uint8_t>(ChannelField::Extern_VGL, 0);
}
float tIxon200Kanal::getFuehlerbruchstrom() const {
    return get<float>(ChannelField::Fuehlerbruchstrom, 0.0f);
}
std::uint8_t tIxon200Kanal::getKommastelle() const {
    return get<std::uint8_t>(ChannelField::Kommastelle, 0);
}
std::uint8_t tIxon200Kanal::getLoggingModus() const {
    return get<std::uint8_t>(ChannelField::LoggingModus, 0);
}
float tIxon200Kanal::GetOffset() const {
    return get<float>(ChannelField::Offset, 0.0f);
}
std::uint8_t tIxon200Kanal::getRelModus() const {
    return get<std::uint8_t>(ChannelField::RelModus, 0);
}
std::uint8_t tIxon200Kanal::getSensorArt() const {
    return get<std::uint8_t>(ChannelField::SensorArt, 0);
}
std::uint8_t tIxon200Kanal::getSensorart_Benutzer() const {
    return get<std::uint8_t>(ChannelField::Sensorart_Benutzer, 0);
}
std::uint8_t tIxon200Kanal::getSpeicherart() const {
    return get<std::uint8_t>(ChannelField::Speicherart, 0);
}
std::uint8_t tIxon200Kanal::getSpeicherModus() const {
    return get<std::uint8_t>(ChannelField::SpeicherModus, 0);
}
// An unbound channel answers 0 here, not the 1000 of the ChannelObject default, so a caller that
// divides by the rate must handle 0.
std::uint32_t tIxon200Kanal::getSpeicherRate() const {
    return get<std::uint32_t>(ChannelField::SpeicherRate, 0);
}
// One byte holds 0 to 255, so a full four-digit year does not fit in this field.
std::uint8_t tIxon200Kanal::getStartJahr() const {
    return get<std::uint8_t>(ChannelField::StartJahr, 0);
}
std::uint8_t tIxon200Kanal::getStartMinute() const {
    return get<std::uint8_t>(ChannelField::StartMinute, 0);
}
std::uint8_t tIxon200Kanal::getStartMonat() const {
    return get<std::uint8_t>(ChannelField::StartMonat, 0);
}
std::uint8_t tIxon200Kanal::getStartsekunde() const {
    return get<std::uint8_t>(ChannelField::Startsekunde, 0);
}
std::uint8_t tIxon200Kanal::getStartStunde() const {
    return get<std::uint8_t>(ChannelField::StartStunde, 0);
}
std::uint8_t tIxon200Kanal::getStartTag() const {
    return get<std::uint8_t>(ChannelField::StartTag, 0);
}
std::uint8_t tIxon200Kanal::getUniPolar() const {
    return get<std::uint8_t>(ChannelField::UniPolar, 0);
}
std::uint8_t tIxon200Kanal::getWertebereich() const {
    return get<std::uint8_t>(ChannelField::Wertebereich, 0);
}

// The setters from here on pass the value on without a range or plausibility check; that is up to
// the caller.
void tIxon200Kanal::setAbtastRate(std::uint16_t v) {
    set(ChannelField::AbtastRate, v);
}
void tIxon200Kanal::setAlarm_SpeicherIntervalle(std::uint8_t v) {
    set(ChannelField::Alarm_SpeicherIntervalle, v);
}
void tIxon200Kanal::setAlarmHysterese(std::uint16_t v) {
    set(ChannelField::AlarmHysterese, v);
}
// Expects a word on the raw scale; a limit in display units must be converted before the call.
void tIxon200Kanal::setAlarmMax(std::uint16_t v) {
    set(ChannelField::AlarmMax, v);
}
void tIxon200Kanal::setAlarmMin(std::uint16_t v) {
    set(ChannelField::AlarmMin, v);
}
void tIxon200Kanal::setAlarmzeitpunkt(std::uint8_t v) {
    set(ChannelField::Alarmzeitpunkt, v);
}
void tIxon200Kanal::setAnschluss(std::uint8_t v) {
    set(ChannelField::Anschluss, v);
}
void tIxon200Kanal::setAnsprechzeit(std::uint16_t v) {
    set(ChannelField::Ansprechzeit, v);
}
void tIxon200Kanal::setBereichAusgang(std::uint8_t v) {
    set(ChannelField::BereichAusgang, v);
}
void tIxon200Kanal::setBereichMax(float v) {
    set(ChannelField::BereichMax, v);
}
void tIxon200Kanal::setBereichMin(float v) {
    set(ChannelField::BereichMin, v);
}
void tIxon200Kanal::setC12(std::uint16_t v) {
    set(ChannelField::C12, v);
}
void tIxon200Kanal::setC76(std::uint16_t v) {
    set(ChannelField::C76, v);
}
void tIxon200Kanal::setDarstellungsbereichMax(float v) {
    set(ChannelField::DarstellungsbereichMax, v);
}
void tIxon200Kanal::setDarstellungsbereichMin(float v) {
    set(ChannelField::DarstellungsbereichMin, v);
}
void tIxon200Kanal::setDarstellungsgroesse_max(float v) {
    set(ChannelField::Darstellungsgroesse_max, v);
}
void tIxon200Kanal::setDarstellungsgroesse_min(float v) {
    set(ChannelField::Darstellungsgroesse_min, v);
}
void tIxon200Kanal::setExtern_VGL(std::uint8_t v) {
    set(ChannelField::Extern_VGL, v);
}
void tIxon200Kanal::setFuehlerbruchstrom(float v) {
    set(ChannelField::Fuehlerbruchstrom, v);
}
void tIxon200Kanal::setKommastelle(std::uint8_t v) {
    set(ChannelField::Kommastelle, v);
}
void tIxon200Kanal::setLoggingModus(std::uint8_t v) {
    set(ChannelField::LoggingModus, v);
}
void tIxon200Kanal::setOffset(float v) {
    set(ChannelField::Offset, v);
}
void tIxon200Kanal::setRelModus(std::uint8_t v) {
    set(ChannelField::RelModus, v);
}
void tIxon200Kanal::setSensorArt(std::uint8_t v) {
    set(ChannelField::SensorArt, v);
}
void tIxon200Kanal::setSensorart_Benutzer(std::uint8_t v) {
    set(ChannelField::Sensorart_Benutzer, v);
}
void tIxon200Kanal::setSpeicherart(std::uint8_t v) {
    set(ChannelField::Speicherart, v);
}
void tIxon200Kanal::setSpeicherModus(std::uint8_t v) {
    set(ChannelField::SpeicherModus, v);
}
// Takes the full storage time. The sampling time of a particle-counting set-up is subtracted only
// when images are compared, so do not subtract it before storing.
void tIxon200Kanal::setSpeicherRate(std::uint32_t v) {
    set(ChannelField::SpeicherRate, v);
}
void tIxon200Kanal::setStartJahr(std::uint8_t v) {
    set(ChannelField::StartJahr, v);
}
void tIxon200Kanal::setStartMinute(std::uint8_t v) {
    set(ChannelField::StartMinute, v);
}
void tIxon200Kanal::setStartMonat(std::uint8_t v) {
    set(ChannelField::StartMonat, v);
}
void tIxon200Kanal::setStartsekunde(std::uint8_t v) {
    set(ChannelField::Startsekunde, v);
}
void tIxon200Kanal::setStartStunde(std::uint8_t v) {
    set(ChannelField::StartStunde, v);
}
void tIxon200Kanal::setStartTag(std::uint8_t v) {
    set(ChannelField::StartTag, v);
}
void tIxon200Kanal::setUniPolar(std::uint8_t v) {
    set(ChannelField::UniPolar, v);
}
void tIxon200Kanal::setWertebereich(std::uint8_t v) {
    set(ChannelField::Wertebereich, v);
}

}  // namespace logger::images
