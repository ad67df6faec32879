// The data line's texts: name, unit, sensor, description and the parts lists, legends, exports, the
// variable table and the lookup of a line by its text are built from.
#include "logger/setup/designations.h"
#include "measuring/line/dline.h"
#include "measuring/line/line_kind.h"

namespace measuring::line {

namespace {

QString trimRight(QString text) {
    // Cuts spaces at the end alone; leading ones stay, unlike with trimmed().
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1).isSpace()) {
        --n;
    }
    text.truncate(n);
    return text;
}

QString call(const std::function<QString(std::int16_t)>& f, std::int16_t a) {
    // Calling an empty std::function would throw, so a service that is not set gives an empty
    // text.
    return f ? f(a) : QString();
}

}  // namespace

QString TDLine::sensorText() const {
    if (KanalRecord == nullptr) {
        return {};
    }
    const LineServices& s = services();
    if (getisFormel()) {
        return s.getText ? s.getText(1100, QStringLiteral("ViZidEVORUV293"))
                         : QStringLiteral("ViZidEVORUV293");
    }
    // A negative channel marks a derived line, which has no channel object; its sensor name comes
    // from the index in the record.
    if (KanalRecord->channel() < 0) {
        return s.derivedSensorName ? s.derivedSensorName(KanalRecord->sensorIndex()) : QString();
    }
    const auto c = KanalRecord->channelObject();
    if (c == nullptr || !s.deviceSensorName) {
        return {};
    }
    const std::int32_t sensor = c->getSensorart_Benutzer();
    QString name = s.deviceSensorName(sensor);
    const bool userSensor = s.isUserSensor && s.isUserSensor(sensor);
    if (!userSensor && s.getText) {
        // Standard sensors are named by catalogue names; the catalogue gives the translation.
        const QString translated = s.getText(0, name);
        // A catalogue without an entry for the name must not blank it, so the untranslated name
        // stays.
        if (!translated.isEmpty()) {
            name = translated;
        }
    }
    return name;
}

QString TDLine::unitText() const {
    if (KanalRecord == nullptr) {
        return {};
    }
    const LineServices& s = services();
    // Formula and derived lines take the unit from the record's own index, the others from the
    // code their channel object reports.
    if (getisFormel() || KanalRecord->channel() < 0) {
        return s.unitName ? s.unitName(KanalRecord->unitIndex()) : QString();
    }
    const auto c = KanalRecord->channelObject();
    if (c == nullptr) {
        return {};
    }
    if (c->getMIxonTyp() == 1) {
        return s.unitOfLongCode ? s.unitOfLongCode(c->getEinheitLang()) : QString();
    }
    return s.unitOfCode ? s.unitOfCode(c->getEinheit()) : QString();
}

QString TDLine::deviceAndChannel(std::int32_t mask) const {
    const LineServices& s = services();
    // The record is used unchecked here and in descriptionOrSensor; getErstelletext returns early
    // on a null record before it calls either.
    const std::int16_t device = KanalRecord->device();
    const std::int16_t channel = KanalRecord->channel();
    QString devicePart = trimRight(call(s.deviceDescription, device));
    if (devicePart.isEmpty() && isDeviceKind(device)) {
        devicePart = deviceTag(device);
    }
    QString channelPart =
        s.channelDescription ? trimRight(s.channelDescription(device, baseChannel(channel))) : QString();
    if (channelPart.isEmpty()) {
        channelPart = logger::setup::ReturnChannelString(device, channel);
    }
    // The cut comes after the fallbacks, so they are shortened too, and a negative length counts
    // as 0. A device part cut to nothing also drops the slash. The prefix for maximum and minimum
    // channels is added later and does not count towards the length.
    devicePart.truncate(std::max(s.deviceNameLength, 0));
    channelPart.truncate(std::max(s.channelNameLength, 0));
    QString text = devicePart.isEmpty() ? channelPart : devicePart + QLatin1Char('/') + channelPart;
    const bool arrows = (mask & 0x8000) != 0;
    if (isBrannorMaxKanal()) {
        text.prepend(arrows ? QStringLiteral(">_") : QStringLiteral("M_"));
    } else if (isBrannorMinKanal()) {
        text.prepend(arrows ? QStringLiteral("<_") : QStringLiteral("m_"));
    }
    if (text.startsWith(QLatin1Char('/'))) {
        text.remove(0, 1);
    }
    return text;
}

