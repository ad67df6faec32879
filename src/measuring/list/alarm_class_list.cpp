/*
 * Presents the lines of a tMultiLine through the AlarmClassLine interface. The constructor makes
 * one adapter per line found, and FindALineByNumber lends these out; they stay owned by the list.
 */
#include "measuring/list/alarm_class_list.h"

#include "measuring/line/dline.h"

namespace measuring::list {

namespace {

// Holds a reference only, so the line must outlive the adapter. Flags are read from the line's
// alarm data, where any value but 0 counts as on, and written through its setters as 1 or 0.
class AlarmClassOfLine final : public logger::tables::AlarmClassLine {
public:
    explicit AlarmClassOfLine(line::TDLine& line) : line_(line) {}
    bool IstKanalAktiviert(bool flag) const override { return line_.IstKanalAktiviert(flag ? 1 : 0); }
    QString getErstelletext(std::uint32_t parts) const override {
        return line_.getErstelletext(static_cast<std::int32_t>(parts));
    }
    bool eventLogging() const override { return line_.alarm().EventProtokoll != 0; }
    bool alarmWindow() const override { return line_.alarm().AlarmFenster != 0; }
    bool centralActuatorAlarm() const override { return line_.alarm().ZentralAktorAlarm != 0; }
    void SetEventProtokoll(bool on) override { line_.SetEventProtokoll(on ? 1 : 0); }
    void SetAlarmFenster(bool on) override { line_.SetAlarmFenster(on ? 1 : 0); }
    void SetZentralAktorAlarm(bool on) override { line_.SetZentralAktorAlarm(on ? 1 : 0); }

private:
    line::TDLine& line_;
};

}  // namespace

AlarmClassList::AlarmClassList(tMultiLine& list) {
    const int count = list.GetLineCount();
    for (int index = 0; index < count; ++index)
        if (line::TDLine* line = list.FindALineByNumber(index))
            lines_.push_back(std::make_unique<AlarmClassOfLine>(*line));
}

AlarmClassList::~AlarmClassList() = default;

logger::tables::AlarmClassLine* AlarmClassList::FindALineByNumber(int index) {
    return index >= 0 && index < GetLineCount() ? lines_[static_cast<std::size_t>(index)].get() : nullptr;
}

}  // namespace measuring::list
