/*
 * Copies a logger channel's settings into a slot of the display image, encodes display number and
 * mode in button tags, and lists a slot's contents as text. BelegeMitKanalInfo does the main work:
 * it resolves the channel number, leaves early if there is nothing to take over, then writes
 * label, identity, scaling, alarm data and display mode. FillMemo1 later reads those slot values
 * back from the display image, without needing the logger's image.
 */
#include "devconfig/can_display_rules.h"

#include "devconfig/alarm_rules.h"
#include "devconfig/field_rules.h"
#include "foundation/text/lang.h"
#include "logger/images/can_display_mediator.h"
#include "logger/images/ixon200.h"
#include "logger/images/value_words.h"

namespace devconfig {

namespace {

using logger::images::tIxon200Kanal;

constexpr int kLabelBytes = 20;
constexpr int kFirstGenerationLabel = 16;
constexpr std::uint8_t kEightChannelType = 10;

// The eight-channel logger keeps its pre-alarm bit in the alarm output, types 1 to 4 keep it in
// the relay mode. Any other type counts as having no active pre-alarm.
bool preAlarmActive(const tIxon200Kanal& k, std::uint8_t loggerType) {
    if (loggerType == kEightChannelType)
        return (k.getAlarmAusgang() & kPreAlarmBit) != 0;
    return loggerType >= 1 && loggerType <= 4 && (k.getRelModus() & kPreAlarmBit) != 0;
}

// Scales the word with the slot's own copied range, so the range and the limits in a slot have to
// come from the same channel.
QString limitLine(const TIxon200& d, int n, std::uint16_t word) {
    if (word == kLimitOff)
        return QStringLiteral("-");
    return numberText(logger::images::wordToSingle(word, d.getCDdst_Min(n), d.getCDDST_Max(n)));
}

QString line(const char* name, const QString& value) {
    return foundation::text::GetText(0, QString::fromLatin1(name)) + QLatin1Char(' ') + value;
}

}  // namespace

// Takes off 100 at most twice: 101 and 201 become 1, while 100 stays 100.
int loggerChannel(int lineChannel) {
    for (int i = 0; i < 2 && lineChannel > 100; ++i)
        lineChannel -= 100;
    return lineChannel;
}

// The result has exactly 20 bytes. A first-generation label is cut to 16 characters and its last
// four bytes are filled with blanks.
QByteArray displayLabel(const QString& text, bool newGeneration) {
    QString label = withoutTrailingBlanks(text);
    if (!newGeneration)
        label.truncate(kFirstGenerationLabel);
    QByteArray bytes = label.toLatin1().left(kLabelBytes);
    return bytes.leftJustified(kLabelBytes, ' ');
}

// False means that nothing was written, either because the slot already shows this channel or
// because the logger's image has no such channel.
bool BelegeMitKanalInfo(TIxon200& d, int n, const ChosenLine& line, const TCanDisplayMediator& mediator) {
    const int channel = loggerChannel(line.lineChannel);
    const bool sameLogger = d.GetCDCanKennung(n) == line.canId;
    // Id and channel must both match; the same channel number on another logger is a new
    // assignment.
    if (sameLogger && d.GetCDKanal(n) == channel)
        return false;
    const tIxon200Kanal* k = line.logger.getKanal(channel);
    if (!k)
        return false;
    d.SetCDAlarmauswertung(n, kEvalAlarmOnly);
    const bool newDisplay = d.NewEEProm();
    // The label of another channel is replaced by the line's description.
    d.setCDBeschriftung(n, displayLabel(line.description, newDisplay));
    d.SetCDCanKennung(n, static_cast<std::uint16_t>(line.canId));
    d.SetCDKanal(n, static_cast<std::uint8_t>(channel));
    const std::uint8_t loggerType = line.logger.GetIxonTyp();
    d.SetCDIxonTyp(n, loggerType);
    // The unit takes exactly three bytes: a one-character unit is followed by two blanks, a longer
    // one is cut.
    d.setCDEinheit(n,
                   mediator.ReturnPassendeEinheit(*k).left(3).leftJustified(3, QLatin1Char(' ')).toLatin1());
    d.setCDKommastelle(n, k->getKommastelle());
    d.setCDdst_Min(n, k->getDarstellungsgroesse_min());
    d.setCDDST_Max(n, k->getDarstellungsgroesse_max());
    // The alarm mode comes from the same source that preAlarmActive tests for this logger type.
    d.setCDAlarmmodus(n, loggerType == kEightChannelType ? k->getAlarmAusgang() : k->getRelModus());
    d.setCDAlarmMax(n, k->getAlarmMax());
    d.setCDAlarmMin(n, k->getAlarmMin());
    d.setCDAlarmHysteres(n, k->getAlarmHysterese());
    d.setCDSpeicherrate(n, k->getSpeicherRate());
    d.setCDAlarm_Speicherintervalle(n, k->getAlarm_SpeicherIntervalle());
    d.setCDSpeichermodus(n, k->getSpeicherModus());
    const bool newChannel = line.logger.NewEEProm();
    // Groups and pre-alarm limits are taken over when display and logger are both second
    // generation. Otherwise they are reset, so that no values of the slot's previous channel
    // remain.
    if (!newDisplay || !newChannel) {
        d.SetCDVorAlarmMax(n, kLimitOff);
        d.SetCDVorAlarmMin(n, kLimitOff);
        d.SetCDAlarmGruppe(n, 0);
        d.SetCDVorAlarmGruppe(n, 0);
        if (!newDisplay)
            d.SetCDAlarmauswertung(n, kEvalAlarmOnly);
    } else {
        d.SetCDAlarmGruppe(n, k->GetAlarmGroup());
        d.SetCDVorAlarmGruppe(n, k->GetVorAlarmGroup());
        const bool pre = preAlarmActive(*k, loggerType);
        // With the pre-alarm inactive, the logger's stored limits are replaced by kLimitOff,
        // though the groups above are still copied.
        d.SetCDVorAlarmMax(n, pre ? k->GetCVorAlarmMax() : kLimitOff);
        d.SetCDVorAlarmMin(n, pre ? k->GetCVorAlarmMin() : kLimitOff);
    }
    // The slot's present mode is first adjusted to the new channel's storage mode. The
    // measured-value pointer depends on the adjusted mode, so it has to be worked out afterwards.
    const std::uint8_t mode =
        TCanDisplayMediator::ermittleGueltigenAnzeigeModus(k->getSpeicherModus(), d.getCDAnzeigeModus(n));
    d.setCDAnzeigeModus(n, mode);
    d.setCDMesswertPointer(n, TCanDisplayMediator::ermittleMesswertPointer(mode, *k, channel));
    return true;
}

// Display 2 with mode 4 gives 32 + 4 = 36. Modes must stay below 16, or they would run into the
// display bits.
int displayModeTag(int n, std::uint8_t mode) {
    return (16 << (n - 1)) + mode;
}

// Finds the lowest display bit set: 36 contains 32 and gives 2. A tag without a display bit, such
// as 4, gives 0.
int displayOfTag(int tag) {
    for (int n = 1; n <= 4; ++n)
        if (tag & (16 << (n - 1)))
            return n;
    return 0;
}

std::uint8_t modeOfTag(int tag) {
    return static_cast<std::uint8_t>(tag & 0x0F);
}

// Limits are shown as scaled values, or "-" when off, but the hysteresis appears as its raw stored
// word.
QStringList FillMemo1(const TIxon200& d, int n, const QString& sensorName) {
    QStringList lines;
    if (!sensorName.isEmpty())
        lines << line("StResCDSensorart", sensorName);
    // An erased unit holds zero bytes.
    lines << line("StResCDEinheit", QString::fromLatin1(d.getCDEinheit(n)).remove(QChar(0)))
          << line("StResCDNK", QString::number(d.getCDKommastelle(n)))
          << line("StResMaxAlarm", limitLine(d, n, d.getCDAlarmMax(n)))
          << line("StResMinAlarm", limitLine(d, n, d.getCDAlarmMin(n)))
          << line("StResCDAlamrHyst", QString::number(d.getCDAlarmHysteres(n)))
          << line("StResCDAlarmmodus", QString::number(d.getCDAlarmmodus(n)))
          << line("StResCDAlarmDelay", QString::number(d.getCDAlarm_Speicherintervalle(n)));
    return lines;
}

}  // namespace devconfig
