#include "demo_lines.h"

#include "foundation/time/markers.h"
#include "logger/setup/channel_record.h"
#include "logger/setup/darudezo.h"
#include "measuring/line/dline.h"
#include "measuring/list/multi_line.h"

#include <QJsonArray>

namespace demodoc {

namespace {

// The device and sensor codes a formula channel is stored with.
constexpr std::int16_t kFormulaDevice = -1;
constexpr std::int32_t kFormulaSensor = -2;

bool failLine(QString* error, const QString& text) {
    if (error)
        *error = text;
    return false;
}

bool addMeanLine(const measuring::line::TDLine& source, QString* error) {
    logger::setup::DArudezo& setup = logger::setup::MeasurementSetup();
    // A line function takes the line's handle, which the formula table keeps under "i" + its name.
    const QString formula = QStringLiteral("MEAN(i%1);").arg(source.getFormelNameForVarTab());
    if (!setup.AddToKanalListe(kFormulaDevice, setup.FindeErsteFormelNummer(), kFormulaSensor,
                               source.kanalRecord()->unitIndex(), 0.0, 1.0, foundation::time::kNoValue,
                               foundation::time::kNoValue, 0, QString(), QString(), QString(), formula, 0))
        return failLine(error, QStringLiteral("the formula line %1 could not be added").arg(formula));
    setup.createLines();
    return true;
}

// The minimum and maximum lines of a channel (channel number + 100 and + 200) check the channel's
// limits too: their alarms are still logged (and acknowledged with the shown window's "Alle Alarme
// quittieren" or the list of unacknowledged alarms), but only the mean line's alarm shows a window,
// so a limit the channel crosses opens one alarm window, not three.
void hidePartnerAlarmWindows(measuring::list::tMultiLine& lines, int canId, int channel) {
    for (const int partner : {channel + 100, channel + 200})
        if (measuring::line::TDLine* line = lines.FindALineByDeviceAndChannel(canId, partner))
            line->SetAlarmFenster(0);
}

}  // namespace

bool dressDemoLines(const QJsonObject& fixture, QString* error) {
    measuring::list::tMultiLine& lines = measuring::list::MultiLine();
    for (const QJsonValue& d : fixture.value(QStringLiteral("devices")).toArray()) {
        const QJsonObject device = d.toObject();
        const int canId = device.value(QStringLiteral("canId")).toInt();
        for (const QJsonValue& c : device.value(QStringLiteral("channels")).toArray()) {
            const QJsonObject channel = c.toObject();
            const bool actuator = channel.value(QStringLiteral("centralActuator")).toBool();
            const bool mean = channel.value(QStringLiteral("meanLine")).toBool();
            const int number = channel.value(QStringLiteral("channel")).toInt();
            if (!channel.value(QStringLiteral("partnerAlarmWindows")).toBool(true))
                hidePartnerAlarmWindows(lines, canId, number);
            if (!actuator && !mean)
                continue;
            measuring::line::TDLine* line = lines.FindALineByDeviceAndChannel(canId, number);
            if (!line || !line->kanalRecord())
                return failLine(error,
                                QStringLiteral("no line of device %1 channel %2").arg(canId).arg(number));
            if (actuator) {
                line->SetEventProtokoll(1);
                line->SetZentralAktorAlarm(1);
            }
            if (mean && !addMeanLine(*line, error))
                return false;
        }
    }
    return true;
}

}  // namespace demodoc
