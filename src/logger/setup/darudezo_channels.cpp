// The channel records of the set-up: adding device and derived-line records, deleting them, numbering
// derived lines, and creating the data lines.

#include "foundation/time/markers.h"
#include "logger/images/channel.h"
#include "logger/images/raw_scale.h"
#include "logger/services.h"
#include "logger/setup/darudezo.h"
#include "logger/setup/sensor_table.h"
#include "logger/setup/unit_table.h"

#include <algorithm>
#include <optional>

namespace logger::setup {

using namespace channel_field;
using foundation::time::kNoValue;

namespace {
// The one type code for which AddIxonToKanalListe takes the unit from getEinheitLang instead of
// getEinheit.
constexpr std::uint8_t kEightChannelLogger = 10;
constexpr std::uint8_t kDerivedDecimals = 2;
constexpr std::uint16_t kLimitNotSet = 0xFFFD;
constexpr int kDescriptionLength = 64;

// An alarm limit word in physical units over the channel's display range, or the no-value marker when
// the alarm is off or the limit is not set.
double limitValue(const images::tIxon200Kanal& channel, std::uint16_t word) {
    if (!channel.IstAlarmAktiv() || word == kLimitNotSet)
        return kNoValue;
    const double min = channel.getDarstellungsgroesse_min();
    const double max = channel.getDarstellungsgroesse_max();
    // Linear scaling: word 0 gives min and a word equal to kRawFullScale gives max. With a range
    // of -20 to 80, a word at half of full scale gives 30.
    return min + word * (max - min) / foundation::time::kRawFullScale;
}
}  // namespace

// The list owns the record. Each one is allocated separately, so the pointer survives growth of
// the list but not the deletion of its record. An index out of range gives null.
TKanalRecord* DArudezo::getpKanalrecord(int index) const {
    return index >= 0 && index < channelCount() ? own_.channels[static_cast<std::size_t>(index)].get()
                                                : nullptr;
}

// The out parameter is written in either case, so it is null after a failure.
bool DArudezo::getKanal(int index, TKanalRecord*& record) const {
    record = getpKanalrecord(index);
    return record != nullptr;
}

TKanalRecord* DArudezo::FindeKanalRecord(std::int16_t address, std::int16_t channel) const {
    for (const auto& r : own_.channels) {
        if (r->is(address, channel))
            return r.get();
    }
    return nullptr;
}

// The new record is not in the channel list; the caller owns it. The set-up counts as changed from
// here on, even if the record is dropped again.
std::unique_ptr<TKanalRecord> DArudezo::newKanalRecord() {
    markChanged();
    return std::make_unique<TKanalRecord>();
}

// A sensor not in the sensor table gets 2 decimal places, as derived lines do.
std::uint8_t DArudezo::sensorDecimals(std::int32_t sensor) const {
    FuehlerRecord record;
    return sensors_.rtRecNoByIndex(sensor, record) >= 0 ? record.decimals() : kDerivedDecimals;
}

bool DArudezo::AddToKanalListe(std::int16_t address, std::int16_t channel, std::int32_t sensor,
                               std::int32_t unit, double scale1, double scale2, double lowerLimit,
                               double upperLimit, std::uint8_t flag50, const QString& shortName,
                               const QString& unitText, const QString& description, const QString& formula,
                               std::uint8_t channelMode, TKanalRecord** out) {
    // Negative channel numbers are derived lines, whose addresses stand for a kind and not for a
    // device, so only real channels need an entry in the network list. A refusal comes before
    // anything has been touched.
    if (channel >= 0 && !IsInNetzListe(address, nullptr, nullptr))
        return false;
    TKanalRecord* record = FindeKanalRecord(address, channel);
    // An existing record is filled in a copy and written back in one step, so a cycle that reads it
    // meanwhile sees the old or the new record, never half of the change.
    std::unique_ptr<TKanalRecord> added;
    std::optional<TKanalRecord> staged;
    if (record) {
        staged.emplace(*record);
    } else {
        added = std::make_unique<TKanalRecord>();
    }
    // Exactly one of staged and added is filled, so the code below serves both cases and only the
    // end differs.
    TKanalRecord& r = staged ? *staged : *added;
    r.setDevice(address);
    r.setChannel(channel);
    r.setSensorIndex(sensor);
    r.setUnitIndex(unit);
    r.set(kScale1, scale1);
    r.set(kScale2, scale2);
    r.setLowerLimit(lowerLimit);
    r.setUpperLimit(upperLimit);
    r.setU8(kFlag50, flag50);
    r.setText(kShortName, 11, shortName.left(10));
    r.setText(kUnitText, 5, unitText.left(4));
    r.setU8(kChannelMode, channelMode);
    // Decimal places are chosen only for a new record. An existing one keeps its own, even when
    // the sensor index changes with this call.
    if (added)
        r.setDecimals(channel < 0 ? kDerivedDecimals : sensorDecimals(sensor));
    r.set(kDecimalsTag, kDecimalsTagValue);
    // For a real channel the description and formula arguments are ignored and whatever the record
    // already holds stays.
    if (channel < 0) {
        r.setDescription(description.left(kDescriptionLength));
        r.setFormula(formula.left(50));
    }
    if (staged) {
        // The bytes go into the existing object, so pointers to this record held elsewhere, such
        // as those given to the line list, stay valid.
        record->setBytes(staged->bytes());
    } else {
        // The pointer has to be taken before the move, which leaves added empty.
        record = added.get();
        own_.channels.push_back(std::move(added));
    }
    if (channelsChanged_)
        channelsChanged_();
    markChanged();
    if (out)
        *out = record;
    return true;
}

// Returns true when a record was added and otherwise hands back force, also when there is no
// channel object, in which case nothing is changed.
bool DArudezo::AddIxonToKanalListe(std::int32_t canId, int channel, bool force, bool /*derived*/,
                                   bool inNetwork, std::uint8_t typeCode,
                                   std::shared_ptr<const images::tIxon200Kanal> channelObject,
                                   const QString& name) {
    if (!channelObject)
        return force;
    const auto address = static_cast<std::int16_t>(canId);
    const auto number = static_cast<std::int16_t>(channel);
    TKanalRecord* record = FindeKanalRecord(address, number);
    std::unique_ptr<TKanalRecord> added;
    // Snapshot of the bytes and the bound object. The fields below are rewritten unconditionally,
    // and only the comparison at the end tells whether an existing record really changed.
    TKanalRecord::Bytes before{};
    const images::ChannelObject* boundBefore = nullptr;
    if (record) {
        before = record->bytes();
        boundBefore = record->channelObject().get();
    } else {
        added = std::make_unique<TKanalRecord>();
        record = added.get();
    }
    const images::tIxon200Kanal& c = *channelObject;
    const QString unitName = typeCode == kEightChannelLogger ? units_.RtLongLong(c.getEinheitLang())
                                                             : units_.RtLong(c.getEinheit());

    record->setDevice(address);
    record->setChannel(number);
    record->setDescription(name.left(kDescriptionLength));
    record->set(kScale1, kNoValue);
    record->set(kScale2, kNoValue);
    record->setInUse(inNetwork ? 1 : 0);
    record->setUnitIndex(units_.RtWelches(unitName));
    record->setLowerLimit(limitValue(c, c.getAlarmMin()));
    record->setUpperLimit(limitValue(c, c.getAlarmMax()));
    record->set(kPreAlarmTag, kPreAlarmTagValue);
    record->set(kPreAlarmLow, static_cast<std::int16_t>(c.GetCVorAlarmMin()));
    record->set(kPreAlarmHigh, static_cast<std::int16_t>(c.GetCVorAlarmMax()));
    record->setDecimals(c.getKommastelle());
    // The tag says the decimal places are set: without it a reader would replace the logger's
    // decimal places by those of the sensor table.
    record->set(kDecimalsTag, kDecimalsTagValue);
    record->setU8(kFlag50, 1);
    // Bound only after the last read through c; channelObject must not be used after this move.
    record->setChannelObject(std::move(channelObject));

    if (added) {
        own_.channels.push_back(std::move(added));
        if (channelsChanged_)
            channelsChanged_();
        markChanged();
        return true;
    }
    // Refreshing a known channel concerns only the line list, and only if something differs.
    // Unlike an addition, it neither marks the set-up as changed nor calls channelsChanged_ here.
    if (!record->sameAs(before, boundBefore)) {
        if (LineList* lines = loggerServices().lineList)
            lines->LetItUpdate(record);
    }
    return force;
}

void DArudezo::loescheKanal(int index) {
    TKanalRecord* record = getpKanalrecord(index);
    if (!record)
        return;
    // The order matters: createLines gives the line list raw pointers to these records, so the
    // record is marked and the line list's clean-up runs while it still exists. The erase then
    // destroys it.
    record->setUnusable(1);
    if (LineList* lines = loggerServices().lineList)
        lines->loescheAlleNichtBelegte();
    own_.channels.erase(own_.channels.begin() + index);
    markChanged();
}

void DArudezo::LoescheKanalMitKanalRecord(TKanalRecord* record) {
    for (int i = 0; i < channelCount(); ++i) {
        if (own_.channels[static_cast<std::size_t>(i)].get() == record) {
            loescheKanal(i);
            // The erase has shifted the list and destroyed the record, so the search must end
            // here.
            break;
        }
    }
    // Called here because loescheKanal does not do it; it also runs when the record was not in the
    // list.
    if (channelsChanged_)
        channelsChanged_();
}

// First half of a two-step deletion. Nothing is removed until DeleteAllUnusableChannels, and a
// record whose mark is back at 0 by then stays.
void DArudezo::MarkAllChannelsAsUnusable() {
    for (const auto& r : own_.channels)
        r->setUnusable(1);
}

void DArudezo::DeleteAllUnusableChannels() {
    // As in loescheKanal, the line list is cleaned up before the records are destroyed.
    if (LineList* lines = loggerServices().lineList)
        lines->loescheAlleNichtBelegte();
    const auto freed = std::erase_if(own_.channels, [](const auto& r) { return r->unusable() != 0; });
    // One call however many records went, and none if nothing was removed.
    if (freed > 0 && onDelete_)
        onDelete_();
}

// The callback must not add or delete channel records, because the loop walks the live list.
void DArudezo::EnumerateChannels(std::int16_t address, const ChannelCallback& callback) const {
    if (!callback)
        return;
    for (const auto& r : own_.channels) {
        if (r->device() == address)
            callback(address, r->channel(), r->channelMode());
    }
}

// Gives the number one below the lowest in use for this kind, or -1 if there is none. With -1, -2
// and -5 in use, the candidate goes from -1 to -2, -3 and then -6; the gap at -3 is not filled.
// The order of the records does not affect the result.
std::int16_t DArudezo::firstDerivedNumber(std::int16_t kindAddress) const {
    std::int16_t candidate = -1;
    for (const auto& r : own_.channels) {
        if (r->device() == kindAddress && r->channel() <= candidate)
            candidate = static_cast<std::int16_t>(r->channel() - 1);
    }
    return candidate;
}

// Each kind of derived line has its own negative address and is numbered separately, so channel -1
// can exist under -5 and under -3 at once.
std::int16_t DArudezo::FindeErsteSummenNumber() const {
    return firstDerivedNumber(-5);
}
std::int16_t DArudezo::FindeErsteAverageNumber() const {
    return firstDerivedNumber(-3);
}
std::int16_t DArudezo::FindeErsteMWStandardNumber() const {
    return firstDerivedNumber(-7);
}
std::int16_t DArudezo::FindeErsteMWTurbulenzNumber() const {
    return firstDerivedNumber(-8);
}
std::int16_t DArudezo::FindeErsteTURBUNummer() const {
    return firstDerivedNumber(-6);
}
std::int16_t DArudezo::FindeErstePdWertNummer() const {
    return firstDerivedNumber(-4);
}
std::int16_t DArudezo::FindeErsteFormelNummer() const {
    return firstDerivedNumber(-1);
}

// A formula is recognised by exclusion: a negative channel whose address is outside -3 to -8 and
// -10 to -14. Address -1 with channel -2 is a formula, -5 with channel -1 is not, and -9 with
// channel -1 is one again.
bool DArudezo::getisFormel(const TKanalRecord& record) {
    const std::int16_t address = record.device();
    const bool derived = (address <= -3 && address >= -8) || (address <= -10 && address >= -14);
    return record.channel() < 0 && !derived;
}

void DArudezo::createLines() {
    LineList* lines = loggerServices().lineList;
    if (!lines) {
        if (!own_.channels.empty())
            markChanged();
        return;
    }
    // Only a line made here changes the set-up: the system tables' "Alarmierung" and their closing
    // run this over lines that all exist, and must leave the document unchanged then.
    for (const auto& r : own_.channels) {
        // Add is called for every record, so a changed line count is the sign that a line was
        // really made.
        const std::int16_t before = lines->GetLineCount();
        lines->Add(r.get());
        if (lines->GetLineCount() != before)
            markChanged();
    }
    // These steps work on the whole line list, so they run once, after every record has been
    // offered to it.
    lines->loescheAlleNichtBelegte();
    lines->CalcAllNewFormulas();
    lines->BuildVarTabIfNec();
    lines->DoLineListChange();
}

}  // namespace logger::setup
