/*
 * Compares the slots of a CAN display image with the logger channels they show, and rewrites or
 * removes those that differ. PrepareCanDisplays walks the network's devices, tests each display
 * image and adapts a copy of those that fail. Each slot field has a Pruefe method that compares
 * and a Setze method that writes; slotMatches chains the first kind and adaptSlot runs the second.
 * What Setze writes, Pruefe must accept, or an adapted display would be reported again. Removing a
 * slot shifts the ones above it, so the adapting loops run from the highest slot down.
 */
#include "logger/images/can_display_mediator.h"

#include "foundation/util/ansi.h"
#include "logger/images/float_equal.h"

#include <algorithm>

namespace logger::images {

namespace {

constexpr int kSlots = 4;
// Loggers with this type code keep their alarm flags and unit code in other channel fields than
// the rest, and their value pointer gets no offset for channel 2.
constexpr std::uint8_t kEightChannelLogger = 10;
constexpr std::uint8_t kSlotPreAlarmBit = 0x10;
constexpr std::uint8_t kShowAlarmAlarmActive = 0x11;

// The slots in use, never more than there are.
int slotsInUse(const TIxon200& display) {
    // The count byte may exceed the slots, so 255 gives 4 and 0 gives 0, which makes the loops
    // over the slots do nothing.
    return std::min<int>(display.GetAktKanaele(), kSlots);
}

// A channel without an owner answers 0, which matches neither the eight-channel code nor the range
// 1 to 4 that KanalHatVorAlarmAktiv tests.
std::uint8_t typeCodeOf(const tIxon200Kanal& channel) {
    return channel.owner() ? channel.owner()->GetIxonTyp() : 0;
}

// A slot stores its identifier in 16 bits, so only the low 16 bits of canId count: 65541 (0x10005)
// matches a slot that holds 5.
bool sameId(std::uint16_t slotId, std::int32_t canId) {
    return slotId == static_cast<std::uint16_t>(canId);
}

// Removes blanks at the end only; leading blanks and other white space stay. An all-blank text
// becomes empty.
QString trimmedRight(QString s) {
    while (!s.isEmpty() && s.back() == QLatin1Char(' '))
        s.chop(1);
    return s;
}

// Number of values a channel contributes to the measurement reply, 0 to 3. Bits 1 and 8 together
// count as one value, bits 2 and 4 as one each: mode 9 gives 1, mode 6 gives 2, mode 15 gives 3.
int kindCount(std::uint8_t storageMode) {
    return ((storageMode & 0x09) != 0 ? 1 : 0) + ((storageMode & 0x02) != 0 ? 1 : 0) +
           ((storageMode & 0x04) != 0 ? 1 : 0);
}

// The alarm flags sit in a different channel field depending on the logger type.
// KanalHatVorAlarmAktiv picks the field the same way, so the two have to change together.
std::uint8_t alarmModeOf(const tIxon200Kanal& channel) {
    return typeCodeOf(channel) == kEightChannelLogger ? channel.getAlarmAusgang() : channel.getRelModus();
}

}  // namespace

// --- network view ------------------------------------------------------------------------------

int MediatorNetwork::FindCanID(std::int32_t canId) const {
    for (std::size_t i = 0; i < devices.size(); ++i) {
        if (devices[i].canId == canId)
            return static_cast<int>(i);
    }
    return -1;
}

// Calling an empty std::function would throw, so a network without a lookup answers null. IsEqual
// takes null as a match, and the display is then left as it is.
std::shared_ptr<const TIxon200> MediatorNetwork::loggerImage(std::int32_t canId) const {
    return logger ? logger(canId) : nullptr;
}

// --- rules -------------------------------------------------------------------------------------

std::uint8_t TCanDisplayMediator::ermittleGueltigenAnzeigeModus(std::uint8_t storageMode,
                                                                std::uint8_t requested) {
    // All requested bits must be stored, not just one of them. With storage mode 6, a request for
    // 2 is kept, while a request for 1 falls through to the search below and becomes 2.
    if ((storageMode & requested) == requested)
        return requested;
    // The order of this list is the preference when the requested kind is not stored: mode 12
    // gives 4, not 8.
    for (std::uint8_t kind : {1, 2, 4, 8}) {
        if ((storageMode & kind) != 0)
            return kind;
    }
    // Reached when none of the four bits is stored. Handing the request back makes
    // PruefeAnzeigeModus succeed, so such a channel does not flag the slot on this field.
    return requested;
}

// Zero-based position of a value among those of one channel. The order in the reply is kind 4
// first, then 2, then 1 or 8, with kinds that are not stored left out. Mode 7 puts kind 4 at 0,
// kind 2 at 1 and kind 1 at 2.
std::uint8_t TCanDisplayMediator::BerechneMesswertPointer(int count, std::uint8_t storageMode,
                                                          std::uint8_t displayMode) {
    switch (count) {
        case 2:
            switch (displayMode) {
                case 1:
                case 8:
                    return 1;
                case 2:
                    // With two values stored, kind 2 comes second only when its partner is kind 4,
                    // which is mode 6. Beside kind 1 or 8, as in mode 3, it comes first.
                    return storageMode == 6 ? 1 : 0;
                default:
                    return 0;
            }
        case 3:
            switch (displayMode) {
                case 1:
                case 8:
                    return 2;
                case 2:
                    return 1;
                default:
                    return 0;
            }
        default:
            // A single stored value can only be at position 0; a count of 0 gets the same answer.
            return 0;
    }
}

// Position within the channel plus, for channel 2, the number of values channel 1 sends. If
// channel 1 stores mode 7 (three values) and channel 2 stores mode 3, showing kind 1 of channel 2
// gives 1 + 3 = 4.
std::uint8_t TCanDisplayMediator::ermittleMesswertPointer(std::uint8_t displayMode,
                                                          const tIxon200Kanal& channel, int channelNumber) {
    const std::uint8_t mode = channel.getSpeicherModus();
    int pointer = BerechneMesswertPointer(kindCount(mode), mode, displayMode);
    if (typeCodeOf(channel) < kEightChannelLogger && channelNumber == 2) {
        // Channel 2's values follow channel 1's in the reply.
        if (const tIxon200Kanal* first = channel.owner()->getKanal(1))
            pointer += kindCount(first->getSpeicherModus());
    }
    // The cast loses nothing: the largest sum is 2 + 3 = 5.
    return static_cast<std::uint8_t>(pointer);
}

// The flag byte carries two independent bits: pre selects 0x10, otherwise 0x01 is tested.
bool TCanDisplayMediator::IstAlarmAktiv(std::uint8_t flags, bool pre) {
    return (flags & (pre ? kSlotPreAlarmBit : 0x01)) != 0;
}

bool TCanDisplayMediator::Ixon200VorAlarm(std::uint8_t flags) {
    return (flags & kSlotPreAlarmBit) != 0;
}

// Reads the pre-alarm bit from the field that the logger type uses. Types other than 1 to 4 and 10
// count as having no pre-alarm, whatever their flags hold.
bool TCanDisplayMediator::KanalHatVorAlarmAktiv(const tIxon200Kanal& channel) {
    const std::uint8_t type = typeCodeOf(channel);
    if (type >= 1 && type <= 4)
        return Ixon200VorAlarm(channel.getRelModus());
    if (type == kEightChannelLogger)
        return Ixon200VorAlarm(channel.getAlarmAusgang());
    return false;
}

// Condition shared by the pre-alarm limits and both alarm groups, in checking as well as in
// setting. It depends only on the display's and the channel's own data, not on slot fields, so
// these fields can be set in any order.
bool TCanDisplayMediator::preAlarmApplies(const TIxon200& display, const tIxon200Kanal& channel) {
    return display.NewEEProm() && channel.GetNewEEprom() && KanalHatVorAlarmAktiv(channel);
}

QString TCanDisplayMediator::ReturnPassendeEinheit(const tIxon200Kanal& channel) const {
    QString name = typeCodeOf(channel) == kEightChannelLogger ? units_.RtLongLong(channel.getEinheitLang())
                                                              : units_.RtLong(channel.getEinheit());
    // The length is taken before the blanks are removed, so a name of two letters and two trailing
    // blanks also goes through RtKurz.
    if (name.size() > 3)
        name = units_.RtKurz(name);
    return trimmedRight(name);
}

// --- check and set pairs -----------------------------------------------------------------------

bool TCanDisplayMediator::PruefeEinheit(const TIxon200& d, const tIxon200Kanal& c, int n) const {
    // The slot holds ANSI text that may be padded with blanks, so it is converted and trimmed
    // before the comparison. The limit of 3 characters has to be the same here and in
    // SetzeEinheit.
    return trimmedRight(foundation::util::fromAnsi(d.getCDEinheit(n))) == ReturnPassendeEinheit(c).left(3);
}
void TCanDisplayMediator::SetzeEinheit(TIxon200& d, const tIxon200Kanal& c, int n) const {
    d.setCDEinheit(n, foundation::util::toAnsi(ReturnPassendeEinheit(c).left(3)));
}

bool TCanDisplayMediator::PruefeKommastelle(const TIxon200& d, const tIxon200Kanal& c, int n) const {
    return d.getCDKommastelle(n) == c.getKommastelle();
}
void TCanDisplayMediator::SetzeKommastelle(TIxon200& d, const tIxon200Kanal& c, int n) const {
    d.setCDKommastelle(n, c.getKommastelle());
}

bool TCanDisplayMediator::PruefeDarstMin(const TIxon200& d, const tIxon200Kanal& c, int n) const {
    // The two display range limits are compared through sameFloat, while the other numeric fields
    // use plain equality.
    return sameFloat(d.getCDdst_Min(n), c.getDarstellungsgroesse_min());
}
void TCanDisplayMediator::SetzeDarstMin(TIxon200& d, const tIxon200Kanal& c, int n) const {
    d.setCDdst_Min(n, c.getDarstellungsgroesse_min());
}

bool TCanDisplayMediator::PruefeDarstMax(const TIxon200& d, const tIxon200Kanal& c, int n) const {
    return sameFloat(d.getCDDST_Max(n), c.getDarstellungsgroesse_max());
}
void TCanDisplayMediator::SetzeDarstMax(TIxon200& d, const tIxon200Kanal& c, int n) const {
    d.setCDDST_Max(n, c.getDarstellungsgroesse_max());
}

bool TCanDisplayMediator::PruefeAlarmModus(const TIxon200& d, const tIxon200Kanal& c, int n) const {
    // Compares the whole flag byte, so switching only the pre-alarm bit at the channel already
    // makes the slot differ.
    return d.getCDAlarmmodus(n) == alarmModeOf(c);
}
void TCanDisplayMediator::SetzeAlarmModus(TIxon200& d, const tIxon200Kanal& c, int n) const {
    d.setCDAlarmmodus(n, alarmModeOf(c));
}

bool TCanDisplayMediator::PruefeAlarmMax(const TIxon200& d, const tIxon200Kanal& c, int n) const {
    return d.getCDAlarmMax(n) == c.getAlarmMax();
}
void TCanDisplayMediator::SetzeAlarmMax(TIxon200& d, const tIxon200Kanal& c, int n) const {
    d.setCDAlarmMax(n, c.getAlarmMax());
}

bool TCanDisplayMediator::PruefeAlarmMin(const TIxon200& d, const tIxon200Kanal& c, int n) const {
    return d.getCDAlarmMin(n) == c.getAlarmMin();
}
void TCanDisplayMediator::SetzeAlarmMin(TIxon200& d, const tIxon200Kanal& c, int n) const {
    d.setCDAlarmMin(n, c.getAlarmMin());
}

bool TCanDisplayMediator::PruefeAlarmHyst(const TIxon200& d, const tIxon200Kanal& c, int n) const {
    return d.getCDAlarmHysteres(n) == c.getAlarmHysterese();
}
void TCanDisplayMediator::SetzeAlarmHyst(TIxon200& d, const tIxon200Kanal& c, int n) const {
    d.setCDAlarmHysteres(n, c.getAlarmHysterese());
}

bool TCanDisplayMediator::PruefeSpeicherRate(const TIxon200& d, const tIxon200Kanal& c, int n) const {
    return d.getCDSpeicherrate(n) == c.getSpeicherRate();
}
void TCanDisplayMediator::SetzeSpeicherRate(TIxon200& d, const tIxon200Kanal& c, int n) const {
    d.setCDSpeicherrate(n, c.getSpeicherRate());
}

bool TCanDisplayMediator::PruefeAlarmSpeicherintervalle(const TIxon200& d, const tIxon200Kanal& c,
                                                        int n) const {
    return d.getCDAlarm_Speicherintervalle(n) == c.getAlarm_SpeicherIntervalle();
}
void TCanDisplayMediator::SetzeAlarmSpeicherintervalle(TIxon200& d, const tIxon200Kanal& c, int n) const {
    d.setCDAlarm_Speicherintervalle(n, c.getAlarm_SpeicherIntervalle());
}

bool TCanDisplayMediator::PruefeSpeichermodus(const TIxon200& d, const tIxon200Kanal& c, int n) const {
    return d.getCDSpeichermodus(n) == c.getSpeicherModus();
}
void TCanDisplayMediator::SetzeSpeichermodus(TIxon200& d, const tIxon200Kanal& c, int n) const {
    d.setCDSpeichermodus(n, c.getSpeicherModus());
}

// Checks the slot's own choice against what the channel stores, not against a channel setting. The
// slot passes when the rule would leave its choice unchanged.
bool TCanDisplayMediator::PruefeAnzeigeModus(const TIxon200& d, const tIxon200Kanal& c, int n) const {
    return d.getCDAnzeigeModus(n) ==
           ermittleGueltigenAnzeigeModus(c.getSpeicherModus(), d.getCDAnzeigeModus(n));
}
// Keeps the kind the slot shows as long as the channel still stores it. A slot showing 4 on a
// channel with mode 3 changes to 1, while a slot showing 2 stays at 2.
void TCanDisplayMediator::SetzeAnzeigeModus(TIxon200& d, const tIxon200Kanal& c, int n) const {
    d.setCDAnzeigeModus(n, ermittleGueltigenAnzeigeModus(c.getSpeicherModus(), d.getCDAnzeigeModus(n)));
}

// Slot number n and channel number k differ in general: slot 3 may show channel 2. In slotMatches
// the display mode has already passed its check when this one runs, so the position is derived
// from an accepted mode.
bool TCanDisplayMediator::PruefeMesswertPointer(const TIxon200& d, const tIxon200Kanal& c, int n,
                                                int k) const {
    return d.getCDMesswertPointer(n) == ermittleMesswertPointer(d.getCDAnzeigeModus(n), c, k);
}
void TCanDisplayMediator::SetzeMesswertPointer(TIxon200& d, const tIxon200Kanal& c, int n, int k) const {
    d.setCDMesswertPointer(n, ermittleMesswertPointer(d.getCDAnzeigeModus(n), c, k));
}

// A differing value here is no reason to adapt a display. It is reset to 0 when the slot is
// adapted because of another field.
bool TCanDisplayMediator::PruefeAlarmDarstellung(const TIxon200&, const tIxon200Kanal&, int) const {
    return true;
}
void TCanDisplayMediator::SetzeAlarmDarstellung(TIxon200& d, const tIxon200Kanal&, int n) const {
    d.SetCDAlarmDarstellung(n, 0);
}

// Without an applicable pre-alarm, whatever the slot holds is accepted. A pre-alarm switched off
// at the channel is still noticed, because PruefeAlarmModus compares the flag byte that contains
// its bit.
bool TCanDisplayMediator::PruefeVorAlarmMin(const TIxon200& d, const tIxon200Kanal& c, int n) const {
    return !preAlarmApplies(d, c) || d.GetCDVorAlarmMin(n) == c.GetVorAlarmMin();
}
// Writes kRawNotSet when the pre-alarm does not apply, so no old limit stays behind in an adapted
// slot.
void TCanDisplayMediator::SetzeVorAlarmMin(TIxon200& d, const tIxon200Kanal& c, int n) const {
    d.SetCDVorAlarmMin(n, preAlarmApplies(d, c) ? c.GetVorAlarmMin() : kRawNotSet);
}

bool TCanDisplayMediator::PruefeVorAlarmMax(const TIxon200& d, const tIxon200Kanal& c, int n) const {
    return !preAlarmApplies(d, c) || d.GetCDVorAlarmMax(n) == c.GetVorAlarmMax();
}
void TCanDisplayMediator::SetzeVorAlarmMax(TIxon200& d, const tIxon200Kanal& c, int n) const {
    d.SetCDVorAlarmMax(n, preAlarmApplies(d, c) ? c.GetVorAlarmMax() : kRawNotSet);
}

// The group of the main alarm hangs on the pre-alarm condition too, and SetzeAlarmGruppe writes 0
// when that does not hold.
bool TCanDisplayMediator::PruefeAlarmGruppe(const TIxon200& d, const tIxon200Kanal& c, int n) const {
    return !preAlarmApplies(d, c) || d.GetCDAlarmGruppe(n) == c.GetAlarmGroup();
}
void TCanDisplayMediator::SetzeAlarmGruppe(TIxon200& d, const tIxon200Kanal& c, int n) const {
    d.SetCDAlarmGruppe(n, preAlarmApplies(d, c) ? c.GetAlarmGroup() : 0);
}

bool TCanDisplayMediator::PruefeVorAlarmGruppe(const TIxon200& d, const tIxon200Kanal& c, int n) const {
    return !preAlarmApplies(d, c) || d.GetCDVorAlarmGruppe(n) == c.GetVorAlarmGroup();
}
void TCanDisplayMediator::SetzeVorAlarmGruppe(TIxon200& d, const tIxon200Kanal& c, int n) const {
    d.SetCDVorAlarmGruppe(n, preAlarmApplies(d, c) ? c.GetVorAlarmGroup() : 0);
}

// Like PruefeAlarmDarstellung, this never flags a slot; adaptSlot writes the fixed value anyway.
bool TCanDisplayMediator::PruefeAlarmAuswertung(const TIxon200&, const tIxon200Kanal&, int) const {
    return true;
}
void TCanDisplayMediator::SetzeAlarmAuswertung(TIxon200& d, const tIxon200Kanal&, int n) const {
    d.SetCDAlarmauswertung(n, kShowAlarmAlarmActive);
}

// --- a slot against its channel ----------------------------------------------------------------

const tIxon200Kanal* TCanDisplayMediator::slotChannel(const TIxon200& display, const TIxon200& logger,
                                                      int n) {
    return logger.getKanal(display.GetCDKanal(n));
}

// A channel that does not log fails at once, which leads PasseCandisplayan to remove the slot.
// Identifier, type code, channel number and Beschriftung are not compared here and not changed by
// adaptSlot. A new field with a real check belongs in this chain, in adaptSlot and in
// KopiereKanal.
bool TCanDisplayMediator::slotMatches(const TIxon200& d, const tIxon200Kanal& c, int n) const {
    const int k = d.GetCDKanal(n);
    return c.getLoggingModus() != 0 && PruefeEinheit(d, c, n) && PruefeKommastelle(d, c, n) &&
           PruefeDarstMin(d, c, n) && PruefeDarstMax(d, c, n) && PruefeAlarmModus(d, c, n) &&
           PruefeAlarmMax(d, c, n) && PruefeAlarmMin(d, c, n) && PruefeAlarmHyst(d, c, n) &&
           PruefeSpeicherRate(d, c, n) && PruefeAlarmSpeicherintervalle(d, c, n) &&
           PruefeSpeichermodus(d, c, n) && PruefeAnzeigeModus(d, c, n) && PruefeMesswertPointer(d, c, n, k) &&
           PruefeAlarmAuswertung(d, c, n) && PruefeAlarmDarstellung(d, c, n) && PruefeAlarmGruppe(d, c, n) &&
           PruefeVorAlarmGruppe(d, c, n) && PruefeVorAlarmMax(d, c, n) && PruefeVorAlarmMin(d, c, n);
}

// Overwrites the slot's settings whether they differ or not. It does not set the changed flag;
// that is left to the caller.
void TCanDisplayMediator::adaptSlot(TIxon200& d, const tIxon200Kanal& c, int n) const {
    const int k = d.GetCDKanal(n);
    SetzeEinheit(d, c, n);
    SetzeKommastelle(d, c, n);
    SetzeDarstMin(d, c, n);
    SetzeDarstMax(d, c, n);
    SetzeAlarmModus(d, c, n);
    SetzeAlarmMax(d, c, n);
    SetzeAlarmMin(d, c, n);
    SetzeAlarmHyst(d, c, n);
    SetzeSpeicherRate(d, c, n);
    SetzeAlarmSpeicherintervalle(d, c, n);
    SetzeSpeichermodus(d, c, n);
    SetzeAnzeigeModus(d, c, n);  // before the value pointer, which depends on it
    SetzeMesswertPointer(d, c, n, k);
    SetzeAlarmDarstellung(d, c, n);
    SetzeVorAlarmMin(d, c, n);
    SetzeVorAlarmMax(d, c, n);
    SetzeAlarmGruppe(d, c, n);
    SetzeVorAlarmGruppe(d, c, n);
    SetzeAlarmAuswertung(d, c, n);
}

// --- whole displays ----------------------------------------------------------------------------

bool TCanDisplayMediator::IsEqual(const TIxon200& display, const TIxon200* logger) const {
    // With no image there is nothing to compare with, and the display must not be flagged for
    // that.
    if (!logger)
        return true;
    for (int n = 1; n <= slotsInUse(display); ++n) {
        // Slots that show other loggers are skipped, so a display that does not show this logger
        // at all counts as equal.
        if (display.GetCDCanKennung(n) != logger->getkennung())
            continue;
        const tIxon200Kanal* channel = slotChannel(display, *logger, n);
        if (!channel || !slotMatches(display, *channel, n))
            return false;
    }
    return true;
}

// The answer runs opposite to IsEqual: true means the display needs adapting. A display with no
// slots in use gives false.
bool TCanDisplayMediator::PruefeLoadedCanDisplay(const TIxon200& display,
                                                 const MediatorNetwork& network) const {
    for (int n = 1; n <= slotsInUse(display); ++n) {
        const std::uint16_t id = display.GetCDCanKennung(n);
        // A device missing from the list and a listed device without an image are different cases:
        // the first flags the display, the second passes through IsEqual as a match.
        if (network.FindCanID(id) < 0)
            return true;
        const auto logger = network.loggerImage(id);
        if (!IsEqual(display, logger.get()))
            return true;
    }
    return false;
}

bool TCanDisplayMediator::PruefeCanDisplayGueltig(const TIxon200& display,
                                                  const MediatorNetwork& network) const {
    return !PruefeLoadedCanDisplay(display, network);
}

bool TCanDisplayMediator::PruefeCandisplaysaufGueltigkeit(const MediatorNetwork& network) const {
    for (const auto& device : network.devices) {
        // Displays without an image cannot be checked and do not make the network invalid.
        if (device.typeCode == 30 && device.image && !PruefeCanDisplayGueltig(*device.image, network))
            return false;
    }
    return true;
}

std::vector<std::pair<int, std::shared_ptr<TCanDisplay>>> TCanDisplayMediator::PrepareCanDisplays(
    const MediatorNetwork& network) const {
    std::vector<std::pair<int, std::shared_ptr<TCanDisplay>>> adapted;
    for (int i = 0; i < network.GetCount(); ++i) {
        const auto& device = network.devices[static_cast<std::size_t>(i)];
        // Type code and image kind must both say CAN display before the image is copied into a
        // TCanDisplay.
        if (device.typeCode != 30 || !device.image || device.image->kind() != ImageKind::CanDisplay)
            continue;
        if (PruefeCanDisplayGueltig(*device.image, network))
            continue;
        auto display = std::make_shared<TCanDisplay>();
        display->Assign(*device.image);
        passeLoadedCandisplayAn(*display, network);
        // Needed even after adapting, because adaptSlot leaves the flag alone and only slot
        // removal sets it. A display with nothing but copied settings would otherwise stay
        // unmarked.
        display->SetisChanged(true);
        adapted.emplace_back(i, std::move(display));
    }
    return adapted;
}

void TCanDisplayMediator::passeLoadedCandisplayAn(TCanDisplay& display,
                                                  const MediatorNetwork& network) const {
    for (int n = slotsInUse(display); n >= 1; --n) {
        // One removal call can take out several slots. With a missing logger in slots 1 and 3 and
        // another in slot 2, step 3 removes both and leaves one slot in use; step 2 is skipped,
        // and step 1 examines the remaining logger.
        if (n > slotsInUse(display))
            continue;  // removals below moved the slots down
        const std::uint16_t id = display.GetCDCanKennung(n);
        if (network.FindCanID(id) < 0) {
            IxonWillBeDeleted(display, id, false);
            continue;
        }
        // The local shared pointer keeps the image alive while the raw pointer and reference to it
        // are in use below.
        const auto logger = network.loggerImage(id);
        // PasseCandisplayan handles all slots in use that show this logger, not just slot n.
        // Without an image the slot stays unchanged.
        if (logger && !IsEqual(display, logger.get()))
            PasseCandisplayan(display, *logger);
    }
}

void TCanDisplayMediator::PasseCandisplayan(TCanDisplay& display, const TIxon200& logger) const {
    // Going down means that the slots a removal shifts into position n have already been handled.
    for (int n = slotsInUse(display); n >= 1; --n) {
        if (display.GetCDCanKennung(n) != logger.getkennung())
            continue;
        const tIxon200Kanal* channel = slotChannel(display, logger, n);
        // The null test has to come first. A channel the logger lacks and one that does not log
        // both lead to removal, matching the two ways a slot fails in IsEqual.
        if (!channel || channel->getLoggingModus() == 0) {
            KopiereKanal(display, n);
            continue;
        }
        adaptSlot(display, *channel, n);
    }
}

// A removal run does not stop at the first hit but takes out each slot in use that names the
// identifier. It returns false even then, so the result tells something only with queryOnly.
bool TCanDisplayMediator::IxonWillBeDeleted(TCanDisplay& display, std::int32_t canId, bool queryOnly) const {
    for (int n = slotsInUse(display); n >= 1; --n) {
        if (!sameId(display.GetCDCanKennung(n), canId))
            continue;
        if (queryOnly)
            return true;
        KopiereKanal(display, n);
        display.SetisChanged(true);
    }
    return false;
}

// Looks past the count, unlike a query through IxonWillBeDeleted. With two slots in use and the
// identifier left in slot 3, this answers true and the query false.
bool TCanDisplayMediator::hasCanID(const TIxon200& display, std::int32_t canId) const {
    for (int n = 1; n <= kSlots; ++n) {
        if (sameId(display.GetCDCanKennung(n), canId))
            return true;
    }
    return false;
}

void TCanDisplayMediator::KopiereKanal(TCanDisplay& d, int n) const {
    if (n < 1)
        return;
    // Slot 5 does not exist: its getters answer the neutral values that slot 4 takes.
    for (int i = n; i <= kSlots; ++i) {
        // The copy has to run upward, so that each slot is read before it is overwritten. Removing
        // slot 2 copies 3 to 2, 4 to 3 and 5 to 4; the reverse order would spread the neutral
        // values over all of them.
        const int from = i + 1;
        // Identifier, type code and channel number move along with the settings, so a shifted slot
        // still shows the same channel. A slot field left out of this list would stay behind and
        // end up beside another channel's data.
        d.SetCDCanKennung(i, d.GetCDCanKennung(from));
        d.SetCDIxonTyp(i, d.GetCDIxonTyp(from));
        d.SetCDKanal(i, d.GetCDKanal(from));
        d.setCDEinheit(i, d.getCDEinheit(from));
        d.setCDKommastelle(i, d.getCDKommastelle(from));
        d.setCDdst_Min(i, d.getCDdst_Min(from));
        d.setCDDST_Max(i, d.getCDDST_Max(from));
        d.setCDBeschriftung(i, d.getCDBeschriftung(from));
        d.setCDAlarmmodus(i, d.getCDAlarmmodus(from));
        d.setCDAlarmMax(i, d.getCDAlarmMax(from));
        d.setCDAlarmMin(i, d.getCDAlarmMin(from));
        d.setCDAlarmHysteres(i, d.getCDAlarmHysteres(from));
        d.setCDSpeicherrate(i, d.getCDSpeicherrate(from));
        d.setCDAlarm_Speicherintervalle(i, d.getCDAlarm_Speicherintervalle(from));
        d.setCDSpeichermodus(i, d.getCDSpeichermodus(from));
        d.setCDAnzeigeModus(i, d.getCDAnzeigeModus(from));
        d.setCDMesswertPointer(i, d.getCDMesswertPointer(from));
        d.SetCDAlarmDarstellung(i, d.GetCDAlarmDarstellung(from));
        d.SetCDVorAlarmMin(i, d.GetCDVorAlarmMin(from));
        d.SetCDVorAlarmMax(i, d.GetCDVorAlarmMax(from));
        d.SetCDAlarmGruppe(i, d.GetCDAlarmGruppe(from));
        d.SetCDVorAlarmGruppe(i, d.GetCDVorAlarmGruppe(from));
        d.SetCDAlarmauswertung(i, d.GetCDAlarmauswertung(from));
    }
    d.SetisChanged(true);
    // Without this test a count of 0 would wrap to 255 in the byte, which slotsInUse reads as four
    // slots in use.
    if (d.GetAktKanaele() > 0)
        d.SetAktKanaele(static_cast<std::uint8_t>(d.GetAktKanaele() - 1));
}

}  // namespace logger::images
