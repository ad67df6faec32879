/*
 * Reads and writes single fields in the byte copy of a device's EEPROM. The named accessors turn a
 * Field or SlotField into an entry of the layout table and pass it with bytes_ to the field_access
 * helpers, so one set of accessors serves kinds whose bytes lie in different places. Numbered
 * items (channel descriptions, display slots, tone frequencies, group outputs) have their number
 * checked before an offset is computed. Construction sizes the buffer first and then builds the
 * channel objects, which are given this image and their own offset in it. Replacing the buffer
 * keeps those channel objects.
 */
#include "logger/images/ixon200.h"

#include "foundation/util/handles.h"
#include "logger/images/field_access.h"

#include <algorithm>

namespace logger::images {

using detail::blanks;
using detail::readField;
using detail::readText;
using detail::writeField;
using detail::writeText;

namespace {
// Channel descriptions take their width from here, because the layout's description entry is only
// asked for an offset. It is also the fallback width in textWidth.
constexpr std::size_t kDescriptionWidth = 40;

// Width of a text field in the kinds that have it; a kind without the field answers that many blanks.
std::size_t textWidth(Field f) {
    // text() asks for this only when the layout entry is absent and so gives no width of its own.
    // A new text field that is not 40 bytes wide needs its own case, or kinds without it would
    // answer 40 blanks.
    switch (f) {
        case Field::InitString:
        case Field::endstring:
            return 32;
        case Field::Telefon_1:
        case Field::Telefon_2:
            return 16;
        default:
            return kDescriptionWidth;
    }
}
}  // namespace

// The handle is drawn once per object at construction. Assign and SetEEPromData replace bytes
// only, so an image keeps its handle whatever content it later holds.
tIxonBaseClass::tIxonBaseClass() : handle_(foundation::util::GetDeviceHandle()) {}

// Selects the two-channel layout. Derived kinds go through the protected constructor with their
// own layout, so the same code below sizes the buffer and builds the channels for them.
TIxon200::TIxon200() : TIxon200(ixon200Layout()) {}

// layout_ is a reference, so the table passed in must outlive the image. Virtual calls made in
// this body run the TIxon200 versions even while a derived kind is being built; an override of
// GetEEPromMem has no effect here.
TIxon200::TIxon200(const ImageLayout& layout) : layout_(layout) {
    pumpOn_ = true;
    GetEEPromMem();
    createChannels();
}

TIxon200::~TIxon200() {
    // A vector does not promise in which order it destroys its elements, so the loop fixes it.
    // bytes_ is declared before channels_ and is therefore destroyed later, which means the buffer
    // still exists while the channels go away.
    while (!channels_.empty())
        channels_.pop_back();  // highest channel first, then the buffer
}

// Channels are appended in ascending order, so position 0 holds channels.first. With first = 1 and
// count = 2 the loop runs for n = 1 and 2; with count = 0 the image has no channels.
void TIxon200::createChannels() {
    for (int n = layout_.channels.first; n < layout_.channels.first + layout_.channels.count; ++n) {
        std::unique_ptr<tIxon200Kanal> channel;
        // The kind in the layout decides the channel type. A virtual factory method could not do
        // it, since the derived part of the image does not exist yet when the base constructor
        // runs.
        if (layout_.kind == ImageKind::Ixon208) {
            channel = std::make_unique<tIxon208Kanal>();
        } else {
            channel = std::make_unique<tIxon200Kanal>();
        }
        // The channel gets the image, not the address of the buffer, so a later swap of bytes_
        // leaves it with a valid reference. Images cannot be copied, so no copy can carry channels
        // that point back to another object.
        channel->setIxonBaseClass(this);
        channel->SetKanalKonf(layout_.channels.offsetOf(n));
        // The image owns the channels. They live on the heap, so growth of the vector does not
        // move them and pointers handed out by getKanal stay good.
        channels_.push_back(std::move(channel));
    }
}

// --- field helpers ---------------------------------------------------------------------------------

template <typename T>
T TIxon200::field(Field f, T neutral) const {
    // The base is 0 because Field offsets count from the start of the image; slotField passes the
    // start of the slot instead. Without an explicit neutral the answer for an absent field is
    // T{}, that is 0, which a caller cannot tell from a stored 0.
    return readField<T>(bytes_, layout_.fields[static_cast<std::size_t>(f)], 0, neutral);
}

// T is deduced from the value, so the parameter type of a setter picks the stored width:
// std::uint8_t writes one byte, std::uint16_t two. Passing a plain int literal would select int
// and reach into neighbouring fields. The getter of the same field must name the same type.
template <typename T>
void TIxon200::setField(Field f, T value) {
    writeField<T>(bytes_, layout_.fields[static_cast<std::size_t>(f)], 0, value);
}

QByteArray TIxon200::text(Field f) const {
    const FieldSpec spec = layout_.fields[static_cast<std::size_t>(f)];
    // An absent entry has no usable offset or width, so it must not reach readText. A kind without
    // InitString, for example, answers 32 blanks.
    if (!spec.present())
        return blanks(textWidth(f));
    return readText(bytes_, spec.offset, spec.width);
}

void TIxon200::setText(Field f, QByteArrayView value) {
    const FieldSpec spec = layout_.fields[static_cast<std::size_t>(f)];
    writeText(bytes_, spec.offset, spec.width, value);
}

template <typename T>
T TIxon200::slotField(int n, SlotField f, T neutral) const {
    // The number is checked before offsetOf, since an offset computed for a slot that does not
    // exist could point at bytes of other fields. The slots share one slotLayout(), so a field's
    // place is the start of slot n plus the field's offset within a slot.
    if (!layout_.displaySlots.contains(n))
        return neutral;
    return readField<T>(bytes_, slotLayout()[static_cast<std::size_t>(f)], layout_.displaySlots.offsetOf(n),
                        neutral);
}

template <typename T>
void TIxon200::setSlotField(int n, SlotField f, T value) {
    // A slot number outside the layout is dropped silently. The setters return nothing, so a
    // caller that needs to know must check the number itself.
    if (!layout_.displaySlots.contains(n))
        return;
    writeField<T>(bytes_, slotLayout()[static_cast<std::size_t>(f)], layout_.displaySlots.offsetOf(n), value);
}

QByteArray TIxon200::slotText(int n, SlotField f) const {
    // The entry is looked up before the slot check because the blank answer needs its width too:
    // 20 for Beschriftung, 3 for Einheit.
    const FieldSpec spec = slotLayout()[static_cast<std::size_t>(f)];
    if (!layout_.displaySlots.contains(n))
        return blanks(spec.width);
    return readText(bytes_, layout_.displaySlots.offsetOf(n) + spec.offset, spec.width);
}

void TIxon200::setSlotText(int n, SlotField f, QByteArrayView value) {
    if (!layout_.displaySlots.contains(n))
        return;
    const FieldSpec spec = slotLayout()[static_cast<std::size_t>(f)];
    writeText(bytes_, layout_.displaySlots.offsetOf(n) + spec.offset, spec.width, value);
}

QByteArray TIxon200::descriptionZerosAsBlanks() const {
    // Works on a copy, so the zeros stay in the image. Each zero byte is replaced on its own: 'A',
    // 0, 'B' becomes 'A', blank, 'B'. getKanalBeschreibung differs, as it looks at the first byte
    // only and leaves later zeros in place.
    QByteArray t = text(Field::Geraetebeschreibung);
    std::replace(t.begin(), t.end(), '\0', ' ');
    return t;
}

// --- identity and raw image ------------------------------------------------------------------------

int TIxon200::getMIxonTyp() const {
    // The kind comes from the layout and is fixed for the life of the object. GetIxonTyp instead
    // reads a byte of the image, which can change with the content.
    return static_cast<int>(layout_.kind);
}
std::uint16_t TIxon200::getkennung() const {
    return field<std::uint16_t>(Field::kennung);
}
void TIxon200::Setkennung(std::uint16_t id) {
    setField(Field::kennung, id);
}
// Changes the stored type byte only. The layout, the channel objects and the answer of getMIxonTyp
// stay as they were.
void TIxon200::SetIxonTyp(std::uint8_t typeCode) {
    setField(Field::IxonTyp, typeCode);
}
std::uint8_t TIxon200::GetIxonTyp() const {
    return field<std::uint8_t>(Field::IxonTyp);
}

// A newLayoutFirmware of 0 marks a kind without a newer layout; without that test any version
// would satisfy >= 0. With a limit of 30, version 30 answers true and 29 false. The version is
// read from the image, so the answer can change after Setsw_version, Assign or SetEEPromData.
bool TIxon200::NewEEProm() const {
    return layout_.newLayoutFirmware != 0 && getsw_version() >= layout_.newLayoutFirmware;
}

std::uint8_t TIxon200::getEEpromByte(int n) const {
    // Testing n < 1 first keeps negative numbers away from the unsigned cast. n = 1 reads index 0
    // and n = size the last byte; after FreeEEPromMem the size is 0, so any n answers 0.
    if (n < 1 || static_cast<std::size_t>(n) > bytes_.size())
        return 0;
    return bytes_[static_cast<std::size_t>(n - 1)];
}

// This is the size the layout demands, not the current buffer's, so it stays the same after
// FreeEEPromMem.
std::uint16_t TIxon200::GetStructSize() const {
    return layout_.size;
}

void TIxon200::GetEEPromMem() {
    // An existing buffer keeps its content, so repeated calls are harmless. To get a zeroed image,
    // call FreeEEPromMem first.
    if (bytes_.empty())
        bytes_.assign(layout_.size, 0);
}

void TIxon200::FreeEEPromMem() {
    // Swapping with an empty temporary gives the memory back at once, whereas clear() would keep
    // the capacity. Spans obtained earlier from getEEPromData dangle afterwards.
    std::vector<std::uint8_t>().swap(bytes_);
}

std::uint8_t TIxon200::GetIRSCode() const {
    return field<std::uint8_t>(Field::IRSCode);
}
void TIxon200::SetIRSCode(std::uint8_t v) {
    setField(Field::IRSCode, v);
}
int TIxon200::getChannelCount() const {
    return layout_.channels.count;
}

bool TIxon200::SetEEPromData(std::vector<std::uint8_t> buffer) {
    // The layout's offsets hold only for a buffer of exactly this size, so a longer one is refused
    // as well. The parameter is taken by value: a caller who moved the buffer in does not get it
    // back on refusal.
    if (buffer.size() != layout_.size)
        return false;
    // Spans taken from getEEPromData before this call no longer refer to this image's buffer and
    // must be fetched again.
    bytes_ = std::move(buffer);
    return true;
}

bool TIxon200::Assign(const TIxon200& source) {
    // The size test also refuses a source of the same kind whose buffer was freed. This image's
    // own buffer may be empty, as the copy below allocates it.
    if (source.kind() != kind() || source.bytes_.size() != layout_.size)
        return false;
    bytes_ = source.bytes_;
    return true;
}

// --- CAN display slot fields, newer part -----------------------------------------------------------

std::uint8_t TIxon200::GetCDAlarmauswertung(int n) const {
    // The type is spelled out here because the literal 0 alone would make T int. That 0 is also
    // the answer for a slot number outside the layout.
    return slotField<std::uint8_t>(n, SlotField::Alarmauswertung, 0);
}
std::uint8_t TIxon200::GetCDAlarmDarstellung(int n) const {
    return slotField<std::uint8_t>(n, SlotField::AlarmDarstellung, 0);
}
std::uint8_t TIxon200::GetCDAlarmGruppe(int n) const {
    return slotField<std::uint8_t>(n, SlotField::AlarmGruppe, 0);
}
std::uint8_t TIxon200::GetCDVorAlarmGruppe(int n) const {
    return slotField<std::uint8_t>(n, SlotField::VorAlarmGruppe, 0);
}
std::uint16_t TIxon200::GetCDVorAlarmMax(int n) const {
    return slotField<std::uint16_t>(n, SlotField::VorAlarmMax, 0);
}
std::uint16_t TIxon200::GetCDVorAlarmMin(int n) const {
    return slotField<std::uint16_t>(n, SlotField::VorAlarmMin, 0);
}
void TIxon200::SetCDAlarmauswertung(int n, std::uint8_t v) {
    setSlotField(n, SlotField::Alarmauswertung, v);
}
void TIxon200::SetCDAlarmDarstellung(int n, std::uint8_t v) {
    setSlotField(n, SlotField::AlarmDarstellung, v);
}
void TIxon200::SetCDAlarmGruppe(int n, std::uint8_t v) {
    setSlotField(n, SlotField::AlarmGruppe, v);
}
void TIxon200::SetCDVorAlarmGruppe(int n, std::uint8_t v) {
    setSlotField(n, SlotField::VorAlarmGruppe, v);
}
void TIxon200::SetCDVorAlarmMax(int n, std::uint16_t v) {
    setSlotField(n, SlotField::VorAlarmMax, v);
}
void TIxon200::SetCDVorAlarmMin(int n, std::uint16_t v) {
    setSlotField(n, SlotField::VorAlarmMin, v);
}

// --- logger and common fields ----------------------------------------------------------------------

void TIxon200::SetadFilter(std::uint16_t v) {
    // The value is stored as given, here and in the other plain setters; limits on what a field
    // may hold are the caller's concern.
    setField(Field::adFilter, v);
}
void TIxon200::SetBaudCan(std::uint8_t v) {
    setField(Field::BaudCan, v);
}
void TIxon200::SetBaudRS(std::uint8_t v) {
    setField(Field::BaudRS, v);
}
void TIxon200::SetE2Version(std::uint8_t v) {
    setField(Field::E2Version, v);
}
void TIxon200::Setendstring(QByteArrayView v) {
    setText(Field::endstring, v);
}
void TIxon200::SetGeraetebeschreibung(QByteArrayView v) {
    // Writes through the Field entry, while getGeraetebeschreibung reads description 0. A layout
    // must put both at the same bytes for a text set here to be read back there.
    setText(Field::Geraetebeschreibung, v);
}
void TIxon200::Sethw_version(std::uint8_t v) {
    setField(Field::hw_version, v);
}
void TIxon200::SetInitString(QByteArrayView v) {
    setText(Field::InitString, v);
}
void TIxon200::Setintervalltime(std::uint8_t v) {
    setField(Field::intervalltime, v);
}

void TIxon200::SetKanalBeschreibung(int n, QByteArrayView v) {
    // n = 0 addresses the device description and higher numbers the channels. An empty value is
    // padded to 40 blanks rather than zeros, which getKanalBeschreibung answers just like an
    // erased description.
    if (!layout_.descriptions.contains(n))
        return;
    writeText(bytes_, layout_.descriptions.offsetOf(n), kDescriptionWidth, v);
}

void TIxon200::SetKommunikation(std::uint8_t v) {
    setField(Field::Kommunikation, v);
}
void TIxon200::SetLfdNr(std::uint16_t v) {
    setField(Field::LfdNr, v);
}
void TIxon200::Setmodus(std::uint8_t v) {
    setField(Field::modus, v);
}
void TIxon200::SetMonatJahr(std::uint16_t v) {
    setField(Field::MonatJahr, v);
}
void TIxon200::SetIxonMasterKennung(std::uint8_t v) {
    setField(Field::IxonMasterKennung, v);
}
void TIxon200::SetPin(std::uint16_t v) {
    setField(Field::Pin, v);
}
void TIxon200::SetProjektnummer(std::uint16_t v) {
    setField(Field::Projektnummer, v);
}
void TIxon200::SetSchaltplan(std::uint8_t v) {
    setField(Field::Schaltplan, v);
}
void TIxon200::SetStueckliste(std::uint8_t v) {
    setField(Field::Stueckliste, v);
}
void TIxon200::Setsw_version(std::uint8_t v) {
    // This byte also drives NewEEProm, so setting it can switch that answer.
    setField(Field::sw_version, v);
}
void TIxon200::SetTelefon_1(QByteArrayView v) {
    setText(Field::Telefon_1, v);
}
void TIxon200::SetTelefon_2(QByteArrayView v) {
    setText(Field::Telefon_2, v);
}
void TIxon200::SetTransferBlockLen(std::uint16_t v) {
    setField(Field::TransferBlockLen, v);
}

std::uint16_t TIxon200::getadFilter() const {
    return field<std::uint16_t>(Field::adFilter);
}
std::uint8_t TIxon200::getBaudCan() const {
    return field<std::uint8_t>(Field::BaudCan);
}
std::uint8_t TIxon200::getBaudRS() const {
    return field<std::uint8_t>(Field::BaudRS);
}
std::uint8_t TIxon200::getE2Version() const {
    return field<std::uint8_t>(Field::E2Version);
}
QByteArray TIxon200::getendstring() const {
    return text(Field::endstring);
}

QByteArray TIxon200::getGeraetebeschreibung() const {
    // Going through description 0 gives the device text the same treatment of erased texts as the
    // channel texts. The call is virtual, so a kind that overrides getKanalBeschreibung changes
    // this answer too.
    return getKanalBeschreibung(0);
}

std::uint8_t TIxon200::gethw_version() const {
    return field<std::uint8_t>(Field::hw_version);
}
QByteArray TIxon200::getInitString() const {
    return text(Field::InitString);
}
std::uint8_t TIxon200::getintervalltime() const {
    return field<std::uint8_t>(Field::intervalltime);
}

tIxon200Kanal* TIxon200::getKanal(int n) const {
    // With two channels, n = 1 and 2 give positions 0 and 1, while 0 and 3 give nullptr. The
    // returned pointer is not the caller's to delete.
    if (n < 1 || n > static_cast<int>(channels_.size()))
        return nullptr;
    return channels_[static_cast<std::size_t>(n - 1)].get();
}

QByteArray TIxon200::getKanalBeschreibung(int n) const {
    if (!layout_.descriptions.contains(n))
        return blanks(kDescriptionWidth);
    // Only the first byte decides: a text starting with 0 gives 40 blanks whatever follows, while
    // 'A', 'B', 0 comes back with its zero. A newly constructed image is all zeros, so its
    // descriptions read as blanks.
    QByteArray t = readText(bytes_, layout_.descriptions.offsetOf(n), kDescriptionWidth);
    // An erased description (first byte 0) reads as blanks.
    if (t.at(0) == '\0')
        return blanks(kDescriptionWidth);
    return t;
}

std::uint8_t TIxon200::getKommunikation() const {
    return field<std::uint8_t>(Field::Kommunikation);
}
std::uint16_t TIxon200::getLfdNr() const {
    return field<std::uint16_t>(Field::LfdNr);
}
std::uint8_t TIxon200::getmodus() const {
    return field<std::uint8_t>(Field::modus);
}
std::uint16_t TIxon200::getMonatJahr() const {
    return field<std::uint16_t>(Field::MonatJahr);
}
std::uint8_t TIxon200::getIxonMasterKennung() const {
    return field<std::uint8_t>(Field::IxonMasterKennung);
}
std::uint16_t TIxon200::getPin() const {
    return field<std::uint16_t>(Field::Pin);
}
std::uint16_t TIxon200::getProjektnummer() const {
    return field<std::uint16_t>(Field::Projektnummer);
}
std::uint8_t TIxon200::getSchaltplan() const {
    return field<std::uint8_t>(Field::Schaltplan);
}
std::uint8_t TIxon200::getStueckliste() const {
    return field<std::uint8_t>(Field::Stueckliste);
}
std::uint8_t TIxon200::getsw_version() const {
    return field<std::uint8_t>(Field::sw_version);
}
QByteArray TIxon200::getTelefon_1() const {
    return text(Field::Telefon_1);
}
QByteArray TIxon200::getTelefon_2() const {
    return text(Field::Telefon_2);
}
std::uint16_t TIxon200::getTransferBlockLen() const {
    return field<std::uint16_t>(Field::TransferBlockLen);
}

// --- eight-channel logger extras -------------------------------------------------------------------

std::uint8_t TIxon200::getAktorKanal() const {
    return field<std::uint8_t>(Field::AktorKanal);
}
std::uint16_t TIxon200::GetAnzeigeDauerMS() const {
    return field<std::uint16_t>(Field::AnzeigeDauerMS);
}
std::uint8_t TIxon200::getZentralAktor() const {
    return field<std::uint8_t>(Field::ZentralAktor);
}
void TIxon200::SetAktorKanal(std::uint8_t v) {
    setField(Field::AktorKanal, v);
}
void TIxon200::SetAnzeigeDauerMS(std::uint16_t v) {
    setField(Field::AnzeigeDauerMS, v);
}
void TIxon200::SetZentralAktor(std::uint8_t v) {
    setField(Field::ZentralAktor, v);
}
bool TIxon200::GetIsAsPartikelConfigured() const {
    // The base answer does not look at the image; a kind that can be configured this way has to
    // override it.
    return false;
}

// --- CAN display device part -----------------------------------------------------------------------

std::uint16_t TIxon200::GetAlarmfrequenz(int n) const {
    // Tone frequencies are numbered entries, not Field values, so the range check that slotField
    // does for slots is made here by hand. Both accessors use std::uint16_t, which must stay the
    // same on each side.
    if (!layout_.toneFrequencies.contains(n))
        return 0;
    return detail::readAt<std::uint16_t>(bytes_, layout_.toneFrequencies.offsetOf(n), 0);
}
void TIxon200::SetAlarmfrequenz(int n, std::uint16_t v) {
    if (!layout_.toneFrequencies.contains(n))
        return;
    detail::writeAt<std::uint16_t>(bytes_, layout_.toneFrequencies.offsetOf(n), v);
}
void TIxon200::SetAktKanaele(std::uint8_t v) {
    setField(Field::AktKanaele, v);
}
void TIxon200::SetAlarmpause(std::uint8_t v) {
    setField(Field::Alarmpause, v);
}
void TIxon200::SetAlarmton(std::uint8_t v) {
    setField(Field::Alarmton, v);
}
void TIxon200::SetHelligkeit(std::uint8_t v) {
    setField(Field::Helligkeit, v);
}
void TIxon200::SetMesswertLuecken(std::uint8_t v) {
    setField(Field::MesswertLuecken, v);
}
std::uint8_t TIxon200::GetAktKanaele() const {
    return field<std::uint8_t>(Field::AktKanaele);
}
std::uint8_t TIxon200::GetAlarmpause() const {
    return field<std::uint8_t>(Field::Alarmpause);
}
std::uint8_t TIxon200::GetAlarmton() const {
    return field<std::uint8_t>(Field::Alarmton);
}
std::uint8_t TIxon200::GetAnzeigeMax() const {
    return field<std::uint8_t>(Field::AnzeigeMax);
}
std::uint8_t TIxon200::GetAnzeigeMin() const {
    return field<std::uint8_t>(Field::AnzeigeMin);
}
void TIxon200::SetAnzeigeMax(std::uint8_t v) {
    setField(Field::AnzeigeMax, v);
}
void TIxon200::SetAnzeigeMin(std::uint8_t v) {
    setField(Field::AnzeigeMin, v);
}
std::uint8_t TIxon200::GetHelligkeit() const {
    return field<std::uint8_t>(Field::Helligkeit);
}
std::uint8_t TIxon200::GetMesswertLuecken() const {
    return field<std::uint8_t>(Field::MesswertLuecken);
}
std::uint8_t TIxon200::GetAkustikAlarm() const {
    return field<std::uint8_t>(Field::AkustikAlarm);
}
void TIxon200::SetAkustikAlarm(std::uint8_t v) {
    setField(Field::AkustikAlarm, v);
}

// --- CAN display displaySlots -----------------------------------------------------------------------------

std::uint16_t TIxon200::getCDAlarmHysteres(int n) const {
    return slotField<std::uint16_t>(n, SlotField::AlarmHysteres, 0);
}
std::uint16_t TIxon200::getCDAlarmMax(int n) const {
    return slotField<std::uint16_t>(n, SlotField::AlarmMax, 0);
}
std::uint16_t TIxon200::getCDAlarmMin(int n) const {
    return slotField<std::uint16_t>(n, SlotField::AlarmMin, 0);
}
std::uint8_t TIxon200::getCDAlarmmodus(int n) const {
    return slotField<std::uint8_t>(n, SlotField::Alarmmodus, 0);
}
std::uint8_t TIxon200::getCDAnzeigeModus(int n) const {
    // The fallback is 1 here, where the other numeric slot getters use 0. So n = 9 answers 1, and
    // code that treats 0 as "no such slot" does not work for this field.
    return slotField<std::uint8_t>(n, SlotField::AnzeigeModus, 1);
}
QByteArray TIxon200::getCDBeschriftung(int n) const {
    return slotText(n, SlotField::Beschriftung);
}
std::uint16_t TIxon200::GetCDCanKennung(int n) const {
    return slotField<std::uint16_t>(n, SlotField::CanKennung, 0);
}
float TIxon200::getCDDST_Max(int n) const {
    // Float must be named on both sides: reading these bytes as an integer type would return the
    // bit pattern, not the number.
    return slotField<float>(n, SlotField::DST_Max, 0.0f);
}
float TIxon200::getCDdst_Min(int n) const {
    return slotField<float>(n, SlotField::dst_Min, 0.0f);
}
QByteArray TIxon200::getCDEinheit(int n) const {
    return slotText(n, SlotField::Einheit);
}
std::uint8_t TIxon200::GetCDKanal(int n) const {
    return slotField<std::uint8_t>(n, SlotField::Kanal, 0);
}
std::uint8_t TIxon200::getCDKommastelle(int n) const {
    return slotField<std::uint8_t>(n, SlotField::Kommastelle, 0);
}
std::uint8_t TIxon200::getCDMesswertPointer(int n) const {
    return slotField<std::uint8_t>(n, SlotField::MesswertPointer, 0);
}
std::uint8_t TIxon200::GetCDIxonTyp(int n) const {
    return slotField<std::uint8_t>(n, SlotField::IxonTyp, 0);
}
std::uint32_t TIxon200::getCDSpeicherrate(int n) const {
    return slotField<std::uint32_t>(n, SlotField::Speicherrate, 0);
}
void TIxon200::setCDAlarmHysteres(int n, std::uint16_t v) {
    setSlotField(n, SlotField::AlarmHysteres, v);
}
void TIxon200::setCDAlarmMax(int n, std::uint16_t v) {
    setSlotField(n, SlotField::AlarmMax, v);
}
void TIxon200::setCDAlarmMin(int n, std::uint16_t v) {
    setSlotField(n, SlotField::AlarmMin, v);
}
void TIxon200::setCDAlarmmodus(int n, std::uint8_t v) {
    setSlotField(n, SlotField::Alarmmodus, v);
}
void TIxon200::setCDAnzeigeModus(int n, std::uint8_t v) {
    setSlotField(n, SlotField::AnzeigeModus, v);
}
void TIxon200::setCDBeschriftung(int n, QByteArrayView v) {
    setSlotText(n, SlotField::Beschriftung, v);
}
void TIxon200::SetCDCanKennung(int n, std::uint16_t v) {
    setSlotField(n, SlotField::CanKennung, v);
}
void TIxon200::setCDDST_Max(int n, float v) {
    setSlotField(n, SlotField::DST_Max, v);
}
void TIxon200::setCDdst_Min(int n, float v) {
    setSlotField(n, SlotField::dst_Min, v);
}
void TIxon200::setCDEinheit(int n, QByteArrayView v) {
    setSlotText(n, SlotField::Einheit, v);
}
void TIxon200::SetCDKanal(int n, std::uint8_t v) {
    setSlotField(n, SlotField::Kanal, v);
}
void TIxon200::setCDKommastelle(int n, std::uint8_t v) {
    setSlotField(n, SlotField::Kommastelle, v);
}
void TIxon200::setCDMesswertPointer(int n, std::uint8_t v) {
    setSlotField(n, SlotField::MesswertPointer, v);
}
void TIxon200::SetCDIxonTyp(int n, std::uint8_t v) {
    setSlotField(n, SlotField::IxonTyp, v);
}
void TIxon200::setCDSpeicherrate(int n, std::uint32_t v) {
    // The 32-bit parameter makes setSlotField write four bytes, matching getCDSpeicherrate.
    // Narrowing it would leave the upper part of the old value in place.
    setSlotField(n, SlotField::Speicherrate, v);
}
void TIxon200::setCDAlarm_Speicherintervalle(int n, std::uint8_t v) {
    setSlotField(n, SlotField::Alarm_Speicherintervalle, v);
}
void TIxon200::setCDSpeichermodus(int n, std::uint8_t v) {
    setSlotField(n, SlotField::Speichermodus, v);
}
std::uint8_t TIxon200::getCDAlarm_Speicherintervalle(int n) const {
    return slotField<std::uint8_t>(n, SlotField::Alarm_Speicherintervalle, 0);
}
std::uint8_t TIxon200::getCDSpeichermodus(int n) const {
    return slotField<std::uint8_t>(n, SlotField::Speichermodus, 0);
}

// --- group actuator fields and alarm output groups -------------------------------------------------

std::uint8_t TIxon200::GetucHeartBeatMon() const {
    return field<std::uint8_t>(Field::ucHeartBeatMon);
}
std::uint8_t TIxon200::GetucAlarmgruppe() const {
    return field<std::uint8_t>(Field::ucAlarmgruppe);
}
std::uint8_t TIxon200::GetucAlarmVerhalten() const {
    return field<std::uint8_t>(Field::ucAlarmVerhalten);
}
std::int32_t TIxon200::GetZAQuiet() const {
    // Signed 32-bit, as in SetZAQuiet, so a negative value comes back unchanged. A kind without
    // the field answers 0.
    return field<std::int32_t>(Field::ZAQuiet);
}
std::int32_t TIxon200::GetZATimeOut() const {
    return field<std::int32_t>(Field::ZATimeOut);
}
void TIxon200::SetucHeartBeatMon(std::uint8_t v) {
    setField(Field::ucHeartBeatMon, v);
}
void TIxon200::SetucAlarmgruppe(std::uint8_t v) {
    setField(Field::ucAlarmgruppe, v);
}
void TIxon200::SetucAlarmVerhalten(std::uint8_t v) {
    setField(Field::ucAlarmVerhalten, v);
}
void TIxon200::SetZAQuiet(std::int32_t v) {
    setField(Field::ZAQuiet, v);
}
void TIxon200::SetZATimeOut(std::int32_t v) {
    setField(Field::ZATimeOut, v);
}

std::uint8_t TIxon200::GetAlarmGruppenAusgang(int n) const {
    // One byte per output, with its own range check as for the tone frequencies. A 0 can mean a
    // stored 0 or an output number the layout does not have.
    if (!layout_.groupOutputs.contains(n))
        return 0;
    return detail::readAt<std::uint8_t>(bytes_, layout_.groupOutputs.offsetOf(n), 0);
}
void TIxon200::SetAlarmGruppenAusgang(int n, std::uint8_t v) {
    // Unknown output numbers are ignored, so the same loop over outputs can run on a kind that has
    // none without touching its bytes.
    if (!layout_.groupOutputs.contains(n))
        return;
    detail::writeAt<std::uint8_t>(bytes_, layout_.groupOutputs.offsetOf(n), v);
}

}  // namespace logger::images
