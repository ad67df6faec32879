#pragma once
// The CAN display page's rules: taking over a logger channel into one of the display's four slots
// (`BelegeMitKanalInfo`), the display number and mode of a display-mode button's tag, the slot label
// and the information lines of a slot. Pure functions of the display's working image and the logger's
// image.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace logger::images {
class TIxon200;
class TCanDisplayMediator;
}  // namespace logger::images

namespace devconfig {

using logger::images::TCanDisplayMediator;
using logger::images::TIxon200;

// The ranges of the display's settings as its page accepts them.
struct SettingRange {
    int least;
    int most;
    constexpr bool holds(int value) const { return value >= least && value <= most; }
};
inline constexpr SettingRange kActiveDisplays{0, 4};
inline constexpr SettingRange kBrightness{1, 4};  // 25 %, 50 %, 75 %, 100 %
inline constexpr SettingRange kAlarmTone{1, 5};
inline constexpr SettingRange kAlarmFrequency{500, 3000};  // Hz, of each tone
inline constexpr SettingRange kAlarmPause{1, 20};          // minutes
inline constexpr SettingRange kGapsUntilDashes{0, 255};

// Alarm evaluation bits of a slot.
inline constexpr std::uint8_t kEvalAlarmShown = 1;
inline constexpr std::uint8_t kEvalPreAlarmShown = 2;
inline constexpr std::uint8_t kEvalAlarmActive = 16;
inline constexpr std::uint8_t kEvalPreAlarmActive = 32;
inline constexpr std::uint8_t kEvalAlarmOnly = kEvalAlarmShown | kEvalAlarmActive;

// The logger channel of a data line's channel number (101 and 201 are channel 1).
int loggerChannel(int lineChannel);

// The label as the display stores it: trailing blanks removed, cut to 16 characters for a
// first-generation display, blank-padded to 20 bytes.
QByteArray displayLabel(const QString& text, bool newGeneration);

// The chosen data line of a slot: its logger's image, its channel number and its description text.
struct ChosenLine {
    std::int32_t canId;
    const TIxon200& logger;
    int lineChannel;
    QString description;
};
// Takes the line's channel into slot n. Returns false when the slot already shows that logger
// channel (nothing is written then).
bool BelegeMitKanalInfo(TIxon200& display, int n, const ChosenLine& line,
                        const TCanDisplayMediator& mediator);

// A display-mode button's tag: 16 * 2^(n-1) plus the mode (1, 2, 4 or 8).
int displayModeTag(int n, std::uint8_t mode);
int displayOfTag(int tag);
std::uint8_t modeOfTag(int tag);

// `FillMemo1`: the information lines of slot n; sensorName: the name of the sensor of the slot's
// logger channel when its data line exists (the line is left out otherwise).
QStringList FillMemo1(const TIxon200& display, int n, const QString& sensorName);

}  // namespace devconfig
