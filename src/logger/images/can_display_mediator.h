#pragma once
// `TCanDisplayMediator`: the rules that decide whether a CAN display image still matches the logger
// channels its slots show, and that adapt it (copy the channel's settings into the slot, remove slots
// whose logger is gone or whose channel does not log, mark the display for programming). Stateless.
//
// Slots are numbered 1..4; the slots in use are 1..GetAktKanaele, never more than 4 (an erased EEPROM
// says 255). A slot that names a channel its logger does not have is treated like a channel that does
// not log: it does not match and adapting removes it.

#include "logger/images/can_display.h"
#include "logger/images/channel.h"
#include "logger/images/unit_names.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace logger::images {

// A logger network as the mediator sees it: its devices in list order, and the image the system
// tables hold for any CAN identifier (none when they hold none).
struct MediatorNetwork {
    struct Device {
        std::int32_t canId = 0;
        std::uint8_t typeCode = 0;
        std::shared_ptr<const TIxon200> image;
    };
    std::vector<Device> devices;
    std::function<std::shared_ptr<const TIxon200>(std::int32_t canId)> logger;

    // List index of the first device with the identifier, -1 when none.
    int FindCanID(std::int32_t canId) const;
    int GetCount() const { return static_cast<int>(devices.size()); }
    std::shared_ptr<const TIxon200> loggerImage(std::int32_t canId) const;
};

class TCanDisplayMediator {
public:
    // The unit table names the units the slots show.
    explicit TCanDisplayMediator(const UnitNames& units) : units_(units) {}

    // The unit text a display shows for a channel: the unit table's name of the channel's unit code,
    // its two-character code when the name is longer than 3 characters, trailing blanks removed.
    QString ReturnPassendeEinheit(const tIxon200Kanal& channel) const;

    // True when every slot in use that shows this logger matches its channel; true without a logger.
    bool IsEqual(const TIxon200& display, const TIxon200* logger) const;
    // True when the display needs adapting: a slot in use names a device the network lacks, or one
    // whose image does not match.
    bool PruefeLoadedCanDisplay(const TIxon200& display, const MediatorNetwork& network) const;
    bool PruefeCanDisplayGueltig(const TIxon200& display, const MediatorNetwork& network) const;
    // False as soon as one CAN display of the network (type code 30) needs adapting.
    bool PruefeCandisplaysaufGueltigkeit(const MediatorNetwork& network) const;
    // Every CAN display of the network that needs adapting, adapted and marked changed: new images
    // (the network's own stay untouched), with the index of the device they replace.
    std::vector<std::pair<int, std::shared_ptr<TCanDisplay>>> PrepareCanDisplays(
        const MediatorNetwork& network) const;

    // Adapts the display to the network's current loggers. The slots are walked from the highest
    // down, so a removal never moves an unexamined slot into a position already passed.
    void passeLoadedCandisplayAn(TCanDisplay& display, const MediatorNetwork& network) const;
    // Copies the settings of the logger's channels into every slot that shows the logger; a slot whose
    // channel does not log is removed.
    void PasseCandisplayan(TCanDisplay& display, const TIxon200& logger) const;
    // Walks the slots in use downward; at a slot naming canId: with queryOnly answers true at once,
    // otherwise removes the slot. False otherwise.
    bool IxonWillBeDeleted(TCanDisplay& display, std::int32_t canId, bool queryOnly) const;
    // True when any of the four slots (in use or not) names canId.
    bool hasCanID(const TIxon200& display, std::int32_t canId) const;
    // Removes slot n: the slots above move down one, slot 4 takes the neutral values, the count goes
    // down by one (never below 0) and the display is marked changed. Nothing for n below 1.
    void KopiereKanal(TCanDisplay& display, int n) const;

