/*
 * Walks a device image without changing it and collects one line of text for each value that the
 * dialog's checks refuse. Device-wide numbers come first, then the display settings of a CAN
 * display, then the logging channels in ascending order. Values that the dialog takes as typed
 * text are turned into text and given to the same check functions, so both places share one set of
 * rules.
 */
#include "devconfig/stored_ranges.h"

#include "devconfig/can_display_rules.h"
#include "devconfig/field_rules.h"
#include "devconfig/rate_rules.h"
#include "logger/images/ixon200.h"

#include <algorithm>

namespace devconfig {

namespace {

constexpr std::uint8_t kCanDisplayType = 30;

void checkSetting(QStringList& out, const char* field, int value, SettingRange range) {
    if (!range.holds(value))
        out << QStringLiteral("%1 %2").arg(QString::fromLatin1(field)).arg(value);
}

// The caller has already judged the value; the shown text is used only when it was refused.
void checkText(QStringList& out, const QString& field, const QString& shown, bool accepted) {
    if (!accepted)
        out << field + QLatin1Char(' ') + shown;
}

void checkCanDisplay(QStringList& out, const TIxon200& d) {
    checkSetting(out, "active displays", d.GetAktKanaele(), kActiveDisplays);
    checkSetting(out, "brightness", d.GetHelligkeit(), kBrightness);
    checkSetting(out, "alarm tone", d.GetAlarmton(), kAlarmTone);
    // The tone number is also the index of its frequency, so the frequency of each selectable tone
    // is checked, not just that of the tone in use. Several lines with the same label can result.
    for (int tone = kAlarmTone.least; tone <= kAlarmTone.most; ++tone)
        checkSetting(out, "alarm frequency", d.GetAlarmfrequenz(tone), kAlarmFrequency);
    checkSetting(out, "alarm pause", d.GetAlarmpause(), kAlarmPause);
    checkSetting(out, "gaps until dashes", d.GetMesswertLuecken(), kGapsUntilDashes);
}

void checkChannel(QStringList& out, const logger::images::tIxon200Kanal& k, int n) {
    const QString channel = QStringLiteral("channel %1: ").arg(n);
    const auto range = [](float low, float high) {
        return numberText(low) + QStringLiteral(" .. ") + numberText(high);
    };
    // The minimum is checked as text against the stored maximum, so the pair gives at most one
    // line, and that line shows both ends.
    checkText(out, channel + QStringLiteral("input range"), range(k.getBereichMin(), k.getBereichMax()),
              checkInputMinimum(numberText(k.getBereichMin()), shownValue(k.getBereichMax())).has_value());
    checkText(out, channel + QStringLiteral("display range"),
              range(k.getDarstellungsgroesse_min(), k.getDarstellungsgroesse_max()),
              checkDisplayBound(numberText(k.getDarstellungsgroesse_min()),
                                shownValue(k.getDarstellungsgroesse_max()))
                  .has_value());
    // The bounds the rate spinners keep: the sample rate from the channel's minimum up to a minute and
    // the storage rate, the storage rate up to a day.
    const std::uint32_t sample = k.getAbtastRate();
    const std::uint32_t storage = k.getSpeicherRate();
    const std::uint32_t least = minimumRate(k.getSpeicherart(), k.getWertebereich());
    // The storage rate also caps the sample rate: with 40000 sampled and 30000 stored, the smaller
    // of 60000 and 30000 is 30000, and the sample rate is reported.
    checkText(out, channel + QStringLiteral("sample rate"), ShowPanelValue(sample),
              sample >= least && sample <= std::min(kMaxSampleRate, storage));
    // The channel's minimum depends on its storage kind and value range, and it binds both rates.
    checkText(out, channel + QStringLiteral("storage rate"), ShowPanelValue(storage),
              storage >= least && storage <= kMaxStorageRate);
    checkText(out, channel + QStringLiteral("alarm group"), QString::number(k.GetAlarmGroup()),
              checkAlarmGroup(QString::number(k.GetAlarmGroup())).has_value());
    checkText(out, channel + QStringLiteral("pre-alarm group"), QString::number(k.GetVorAlarmGroup()),
              checkAlarmGroup(QString::number(k.GetVorAlarmGroup())).has_value());
}

}  // namespace

QStringList fieldsOutOfRange(const TIxon200& image) {
    QStringList out;
    checkText(out, QStringLiteral("PIN"), QString::number(image.getPin()),
              checkPin(QString::number(image.getPin())).has_value());
    checkText(out, QStringLiteral("query interval"), QString::number(image.getintervalltime()),
              checkQueryInterval(QString::number(image.getintervalltime())).has_value());
    checkText(out, QStringLiteral("alarm group"), QString::number(image.GetucAlarmgruppe()),
              checkAlarmGroup(QString::number(image.GetucAlarmgruppe())).has_value());
    // The display settings are read for this type only; other types skip them.
    if (image.GetIxonTyp() == kCanDisplayType)
        checkCanDisplay(out, image);
    for (int n = 1; n <= image.getChannelCount(); ++n) {
        // A channel that logs nothing is no part of a measurement: its fields are the device's.
        if (const logger::images::tIxon200Kanal* k = image.getKanal(n); k && k->getLoggingModus() != 0)
            checkChannel(out, *k, n);
    }
    return out;
}

}  // namespace devconfig