QString TDLine::descriptionOrSensor() const {
    const QString description = KanalRecord->description().trimmed();
    // Trimming serves the test alone: a description of spaces falls back to the sensor, but a real
    // one is returned with its spaces.
    return description.isEmpty() ? sensorText() : KanalRecord->description();
}

QString TDLine::getFormelNameForVarTab() const {
    return getErstelletext(0x40);
}

QString TDLine::getErstelletext(std::int32_t mask) const {
    if (KanalRecord == nullptr) {
        return {};
    }
    const LineServices& s = services();
    const std::int16_t device = KanalRecord->device();
    const std::int16_t channel = KanalRecord->channel();
    QChar separator = QLatin1Char(' ');
    // The last matching bit wins: 0x0300 gives a tab, and 0x0400 forces a space over both.
    if (mask & 0x0100) {
        separator = QLatin1Char(';');
    }
    if (mask & 0x0200) {
        separator = QLatin1Char('\t');
    }
    if (mask & 0x0400) {
        separator = QLatin1Char(' ');
    }
    QString text;
    const auto append = [&](const QString& part) {
        // An empty part still gets its separator once there is text, so columns keep their place:
        // with a semicolon, a name, an empty unit and a description give "name;;description".
        // Empty parts at the very start leave no separator.
        if (!text.isEmpty()) {
            text += separator;
        }
        text += part;
    };
    const QString tag = isDeviceKind(device) ? deviceTag(device) : QString();
    const QString varTabName = tag + logger::setup::ReturnChannelString(device, channel);

    // Bits 0x01 and 0x02 together give device and channel, 0x01 alone the tag, and 0x02 alone
    // nothing. The order of the parts follows the tests below, not the values of the bits.
    if ((mask & 0x03) == 0x03) {
        append(deviceAndChannel(mask));
    } else if (mask & 0x01) {
        append(tag);
    }
    if (mask & 0x020000) {
        append(isDeviceKind(device) ? QStringLiteral("CanId-%1").arg(device)
                                    : QStringLiteral("Calculation-") +
                                          (s.xmlProgId ? s.xmlProgId() : QStringLiteral("00001")));
    }
    if (mask & 0x040000) {
        append(logger::setup::ReturnChannelString(device, channel));
    }
    if (mask & 0x080000) {
        append(trimRight(call(s.deviceDescription, device)));
    }
    if (mask & 0x100000) {
        append(trimRight(getisFormel()          ? KanalRecord->formula()
                         : s.channelDescription ? s.channelDescription(device, baseChannel(channel))
                                                : QString()));
    }
    if (mask & 0x04) {
        append(sensorText());
    }
    if (mask & 0x08) {
        append(unitText());
    }
    if (mask & 0x80) {
        append(sensorText());
    }
    if (mask & 0x10) {
        append(KanalRecord->description());
    }
    if (mask & 0x20) {
        append(KanalRecord->formula());
    }
    if (mask & 0x0800) {
        append(descriptionOrSensor());
    }
    if (mask & 0x1000) {
        const QString part = descriptionOrSensor();
        // The mask 0x040F does not contain 0x1000, so the call to itself ends after one level. It
        // yields device and channel, sensor and unit, joined by spaces.
        append(part.trimmed().isEmpty() ? getErstelletext(0x040F) : part);
    }
    if (mask & 0x40) {
        append(varTabName);
    }
    if (mask & 0x2000) {
        // The tabs here are fixed and do not follow the chosen separator.
        append(varTabName + QLatin1Char('\t') + unitText() + QLatin1Char('\t') +
               (getisFormel() ? KanalRecord->formula() : KanalRecord->description()));
    }
    if (mask & 0x010000) {
        append(logger::setup::ReturnDeviceChannelString(device, channel));
    }
    return text;
}

bool TDLine::isItYourText(const QString& text) const {
    // An exact comparison with device and channel, sensor, unit, description or sensor, and the
    // device channel string, joined by tabs. Changing the order, the separator or the name lengths
    // stops texts built earlier from matching.
    return text == getErstelletext(0x010A0F);
}

}  // namespace measuring::line
