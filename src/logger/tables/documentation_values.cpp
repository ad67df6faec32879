/*
 * Answers a report field name with its text by trying groups of names in turn: title, device, then
 * either display slots or channel values. A group returns nullopt for a name it does not know,
 * which passes the search on, while an empty string is a real answer and ends it. No state is kept
 * between calls; image, index and sources come in with each one. The kind code and the EEPROM
 * layout decide how the same stored value is shown.
 */
#include "logger/tables/documentation_values.h"

#include "foundation/text/lang.h"
#include "foundation/time/rlm.h"
#include "foundation/util/ansi.h"
#include "foundation/util/number_texts.h"
#include "logger/images/ixon200.h"
#include "logger/images/sensor_list.h"
#include "logger/images/value_texts.h"
#include "logger/images/vocabulary.h"
#include "logger/services.h"
#include "logger/setup/channel_record.h"
#include "logger/setup/unit_table.h"
#include "logger/tables/device_documentation.h"

#include <array>

namespace logger::tables {

namespace {

using foundation::text::GetText;
using foundation::util::fixedText;
using Answer = std::optional<QString>;

// In the new EEPROM layout this bit marks the pre-alarm in two separate values, the relay mode and
// the alarm output.
constexpr std::uint8_t kPreAlarmBit = 16;

QString number(long long value) {
    return QString::number(value);
}

QString mark(bool on, const char* set, const char* clear) {
    return QString::fromLatin1(on ? set : clear);
}

// A fixed-width device text without its trailing blanks.
QString deviceText(const QByteArray& bytes) {
    QString s = foundation::util::fromAnsi(bytes);
    qsizetype end = s.size();
    // The test takes everything up to U+0020, so trailing NULs and control characters go along
    // with the blanks. Leading blanks stay, and a text of blanks alone becomes empty.
    while (end > 0 && s.at(end - 1).unicode() <= ' ')
        --end;
    s.truncate(end);
    return s;
}

// The title page prints before the first device is loaded: the title data need no image.
Answer titleValue(const QString& name, const DocumentationTitle& title) {
    if (name == QLatin1String("SYSTEM"))
        return title.system;
    if (name == QLatin1String("ANLAGE"))
        return title.anlage;
    // The location lines become one multi-line field; an empty list gives an empty text, which
    // still counts as an answer.
    if (name == QLatin1String("STANDORT"))
        return title.standort.join(QStringLiteral("\r\n"));
    return std::nullopt;
}

// These names are asked before the display and channel groups and for every device kind, so a name
// added here hides the same name in those groups.
Answer deviceValue(const QString& name, const images::TIxon200& image, int channelIndex) {
    if (name == QLatin1String("IXONTYP"))
        return images::getIxonKennung(image.GetIxonTyp());
    if (name == QLatin1String("CANID"))
        return number(image.getkennung());
    if (name == QLatin1String("BESCHREIBUNG"))
        return deviceText(image.getGeraetebeschreibung());
    if (name == QLatin1String("BETRIEBSMODUS"))
        return images::getIxonModus(image.getmodus());
    if (name == QLatin1String("KOMMUNIKATION"))
        return images::getIxonKomkennung(image.getKommunikation());
    if (name == QLatin1String("BAUDRATE"))
        return images::getIxonRSBaudStr(image.getBaudRS());
    if (name == QLatin1String("KANALLABEL")) {
        return image.getMIxonTyp() == image_kind::kCanDisplay
                   ? GetText(0, QStringLiteral("AnzeigeLabelTLabelTfrmIxonConfig"))
                   : GetText(0, QStringLiteral("TfrmSystemTfrReportfrReport1Memo17"));
    }
    if (name == QLatin1String("NUMMER"))
        return number(channelIndex);
    if (name == QLatin1String("GAALARMGRUPPE"))
        return number(image.GetucAlarmgruppe());
    // The outputs are numbered from 1 but their bits from 0: AUSGANG3 tests 1 << 2 = 4. The group
    // getter takes the 1-based number unchanged.
    for (int n = 1; n <= 4; ++n) {
        if (name == QStringLiteral("AUSGANG%1").arg(n))
            return mark((image.getZentralAktor() & (1U << (n - 1))) != 0, "x", " ");
        if (name == QStringLiteral("AUSGRUPPE%1").arg(n))
            return number(image.GetAlarmGruppenAusgang(n));
    }
    return std::nullopt;
}

// C12 and C76 belong to the second channel of a pair whose sensor asks for them.
bool hasC12C76(const images::tIxon200Kanal& channel, int channelIndex, const images::tIxonSensoren& sensors) {
    // Channel numbers start at 1, so the second of a pair is even: channel 3 stops here, channel 4
    // goes on to the sensor check.
    if (channelIndex % 2 != 0)
        return false;
    const int index = images::getStandardChannel(channel.getSensorart_Benutzer(), sensors);
    // A negative index must not reach GetSensor; the channel then counts as not needing the two
    // values and prints the placeholder.
    if (index < 0)
        return false;
    images::SensorRecord record;
    sensors.GetSensor(index, record);
    return record.needsC12C76();
}

// The limits are converted against the channel's own display range, so min and max are read first
// and passed to each conversion. The hysteresis uses a different conversion from the four limits.
Answer channelLimitValue(const QString& name, const images::tIxon200Kanal& c) {
    const float min = c.getDarstellungsgroesse_min();
    const float max = c.getDarstellungsgroesse_max();
    if (name == QLatin1String("ALARMHYSTERESE"))
        return images::ReturnFloatValueHystereAsString(c.getAlarmHysterese(), min, max);
    if (name == QLatin1String("UNTEREALARMGRENZE"))
        return images::ReturnFloatValueAsString(c.getAlarmMin(), min, max);
    if (name == QLatin1String("OBEREALARMGRENZE"))
        return images::ReturnFloatValueAsString(c.getAlarmMax(), min, max);
    if (name == QLatin1String("PREGWMIN"))
        return images::ReturnFloatValueAsString(c.GetVorAlarmMin(), min, max);
    if (name == QLatin1String("PREGWMAX"))
        return images::ReturnFloatValueAsString(c.GetVorAlarmMax(), min, max);
    return std::nullopt;
}

// The fields whose meaning depends on the image's EEPROM layout.
Answer channelLayoutValue(const QString& name, const images::tIxon200Kanal& c, bool newLayout) {
    if (name == QLatin1String("RELAISMODUS")) {
        // In the new layout the pre-alarm bit shares this byte and has to be removed before the
        // name lookup: 18 (16 + 2) is looked up as 2. In the old layout the whole byte is the
        // mode.
        const std::uint8_t mode = c.getRelModus();
        return images::GetRelaisModusNamen(newLayout ? static_cast<std::uint8_t>(mode & ~kPreAlarmBit) : mode);
    }
    // Reads the bit that RELAISMODUS removes. An old image prints a blank, which keeps it apart
    // from the underscore of a cleared bit.
    if (name == QLatin1String("VORALARM200"))
        return newLayout ? mark((c.getRelModus() & kPreAlarmBit) != 0, "x", "_") : QStringLiteral(" ");
    if (name == QLatin1String("ALARMGRUPPE"))
        return newLayout ? number(c.GetAlarmGroup()) : QStringLiteral("_");
    if (name == QLatin1String("VORALARMGRUPPE"))
        return newLayout ? number(c.GetVorAlarmGroup()) : QStringLiteral("_");
    // The new layout treats the value as flags with bit 0 for the output, the old one as a plain
    // number. A stored 17 prints x here and x for VORALARM208 in the new layout, but 17 here in
    // the old one.
    if (name == QLatin1String("ALARMAUSGANG"))
        return newLayout ? mark((c.getAlarmAusgang() & 1) != 0, "x", "_") : number(c.getAlarmAusgang());
    // Here the underscore stands for the old layout and the blank for a cleared bit, the reverse
    // of VORALARM200.
    if (name == QLatin1String("VORALARM208"))
        return newLayout ? mark((c.getAlarmAusgang() & kPreAlarmBit) != 0, "x", " ") : QStringLiteral("_");
    // The reverse of the group fields: only the old layout prints a number here.
    if (name == QLatin1String("AUSGANGSKANAL"))
        return newLayout ? QStringLiteral(" ") : number(c.getAlarmKanal());
    return std::nullopt;
}

Answer channelRateValue(const QString& name, const images::TIxon200& image, const images::tIxon200Kanal& c) {
    // With particle counting the same two stored rates serve as measuring time and flushing time,
    // so this flag switches both labels, and the second value has to follow its label.
    const bool particles = image.GetIsAsPartikelConfigured();
    if (name == QLatin1String("ABTASTRATE_MESSZEIT_LABEL")) {
        return particles ? GetText(1801, QStringLiteral("StResIxonCfgMesszeit"))
                         : GetText(1803, QStringLiteral("StResIxonCfgAbtastrate"));
    }
    if (name == QLatin1String("ABTASTRATE"))
        return images::ReturnZyklusZeitAsString(c.getAbtastRate(), false);
    if (name == QLatin1String("SPEICHERRATE_SPUELZEIT_LABEL")) {
        return particles ? GetText(1802, QStringLiteral("StResIxonCfgSpuelzeit"))
                         : GetText(1804, QStringLiteral("StResIxonCFGSpeicherRate"));
    }
    if (name == QLatin1String("SPEICHERRATE")) {
        // A particle counter flushes for the storage interval less the measuring time.
        if (particles) {
            // Subtracting in 64 bits keeps the sign when the measuring time is the longer one,
            // where unsigned arithmetic would wrap. An interval of 60000 less a measuring time of
            // 10000 gives 50000. The cast back expects the difference to fit 32 bits.
            const auto flushing = static_cast<std::int64_t>(c.getSpeicherRate()) - c.getAbtastRate();
            return images::ReturnZyklusZeitAsString(static_cast<std::int32_t>(flushing), true);
        }
        return images::ReturnZyklusZeitAsString(static_cast<std::int32_t>(c.getSpeicherRate()), false);
    }
    // A UTF-16 literal is needed for the umlaut: QLatin1String would take its UTF-8 bytes as two
    // characters and never match. The same holds for the name with ß in channelValue.
    if (name == QStringLiteral("ALARMUNTERDÜCKUNG")) {
        const int n = c.getAlarm_SpeicherIntervalle();
        // The delay is one interval shorter than the stored count, and a count of 0 gives no
        // delay, just like 1.
        const int m = n > 0 ? n - 1 : 0;
        // The rate is divided down to whole seconds before multiplying: a rate of 60000 with a
        // count of 3 gives 60 * 2 = 120 seconds. Fractions are lost first, so a rate of 1500
        // counts as 1 second per interval.
        return foundation::time::rlm().returnMMSSPallund(static_cast<std::int32_t>(c.getSpeicherRate() / 1000) * m);
    }
    if (name == QLatin1String("ALARMZEITPUNKT")) {
        return c.getAlarmzeitpunkt() != 0 ? GetText(1882, QStringLiteral("StResIxonCFGBeiAbtastung"))
                                          : GetText(1881, QStringLiteral("StResIxonCFGBeiSpeicherung"));
    }
    return std::nullopt;
}

Answer channelValue(const QString& name, const images::TIxon200& image, int channelIndex,
                    const DocumentationSources& sources) {
    const images::tIxon200Kanal* channel = image.getKanal(channelIndex);
    // An index without a channel answers nothing, and the check must stay ahead of the dereference
    // below.
    if (!channel)
        return std::nullopt;
    const images::tIxon200Kanal& c = *channel;
    if (name == QLatin1String("SENSORART"))
        return images::GetDisplayChannel(c.getSensorart_Benutzer(), sources.sensorList);
    if (name == QStringLiteral("ANSCHLUßART"))
        return images::getAnschlussart(c.getAnschluss());
    if (name == QLatin1String("POLARITAET"))
        return images::getPolaritaet(c.getUniPolar());
    if (name == QLatin1String("PHYSIKALISCHEMESSGROESSEMIN"))
        return fixedText(c.getDarstellungsgroesse_min());
    if (name == QLatin1String("PHYSIKALISCHEMESSGROESSEMAX"))
        return fixedText(c.getDarstellungsgroesse_max());
    // The eight-channel logger holds its unit as a longer text and the other kinds as a two-byte
    // code, so each needs its own table lookup.
    if (name == QLatin1String("EINHEIT")) {
        return image.getMIxonTyp() == image_kind::kEightChannelLogger ? sources.units.RtLongLong(c.getEinheitLang())
                                                        : sources.units.RtLong(c.getEinheit());
    }
    if (name == QLatin1String("OFFSET"))
        return fixedText(c.GetOffset());
    if (name == QLatin1String("ANSPRECHZEIT"))
        return number(c.getAnsprechzeit());
    if (name == QLatin1String("C12") || name == QLatin1String("C76")) {
        // The underscore tells the reader that the value does not apply, so a stored number left
        // over in such a channel is not printed.
        if (!hasC12C76(c, channelIndex, sources.sensorList))
            return QStringLiteral("_");
        return number(name == QLatin1String("C12") ? c.getC12() : c.getC76());
    }
    if (name == QLatin1String("NACHKOMMASTELLEN"))
        return number(c.getKommastelle());
    if (name == QLatin1String("KANALBESCHREIBUNG"))
        return deviceText(image.getKanalBeschreibung(channelIndex));
    if (name == QLatin1String("KANALBETRIEBSMODUS"))
        return images::getLoggingModusNamen(c.getLoggingModus());
    if (name == QLatin1String("SPEICHER"))
        return images::GetSpeicherArtNamen(c.getSpeicherart());
    // The position in this array is the bit number in the storage mode, so reordering the names
    // changes which bit they read. Mode 5 (1 + 4) answers yes for the mean and the minimum, and no
    // for the maximum and the sum.
    static const std::array<const char*, 4> kStorage{"SPEICHERUNG VON MITTEL", "SPEICHERUNG VON MAX",
                                                     "SPEICHERUNG VON MIN", "SPEICHERUNG VON SUMME"};
    for (std::size_t bit = 0; bit < kStorage.size(); ++bit) {
        if (name == QLatin1String(kStorage[bit]))
            // A yes or no in the words of the documentation's language.
            return (c.getSpeicherModus() & (1U << bit)) != 0
                       ? foundation::text::GetText(0, QStringLiteral("StResDocYes"))
                       : foundation::text::GetText(0, QStringLiteral("StResDocNo"));
    }
    if (name == QLatin1String("ANALOGAUSGANG"))
        return images::GetAnalogausgangNamen(c.getBereichAusgang());
    if (name == QLatin1String("MINIMALWERT"))
        return fixedText(c.getDarstellungsbereichMin());
    if (name == QLatin1String("MAXIMALWERT"))
        return fixedText(c.getDarstellungsbereichMax());
    if (name == QLatin1String("FUEHLERBRUCHSTROM"))
        return fixedText(c.getFuehlerbruchstrom());
    if (Answer a = channelLimitValue(name, c))
        return a;
    if (Answer a = channelLayoutValue(name, c, image.NewEEProm()))
        return a;
    // As the last group, its nullopt becomes the final answer for an unknown channel name.
    return channelRateValue(name, image, c);
}

// The sensor kind of the line that shows the slot's logger channel.
QString slotSensorKind(const images::TIxon200& image, int n, LineList* lines) {
    // The slot stores only a device identifier and a channel number, and the sensor kind has to be
    // found through the line list. A missing list, line, record or channel object leads to the
    // dashes, so each pointer is tested before the next step uses it.
    const DataLine* line = lines ? lines->FindALineByDeviceAndChannel(image.GetCDCanKennung(n), image.GetCDKanal(n))
                                 : nullptr;
    const setup::TKanalRecord* record = line ? line->channelRecord() : nullptr;
    const auto channel = record ? record->channelObject() : nullptr;
    return channel ? images::getSensorTyp(channel->getSensorArt()) : QStringLiteral("- - -");
}

// The order is fixed as minimum, maximum, mean, sum, with two characters for each, so the text
// keeps a width of 8. Mode 5 (4 + 1) gives "m _ A _ ". The bits are those of the storage names in
// channelValue.
QString storageModePairs(std::uint8_t mode) {
    return mark((mode & 4) != 0, "m ", "_ ") + mark((mode & 2) != 0, "M ", "_ ") + mark((mode & 1) != 0, "A ", "_ ") +
           mark((mode & 8) != 0, "S ", "_ ");
}

// One letter is shown even when several bits are set, and the lowest of the three tested bits
// wins: mode 6 (2 + 4) shows M. Whatever has none of them, 0 included, shows S.
QString displayMode(std::uint8_t mode) {
    if (mode & 1)
        return QStringLiteral("A");
    if (mode & 2)
        return QStringLiteral("M");
    if (mode & 4)
        return QStringLiteral("m");
    return QStringLiteral("S");
}

// Called for CAN displays only, with n as the slot number. Getters without n give values of the
// whole display, so those fields repeat unchanged for every slot.
Answer displayValue(const QString& name, const images::TIxon200& image, int n) {
    if (name == QLatin1String("CDAKTKANAELE"))
        return number(image.GetAktKanaele());
    if (name == QLatin1String("CDHELLIGKEIT"))
        return number(image.GetHelligkeit());
    if (name == QLatin1String("CDALARMTON"))
        return number(image.GetAlarmton());
    if (name == QLatin1String("CDMESSWERTLUECKEN"))
        return number(image.GetMesswertLuecken());
    // Only the low byte counts as minutes: a value of 0x0205 prints as 5 min.
    if (name == QLatin1String("CDALARMPAUSE"))
        return number(image.GetAlarmpause() & 0xFF) + QStringLiteral(" min");
    // The frequency is looked up for the tone set in the image, so this field changes together
    // with CDALARMTON.
    if (name == QLatin1String("CDALARMFREQUENZ"))
        return number(image.GetAlarmfrequenz(image.GetAlarmton()));
    if (name == QLatin1String("CDCANKENNUNG"))
        return number(image.GetCDCanKennung(n));
    if (name == QLatin1String("CDKANAL"))
        return number(image.GetCDKanal(n));
    if (name == QLatin1String("CDIXONTYP"))
        return images::getIxonKennung(image.GetCDIxonTyp(n));
    if (name == QLatin1String("CDEINHEIT"))
        return deviceText(image.getCDEinheit(n));
    if (name == QLatin1String("CDKOMMASTELLE"))
        return number(image.getCDKommastelle(n));
    if (name == QLatin1String("CDALARMMODUS"))
        return number(image.getCDAlarmmodus(n));
    if (name == QLatin1String("CDALARM_SPEICHERINTERVALLE"))
        return number(image.getCDAlarm_Speicherintervalle(n));
    if (name == QLatin1String("CDDST_MIN"))
        return fixedText(image.getCDdst_Min(n));
    if (name == QLatin1String("CDDST_MAX"))
        return fixedText(image.getCDDST_Max(n));
    if (name == QLatin1String("CDBESCHRIFTUNG"))
        return deviceText(image.getCDBeschriftung(n));
    // The range belongs to the slot, so the three alarm fields below must use the same n for the
    // range as for the value.
    const float min = image.getCDdst_Min(n);
    const float max = image.getCDDST_Max(n);
    if (name == QLatin1String("CDALARMMAX"))
        return images::ReturnFloatValueAsString(image.getCDAlarmMax(n), min, max);
    if (name == QLatin1String("CDALARMMIN"))
        return images::ReturnFloatValueAsString(image.getCDAlarmMin(n), min, max);
    if (name == QLatin1String("CDALARMHYSTERES"))
        return images::ReturnFloatValueHystereAsString(image.getCDAlarmHysteres(n), min, max);
    if (name == QLatin1String("CDSPEICHERRATE"))
        return images::ReturnZyklusZeitAsString(static_cast<std::int32_t>(image.getCDSpeicherrate(n)), false);
    if (name == QLatin1String("CDSPEICHERMODUS"))
        return storageModePairs(image.getCDSpeichermodus(n));
    if (name == QLatin1String("CDANZEIGEMODUS"))
        return displayMode(image.getCDAnzeigeModus(n));
    return std::nullopt;
}

}  // namespace

std::optional<QString> documentationValue(const QString& name, const images::TIxon200* image, int channelIndex,
                                          const DocumentationSources& sources) {
    // Upper-casing once here lets the groups use plain equality. A name added to a group has to be
    // written in upper case there, or it can never match.
    const QString upper = foundation::util::upperAnsi(name);
    if (Answer a = titleValue(upper, sources.title))
        return a;
    // The groups below take the image by reference, so null has to be turned away before them.
    if (!image)
        return std::nullopt;
    // Tested here because displayValue does not get the line list. It uses the name as passed in:
    // CdSensorTyp misses this test, and no later group knows its upper-case form, so it answers
    // nothing.
    if (image->getMIxonTyp() == image_kind::kCanDisplay && name == QLatin1String("CDSENSORTYP"))
        return slotSensorKind(*image, channelIndex, sources.lines);
    // Asking the device group for all kinds lets NUMMER and KANALLABEL work for display slots as
    // well as for logger channels.
    if (Answer a = deviceValue(upper, *image, channelIndex))
        return a;
    // A display never reaches channelValue, so a channel name such as SENSORART answers nothing
    // for it.
    if (image->getMIxonTyp() == image_kind::kCanDisplay)
        return displayValue(upper, *image, channelIndex);
    return channelValue(upper, *image, channelIndex, sources);
}

}  // namespace logger::tables