    // Check and set of each slot field against the channel (n the slot, k the channel number).
    bool PruefeEinheit(const TIxon200& d, const tIxon200Kanal& c, int n) const;
    void SetzeEinheit(TIxon200& d, const tIxon200Kanal& c, int n) const;
    bool PruefeKommastelle(const TIxon200& d, const tIxon200Kanal& c, int n) const;
    void SetzeKommastelle(TIxon200& d, const tIxon200Kanal& c, int n) const;
    bool PruefeDarstMin(const TIxon200& d, const tIxon200Kanal& c, int n) const;
    void SetzeDarstMin(TIxon200& d, const tIxon200Kanal& c, int n) const;
    bool PruefeDarstMax(const TIxon200& d, const tIxon200Kanal& c, int n) const;
    void SetzeDarstMax(TIxon200& d, const tIxon200Kanal& c, int n) const;
    bool PruefeAlarmModus(const TIxon200& d, const tIxon200Kanal& c, int n) const;
    void SetzeAlarmModus(TIxon200& d, const tIxon200Kanal& c, int n) const;
    bool PruefeAlarmMax(const TIxon200& d, const tIxon200Kanal& c, int n) const;
    void SetzeAlarmMax(TIxon200& d, const tIxon200Kanal& c, int n) const;
    bool PruefeAlarmMin(const TIxon200& d, const tIxon200Kanal& c, int n) const;
    void SetzeAlarmMin(TIxon200& d, const tIxon200Kanal& c, int n) const;
    bool PruefeAlarmHyst(const TIxon200& d, const tIxon200Kanal& c, int n) const;
    void SetzeAlarmHyst(TIxon200& d, const tIxon200Kanal& c, int n) const;
    bool PruefeSpeicherRate(const TIxon200& d, const tIxon200Kanal& c, int n) const;
    void SetzeSpeicherRate(TIxon200& d, const tIxon200Kanal& c, int n) const;
    bool PruefeAlarmSpeicherintervalle(const TIxon200& d, const tIxon200Kanal& c, int n) const;
    void SetzeAlarmSpeicherintervalle(TIxon200& d, const tIxon200Kanal& c, int n) const;
    bool PruefeSpeichermodus(const TIxon200& d, const tIxon200Kanal& c, int n) const;
    void SetzeSpeichermodus(TIxon200& d, const tIxon200Kanal& c, int n) const;
    bool PruefeAnzeigeModus(const TIxon200& d, const tIxon200Kanal& c, int n) const;
    void SetzeAnzeigeModus(TIxon200& d, const tIxon200Kanal& c, int n) const;
    bool PruefeMesswertPointer(const TIxon200& d, const tIxon200Kanal& c, int n, int k) const;
    void SetzeMesswertPointer(TIxon200& d, const tIxon200Kanal& c, int n, int k) const;
    bool PruefeAlarmDarstellung(const TIxon200& d, const tIxon200Kanal& c, int n) const;
    void SetzeAlarmDarstellung(TIxon200& d, const tIxon200Kanal& c, int n) const;
    bool PruefeVorAlarmMin(const TIxon200& d, const tIxon200Kanal& c, int n) const;
    void SetzeVorAlarmMin(TIxon200& d, const tIxon200Kanal& c, int n) const;
    bool PruefeVorAlarmMax(const TIxon200& d, const tIxon200Kanal& c, int n) const;
    void SetzeVorAlarmMax(TIxon200& d, const tIxon200Kanal& c, int n) const;
    bool PruefeAlarmGruppe(const TIxon200& d, const tIxon200Kanal& c, int n) const;
    void SetzeAlarmGruppe(TIxon200& d, const tIxon200Kanal& c, int n) const;
    bool PruefeVorAlarmGruppe(const TIxon200& d, const tIxon200Kanal& c, int n) const;
    void SetzeVorAlarmGruppe(TIxon200& d, const tIxon200Kanal& c, int n) const;
    bool PruefeAlarmAuswertung(const TIxon200& d, const tIxon200Kanal& c, int n) const;
    void SetzeAlarmAuswertung(TIxon200& d, const tIxon200Kanal& c, int n) const;

    // The value kind a slot can show: the requested one when the storage mode has all its bits, else
    // the first of 1, 2, 4, 8 that the mode stores, else the requested one.
    static std::uint8_t ermittleGueltigenAnzeigeModus(std::uint8_t storageMode, std::uint8_t requested);
    // Position of the shown value in the logger's measurement reply; channel 2 of a two-channel logger
    // comes after channel 1's values.
    static std::uint8_t ermittleMesswertPointer(std::uint8_t displayMode, const tIxon200Kanal& channel,
                                                int channelNumber);
    static std::uint8_t BerechneMesswertPointer(int kindCount, std::uint8_t storageMode,
                                                std::uint8_t displayMode);
    static bool KanalHatVorAlarmAktiv(const tIxon200Kanal& channel);
    static bool IstAlarmAktiv(std::uint8_t flags, bool pre);
    static bool Ixon200VorAlarm(std::uint8_t flags);

private:
    // The channel a slot in use shows, when the logger has it.
    static const tIxon200Kanal* slotChannel(const TIxon200& display, const TIxon200& logger, int n);
    static bool preAlarmApplies(const TIxon200& display, const tIxon200Kanal& channel);
    bool slotMatches(const TIxon200& display, const tIxon200Kanal& channel, int n) const;
    void adaptSlot(TIxon200& display, const tIxon200Kanal& channel, int n) const;

    const UnitNames& units_;
};

// The program's mediator over the program's unit table: setup::CanDisplayMediator (setup/unit_table.h).

}  // namespace logger::images
