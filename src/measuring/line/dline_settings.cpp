// The data line's display and alarm settings, axis assignments and export progress (main thread).
#include "measuring/line/dline.h"

namespace ft = foundation::time;

namespace measuring::line {

namespace {

// Sets a field when it changes; true when it did.
template <typename T>
bool change(T& field, T value) {
    // An equal value returns false without a write, so the setters built on this neither request
    // an update nor mark the line as changed.
    if (field == value) {
        return false;
    }
    field = value;
    return true;
}

}  // namespace

void TDLine::SetFarbe(std::int32_t colour) {
    if (change(display_.Farbe, colour)) {
        display_.UpdatePending = 1;
        markChanged();
    }
}

void TDLine::SetLineDicke(std::uint8_t width) {
    if (change(display_.LineDicke, width)) {
        display_.UpdatePending = 1;
        markChanged();
    }
}

void TDLine::SetLineStyle(std::uint8_t style) {
    if (change(display_.LineStyle, style)) {
        display_.UpdatePending = 1;
        markChanged();
    }
}

void TDLine::SetSignChar(const QString& text) {
    // Keeps at most the first three characters: "ABCD" is stored as "ABC", a shorter text whole.
    // There is no comparison with the old text, so DoTheUpdate runs on each call, after the text
    // and the pending flag are in place.
    display_.SignChar = text.left(3);
    display_.UpdatePending = 1;
    DoTheUpdate();
}

void TDLine::SetAlarmFenster(std::uint8_t flag) {
    // Stored without a comparison, so passing the same flag again still calls markChanged, unlike
    // SetAlertDelay and SetFireCount.
    alarm_.AlarmFenster = flag;
    markChanged();
}

void TDLine::SetZentralAktorAlarm(std::uint8_t flag) {
    alarm_.ZentralAktorAlarm = flag;
    markChanged();
}

void TDLine::SetEventProtokoll(std::uint8_t flag) {
    alarm_.EventProtokoll = flag;
    markChanged();
}

void TDLine::SetAlertDelay(std::int32_t seconds) {
    if (change(alarm_.AlertDelay, seconds)) {
        markChanged();
    }
}

void TDLine::SetFireCount(std::uint8_t count) {
    if (change(alarm_.FireCount, count)) {
        markChanged();
    }
}

void TDLine::setAlarmAblauf(std::int32_t seconds) {
    // The value is handed to KanalRecord, not kept in the line. Without a record the call is
    // dropped silently, and getAlarmAblauf then answers kInvalidTime.
    if (KanalRecord != nullptr) {
        KanalRecord->setAlarmExpiry(seconds);
    }
}

void TDLine::setAlarmSchwellwert(double value) {
    if (KanalRecord != nullptr) {
        KanalRecord->setAlarmThreshold(value);
    }
}

void TDLine::SetForceNewDia(std::uint8_t flag) {
    if (KanalRecord != nullptr) {
        KanalRecord->setForceNewDia(flag);
    }
}

std::uint8_t TDLine::GetForceNewDia() const {
    // Without a record the answer is 0, which a caller cannot tell from a cleared flag.
    return KanalRecord != nullptr ? KanalRecord->forceNewDia() : 0;
}

// Derived-line extension: each setter marks the extension used.
#define VRG_EXT_SETTER(Name, Field, Type) \
    void TDLine::Name(Type v) {           \
        composition_.Field = v;           \
        composition_.Used = 1;            \
        markChanged();                    \
    }
// The first argument becomes the method name and the second the composition_ field, so
// SetExtStart(5) writes composition_.ExtStart. These setters do not compare, so storing an equal
// value also marks the line as changed.
VRG_EXT_SETTER(SetFormelVerzoegerung, FormelVerzoegerung, std::uint8_t)
VRG_EXT_SETTER(SetExtCanId, ExtCanId, std::int32_t)
VRG_EXT_SETTER(SetExtEnde, ExtEnde, std::int32_t)
VRG_EXT_SETTER(SetExtInterval, ExtInterval, std::int32_t)
VRG_EXT_SETTER(SetExtInterValType, ExtInterValType, std::uint8_t)
VRG_EXT_SETTER(SetExtKanal, ExtKanal, std::int32_t)
VRG_EXT_SETTER(SetExtStart, ExtStart, std::int32_t)
VRG_EXT_SETTER(SetMittelType, MittelType, std::uint8_t)
#undef VRG_EXT_SETTER

void TDLine::SetIsItMittel(std::uint8_t flag) {
    composition_.IsItMittel = flag;
    // Mean and sum exclude each other. The other flag is cleared whatever is passed, so
    // SetIsItMittel(0) leaves both at 0.
    composition_.IsItSumme = 0;
    composition_.Used = 1;
    markChanged();
}

void TDLine::SetIsItSumme(std::uint8_t flag) {
    composition_.IsItSumme = flag;
    composition_.IsItMittel = 0;
    composition_.Used = 1;
    markChanged();
}

std::int32_t TDLine::getAlarmAblauf() const {
    return KanalRecord != nullptr ? KanalRecord->alarmExpiry() : ft::kInvalidTime;
}

double TDLine::getAlarmSchwellwert() const {
    return KanalRecord != nullptr ? KanalRecord->alarmThreshold() : ft::kNoValue;
}

void TDLine::getLVRecord(double& lower, double& upper) const {
    // Both outputs are written even without a record, so GetStatistics can test them with
    // compWrongData and skip a limit that is not there.
    lower = KanalRecord != nullptr ? KanalRecord->lowerLimit() : ft::kNoValue;
    upper = KanalRecord != nullptr ? KanalRecord->upperLimit() : ft::kNoValue;
}

QString TDLine::GetMinStr() const {
    return FormatIt(GetValue(1));
}
QString TDLine::GetMaxStr() const {
    return FormatIt(GetValue(2));
}
QString TDLine::GetPreMinStr() const {
    return FormatIt(GetPreMin());
}
QString TDLine::GetPreMaxStr() const {
    return FormatIt(GetPreMax());
}

bool TDLine::SearchAchse(std::int32_t key, int& index) const {
    // A linear scan from the front. The index is written on a hit alone, so callers must look at
    // the result before they use it.
    const std::vector<TAchsEntry>& list = display_.AchsList;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].key == key) {
            index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

std::uint8_t TDLine::GetAchse(std::int32_t key) const {
    int i = 0;
    return SearchAchse(key, i) ? display_.AchsList[i].axis : 1;
}

void TDLine::setAchse(std::int32_t key, std::uint8_t axis) {
    int i = 0;
    // An existing entry is overwritten in place, so this method adds no second entry for a key.
    if (SearchAchse(key, i)) {
        display_.AchsList[i].axis = axis;
    } else {
        display_.AchsList.push_back({key, axis});
    }
}

void TDLine::DeleteAchsenAttachment(std::int32_t key) {
    int i = 0;
    if (SearchAchse(key, i)) {
        display_.AchsList.erase(display_.AchsList.begin() + i);
    }
}

void TDLine::BackUpAchsList() {
    // There is one backup level: a second call replaces the list saved by the first.
    display_.AchsBackup = display_.AchsList;
}

void TDLine::RestoreBackUp() {
    TDLineDisplay& d = display_;
    // The list is emptied before the backup is looked at, so without a backup it stays empty. A
    // restore uses the backup up; the next one needs a new BackUpAchsList first.
    d.AchsList.clear();
    if (d.AchsBackup) {
        d.AchsList = *d.AchsBackup;
        d.AchsBackup.reset();
    }
}

void TDLine::getStatAchse(int number, TStatAchse& out) const {
    // Numbers run from 1 to 3 and map to slots 0 to 2; for another number the caller gets the
    // default axis.
    out = number >= 1 && number <= 3 ? display_.StatAchse[number - 1] : defaultStatAchse();
}

void TDLine::setStatAchse(int number, const TStatAchse& record) {
    if (number >= 1 && number <= 3) {
        display_.StatAchse[number - 1] = record;
    }
    markChanged();
}

void TDLine::BackupShowLV() {
    display_.ShowLVBackup = display_.ShowLV;
    display_.ShowLV = 0;
    const auto s = statistics();
    s->StatValidBackup = s->StatValid;
    // With the flag cleared, the next GetStatistics on a line with samples counts the window
    // afresh, and with ShowLV at 0 it adds no margin for the limits. RestoreShowLV puts back the
    // flag, the record and ShowLV.
    s->StatValid = 0;
    s->StatisticsBackup = s->Statistics;
}

void TDLine::RestoreShowLV() {
    display_.ShowLV = display_.ShowLVBackup;
    const auto s = statistics();
    s->StatValid = s->StatValidBackup;
    s->Statistics = s->StatisticsBackup;
}

void TDLine::GetLastTimeToExport(std::int32_t& time) const {
    if (getisFormel() || !HasDatas()) {
        return;
    }
    const std::int32_t last = getDatenTime(getAnzahl());
    // Called for one line after another with the same variable, this keeps the earliest of their
    // last sample times. Starting from kInvalidTime, lines ending at 500, 300 and 400 leave 300.
    // Formula lines and lines without data return above and do not take part.
    if (time == ft::kInvalidTime || (last < time && last != ft::kInvalidTime)) {
        time = last;
    }
}

}  // namespace measuring::line
