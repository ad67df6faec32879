// The comparison of a stored (expected) image with the image just read from the device:
// `IntCompareTo` (take over the descriptive fields, then decide), `CompareToStrings` (one difference
// text per differing field) and `CompareTo` (a byte-wise and field-wise protocol on the log device).

#include "foundation/settings/accessors.h"
#include "foundation/text/lang.h"
#include "foundation/util/ansi.h"
#include "foundation/util/log_device.h"
#include "foundation/util/number_texts.h"
#include "logger/images/float_equal.h"
#include "logger/images/ixon200.h"
#include "logger/images/value_texts.h"
#include "logger/images/vocabulary.h"

#include <functional>
#include <vector>

namespace logger::images {

namespace {

using foundation::text::GetText;
using foundation::util::fixedText;
using foundation::util::fromAnsi;
using Kanal = tIxon200Kanal;

// One field's value on one side.
struct Value {
    // Tells which of the three members below counts; the other two keep neutral contents.
    enum class Kind { Number, Float, Text } kind = Kind::Number;
    std::int64_t number = 0;
    float real = 0;
    QByteArray text;
};
// 64 bits take the signed and unsigned integer fields of up to 32 bits unchanged, so two of them
// never become equal through narrowing.
Value num(std::int64_t v) {
    return {Value::Kind::Number, v, 0, {}};
}
Value flt(float v) {
    return {Value::Kind::Float, 0, v, {}};
}
Value txt(QByteArray v) {
    return {Value::Kind::Text, 0, 0, std::move(v)};
}
// Only the kind of the first value is examined. Both sides must come from the same row, or at
// least be of the same kind, otherwise the wrong members are compared.
bool same(const Value& a, const Value& b) {
    switch (a.kind) {
        case Value::Kind::Number:
            return a.number == b.number;
        case Value::Kind::Float:
            // Floats go through the shared sameFloat rule, not a plain ==, so the decision, the
            // list and the log agree on when two floats differ.
            return sameFloat(a.real, b.real);
        case Value::Kind::Text:
            // Compares raw bytes, including trailing blanks, so two texts can count as different
            // and still look alike once they are trimmed for display.
            return a.text == b.text;
    }
    return true;
}

// How a difference text shows a value.
enum class Shown { Decimal, TypeName, Fixed, Chars, Limit, ShortDuration, StorageDuration };
// Agree marks a field that must match, Take one that is copied from the device. channelsAgree
// reads the roles of the channel rows, while IntCompareTo spells the copying out setter by setter.
// Change a channel row's role and the matching setter together, or a field is both copied and
// checked, or neither.
enum class Role { Agree, Take, Other };

// Describes a device field once, for the difference list and the log. The getter takes the image
// as an argument so that the same row can be run on the expected and on the received side.
struct DeviceRow {
    const char* listName;  // catalogue name of the difference text
    const char* logName;   // name in the log protocol; none: not written there
    Role role;
    Shown shown;
    std::function<Value(const TIxon200&)> get;
};

// The getter receives the image as well as the channel because the net storage time depends on a
// setting of the whole device.
struct ChannelRow {
    const char* listName;
    const char* logName;
    Role role;
    Shown shown;
    std::function<Value(const TIxon200&, const Kanal&)> get;
    // What the log protocol writes, when it differs from get (the raw storage rate).
    std::function<Value(const TIxon200&, const Kanal&)> logGet = {};
};

// The storage time that counts: a particle-counting set-up flushes for the storage time less the
// sampling time.
std::int64_t netStorageTime(const TIxon200& image, const Kanal& c) {
    // Widened to 64 bits before the subtraction, so a sampling time above the storage time gives a
    // negative number and does not wrap around. With 60000 and 1000 the result is 59000 for a
    // particle set-up and 60000 otherwise.
    const std::int64_t storage = c.getSpeicherRate();
    return image.GetIsAsPartikelConfigured() ? storage - c.getAbtastRate() : storage;
}

// The order of the rows is the order of the difference list, and positions matter: row 0 is named
// without the catalogue, and kRowTelefon2 points at a fixed index. A row inserted before the
// second telephone number must move that constant too.
const std::vector<DeviceRow>& deviceRows() {
    using I = const TIxon200&;
    // Built on the first call and kept until the program ends, so callers may hold the returned
    // reference.
    static const std::vector<DeviceRow> rows = {
        {"CanID", "Kennung", Role::Agree, Shown::Decimal, [](I i) { return num(i.getkennung()); }},
        {"StResIxonMasterKennung", "IxonMasterKennung", Role::Take, Shown::Decimal,
         [](I i) { return num(i.getIxonMasterKennung()); }},
        {"StResIxonTyp", "IxonTyp", Role::Take, Shown::TypeName, [](I i) { return num(i.GetIxonTyp()); }},
        {"StResLfdNr", "LfdNR", Role::Take, Shown::Decimal, [](I i) { return num(i.getLfdNr()); }},
        {"StResMonatJahr", "MonatJahr", Role::Take, Shown::Decimal,
         [](I i) { return num(i.getMonatJahr()); }},
        {"StResProjektnummner", "Projektnummer", Role::Take, Shown::Decimal,
         [](I i) { return num(i.getProjektnummer()); }},
        {"StResStueckliste", "Stueckliste", Role::Take, Shown::Decimal,
         [](I i) { return num(i.getStueckliste()); }},
        {"StResSchaltplan", "Schaltplan", Role::Take, Shown::Decimal,
         [](I i) { return num(i.getSchaltplan()); }},
        {"StReshw_version", "hw_version", Role::Take, Shown::Decimal,
         [](I i) { return num(i.gethw_version()); }},
        {"StRessw_version", "sw_version", Role::Take, Shown::Decimal,
         [](I i) { return num(i.getsw_version()); }},
        {"StResE2Version", "e2version", Role::Agree, Shown::Decimal,
         [](I i) { return num(i.getE2Version()); }},
        {"StResModus", "Modus", Role::Take, Shown::Decimal, [](I i) { return num(i.getmodus()); }},
        {"StResZentralAktor", "ZentralAktor", Role::Other, Shown::Decimal,
         [](I i) { return num(i.getZentralAktor()); }},
        {"StResAktorKanal", "AktorKanal", Role::Take, Shown::Decimal,
         [](I i) { return num(i.getAktorKanal()); }},
        {"StResAnzeigeDauerMS", "AnzeigeDauerMS", Role::Take, Shown::Decimal,
         [](I i) { return num(i.GetAnzeigeDauerMS()); }},
        {"StResKommunikation", "Kommunikation", Role::Take, Shown::Decimal,
         [](I i) { return num(i.getKommunikation()); }},
        {"StResInitString", "InitString", Role::Take, Shown::Chars,
         [](I i) { return txt(i.getInitString()); }},
        {"StResEndString", "endstring", Role::Take, Shown::Chars, [](I i) { return txt(i.getendstring()); }},
        {"StResPin", "Pin", Role::Take, Shown::Decimal, [](I i) { return num(i.getPin()); }},
        {"StResIntervalltime", "IntervallTime", Role::Take, Shown::Decimal,
         [](I i) { return num(i.getintervalltime()); }},
        {"StResBaudCan", "BaudCan", Role::Take, Shown::Decimal, [](I i) { return num(i.getBaudCan()); }},
        {"StResBaudRS", "BaudRS", Role::Take, Shown::Decimal, [](I i) { return num(i.getBaudRS()); }},
        {"StResTransferBlockLen", "TransferBlockLen", Role::Take, Shown::Decimal,
         [](I i) { return num(i.getTransferBlockLen()); }},
        {"StResAdFilter", "AdFilter", Role::Take, Shown::Decimal, [](I i) { return num(i.getadFilter()); }},
        {"StResTelefon_1", "Telefon_1", Role::Take, Shown::Chars, [](I i) { return txt(i.getTelefon_1()); }},
        {"StResTelefon_2", "Telefon_2", Role::Take, Shown::Chars, [](I i) { return txt(i.getTelefon_2()); }},
        // (the alarm group outputs, row 27, are walked in code: their name carries the output number)
        {"StResIRSCode", "IRSCode", Role::Agree, Shown::Decimal, [](I i) { return num(i.GetIRSCode()); }},
        {"StResGeraetebeschreibung", "beschreibung", Role::Take, Shown::Chars,
         [](I i) { return txt(i.getGeraetebeschreibung()); }},
    };
    return rows;
}
// Counted from 0: the first telephone number is row 24, the second row 25 and the IRS code row 26.
// Both CompareToStrings and CompareTo place entries relative to this index.
constexpr std::size_t kRowTelefon2 = 25;  // index of the second telephone number in deviceRows()

// One table serves three readers: channelsAgree uses the Agree rows, CompareToStrings and
// CompareTo use every row. A field added here as Agree therefore also starts to decide whether two
// images match.
const std::vector<ChannelRow>& channelRows() {
    using I = const TIxon200&;
    using C = const Kanal&;
    static const std::vector<ChannelRow> rows = {
        {"StResSensorart", "SensorArt", Role::Agree, Shown::Decimal,
         [](I, C c) { return num(c.getSensorArt()); }},
        {"StResSensorart_Benutzer", "Sensorart_Benutzer", Role::Agree, Shown::Decimal,
         [](I, C c) { return num(c.getSensorart_Benutzer()); }},
        {"StResextern_VGL", "extern_VGL", Role::Agree, Shown::Decimal,
         [](I, C c) { return num(c.getExtern_VGL()); }},
        {"StResAnschluss", "Anschluss", Role::Take, Shown::Decimal,
         [](I, C c) { return num(c.getAnschluss()); }},
        {"StResuniPolar", "unipolar", Role::Agree, Shown::Decimal,
         [](I, C c) { return num(c.getUniPolar()); }},
        {"StResWertebereich", "Wertebereich", Role::Agree, Shown::Decimal,
         [](I, C c) { return num(c.getWertebereich()); }},
        {"StResbereichMin", "bereichMin", Role::Agree, Shown::Fixed,
         [](I, C c) { return flt(c.getBereichMin()); }},
        {"StResbereichMax", "bereichMax", Role::Agree, Shown::Fixed,
         [](I, C c) { return flt(c.getBereichMax()); }},
        {"StResEinheit", "Einheit", Role::Take, Shown::Chars,
         [](I, C c) {
             // Low byte first restores the order in memory: 0x566D becomes 0x6D, 0x56, which is
             // "mV".
             const std::uint16_t w = c.getEinheit();
             return txt(QByteArray{char(w & 0xFF), char(w >> 8)});
         }},
        {"StResEinheitLang", "Einheit", Role::Take, Shown::Chars,
         [](I, C c) { return txt(c.getEinheitLang()); }},
        {"StResKommastelle", "Kommastelle", Role::Take, Shown::Decimal,
         [](I, C c) { return num(c.getKommastelle()); }},
        {"StResdarstellungsgroesse_min", "darstellungsgroesse_min", Role::Agree, Shown::Fixed,
         [](I, C c) { return flt(c.getDarstellungsgroesse_min()); }},
        {"StResdarstellungsgroesse_max", "darstellungsgroesse_max", Role::Agree, Shown::Fixed,
         [](I, C c) { return flt(c.getDarstellungsgroesse_max()); }},
        {"StResoffset", "offset", Role::Agree, Shown::Fixed, [](I, C c) { return flt(c.GetOffset()); }},
        {"StResansprechzeit", "ansprechzeit", Role::Take, Shown::Decimal,
         [](I, C c) { return num(c.getAnsprechzeit()); }},
        {"StResc12", "c12", Role::Agree, Shown::Decimal, [](I, C c) { return num(c.getC12()); }},
        {"StResc76", "c76", Role::Agree, Shown::Decimal, [](I, C c) { return num(c.getC76()); }},
        {"StResAlarmausgang", "Alarmausgang", Role::Take, Shown::Decimal,
         [](I, C c) { return num(c.getAlarmAusgang()); }},
        {"StResAlarmKanal", "AlarmKanal", Role::Take, Shown::Decimal,
         [](I, C c) { return num(c.getAlarmKanal()); }},
        {"StResrelModus", "relModus", Role::Agree, Shown::Decimal,
         [](I, C c) { return num(c.getRelModus()); }},
        {"StResAlarmMax", "AlarmMax", Role::Agree, Shown::Limit, [](I, C c) { return num(c.getAlarmMax()); }},
        {"StResAlarmMin", "AlarmMin", Role::Agree, Shown::Limit, [](I, C c) { return num(c.getAlarmMin()); }},
        {"StResAlarmHysterese", "AlarmHysterese", Role::Agree, Shown::Decimal,
         [](I, C c) { return num(c.getAlarmHysterese()); }},
        {"StResAlarmzeitpunkt", "Alarmzeitpunkt", Role::Take, Shown::Decimal,
         [](I, C c) { return num(c.getAlarmzeitpunkt()); }},
        {"StResAnzeigeModus", "AnzeigeModus", Role::Take, Shown::Decimal,
         [](I, C c) { return num(c.getAnzeigeModus()); }},
        {"StResBereichAusgang", "BereichAusgang", Role::Agree, Shown::Decimal,
         [](I, C c) { return num(c.getBereichAusgang()); }},
        {"StResDarstellungsbereichMin", "DarstellungsbereichMin", Role::Agree, Shown::Fixed,
         [](I, C c) { return flt(c.getDarstellungsbereichMin()); }},
        {"StResDarstellungsbereichMax", "DarstellungsbereichMax", Role::Agree, Shown::Fixed,
         [](I, C c) { return flt(c.getDarstellungsbereichMax()); }},
        {"StResLoggingModus", "LoggingModus", Role::Agree, Shown::Decimal,
         [](I, C c) { return num(c.getLoggingModus()); }},
        {"StResAbtastRate", "AbtastRate", Role::Agree, Shown::ShortDuration,
         [](I, C c) { return num(c.getAbtastRate()); }},
        {"StResSpeicherRate", "SpeicherRate", Role::Agree, Shown::StorageDuration,
         [](I i, C c) { return num(netStorageTime(i, c)); }, [](I, C c) { return num(c.getSpeicherRate()); }},
        {"StResSpeicherModus", "SpeicherModus", Role::Agree, Shown::Decimal,
         [](I, C c) { return num(c.getSpeicherModus()); }},
        {"StResSpeicherart", "SpeicherArt", Role::Take, Shown::Decimal,
         [](I, C c) { return num(c.getSpeicherart()); }},
        {"StResStartJahr", "StartJahr", Role::Take, Shown::Decimal,
         [](I, C c) { return num(c.getStartJahr()); }},
        {"StResStartMonat", "StartMonat", Role::Take, Shown::Decimal,
         [](I, C c) { return num(c.getStartMonat()); }},
        {"StResStartTag", "StartTag", Role::Take, Shown::Decimal,
         [](I, C c) { return num(c.getStartTag()); }},
        {"StResStartStunde", "StartStunde", Role::Take, Shown::Decimal,
         [](I, C c) { return num(c.getStartStunde()); }},
        {"StResStartMinute", "StartMinute", Role::Take, Shown::Decimal,
         [](I, C c) { return num(c.getStartMinute()); }},
        {"StResStartsekunde", "Startsekunde", Role::Take, Shown::Decimal,
         [](I, C c) { return num(c.getStartsekunde()); }},
        {"StResFuehlerbruchstrom", "Fuehlerbruchstrom", Role::Agree, Shown::Fixed,
         [](I, C c) { return flt(c.getFuehlerbruchstrom()); }},
        {"StResAlarm_SpeicherIntervalle1", "Alarm_SpeicherIntervalle", Role::Agree, Shown::Decimal,
         [](I, C c) { return num(c.getAlarm_SpeicherIntervalle()); }},
    };
    return rows;
}

// Pre-alarm limits and alarm groups: compared only in the new layout, never written to the log.
const std::vector<ChannelRow>& newLayoutRows() {
    using I = const TIxon200&;
    using C = const Kanal&;
    // The two limits use the getters that ignore the pre-alarm bit, so a stored limit that differs
    // counts even when pre-alarm is off. These rows have no log name and must stay out of the loop
    // in CompareTo.
    static const std::vector<ChannelRow> rows = {
        {"StResVorAlarmMin", nullptr, Role::Agree, Shown::Limit,
         [](I, C c) { return num(c.GetCVorAlarmMin()); }},
        {"StResVorAlarmMax", nullptr, Role::Agree, Shown::Limit,
         [](I, C c) { return num(c.GetCVorAlarmMax()); }},
        {"StResAlarmGruppe", nullptr, Role::Agree, Shown::Decimal,
         [](I, C c) { return num(c.GetAlarmGroup()); }},
        {"StResVorAlarmGruppe", nullptr, Role::Agree, Shown::Decimal,
         [](I, C c) { return num(c.GetVorAlarmGroup()); }},
    };
    return rows;
}

// Tells whether channel n, counted from 1, has the same measuring set-up on both sides. It stops
// at the first Agree row that differs; other rows are passed over, so a different Kommastelle does
// not matter but a different SensorArt does.
bool channelsAgree(const TIxon200& expected, const TIxon200& received, int n) {
    const Kanal* e = expected.getKanal(n);
    const Kanal* r = received.getKanal(n);
    // A channel missing on both sides counts as agreement, one missing on a single side as a
    // difference.
    if (!e || !r)
        return e == r;
    auto agree = [&](const std::vector<ChannelRow>& rows) {
        for (const ChannelRow& row : rows) {
            if (row.role == Role::Agree && !same(row.get(expected, *e), row.get(received, *r)))
                return false;
        }
        return true;
    };
    // The layout of the expected image alone decides whether the pre-alarm limits and groups are
    // checked.
    return agree(channelRows()) && (!expected.NewEEProm() || agree(newLayoutRows()));
}

// --- value texts of the difference list

QString shownText(Shown shown, const Value& v, const TIxon200& image, const Kanal* c) {
    // The image and channel must belong to the side the value came from, because limits and
    // storage times are shown with that side's own settings. Device rows pass no channel.
    switch (shown) {
        case Shown::Decimal:
            return QString::number(v.number);
        case Shown::TypeName:
            return images::getIxonKennung(std::uint8_t(v.number));
        case Shown::Fixed:
            return fixedText(v.real);
        case Shown::Chars:
            return fromAnsi(v.text);
        case Shown::Limit:
            // Limits are compared as raw words but shown scaled over the side's own display range.
            // If only the ranges differ, the limit rows stay silent and the range rows report it.
            // Without a channel there is no range, so the raw number is shown.
            return c ? ReturnFloatValueAsString(std::uint16_t(v.number), c->getDarstellungsgroesse_min(),
                                                c->getDarstellungsgroesse_max())
                     : QString::number(v.number);
        case Shown::ShortDuration:
            return ReturnZyklusZeitAsString(std::int32_t(v.number), false);
        case Shown::StorageDuration:
            // The particle setting is taken from the image of the same side, matching the one
            // netStorageTime used to compute the number.
            return ReturnZyklusZeitAsString(std::int32_t(v.number), image.GetIsAsPartikelConfigured());
    }
    return {};
}

// The catalogue words are fetched when an object is created. CompareToStrings creates one per
// call, so the frame words are looked up once for a whole list and not for each entry.
struct DifferenceWords {
    QString field = GetText(0, QStringLiteral("StResIntField"));
    QString expected = GetText(0, QStringLiteral("StResIntErwartet"));
    QString received = GetText(0, QStringLiteral("StResIntErhalten"));
    QString channel = GetText(0, QStringLiteral("StResIntChannel"));

    // "%s %s. %s %s. %s %s."; a value shown with a leading blank (" 1 min") gets one blank before it.
    QString device(const QString& name, const QString& e, const QString& r) const {
        // Trimming affects the text alone, as the comparison is already done. Values that differ
        // only in outer blanks are therefore listed but look the same, and an empty value leaves
        // just the blank before the full stop.
        return field + QLatin1Char(' ') + name + QStringLiteral(". ") + expected + QLatin1Char(' ') + e.trimmed() +
               QStringLiteral(". ") + received + QLatin1Char(' ') + r.trimmed() + QLatin1Char('.');
    }
    // "%s %d: %s %s. %s %s. %s %s."
    QString inChannel(int n, const QString& name, const QString& e, const QString& r) const {
        return channel + QLatin1Char(' ') + QString::number(n) + QStringLiteral(": ") + device(name, e, r);
    }
};

// --- the log protocol

void logLine(const QString& line) {
    foundation::util::LogDevice().WriteLn(line);
}
// The log shows plain stored numbers, where shownText would scale limits and format durations, so
// the same difference can read differently in the log and in the list.
QString logValue(const Value& v) {
    switch (v.kind) {
        case Value::Kind::Number:
            return QString::number(v.number);
        case Value::Kind::Float:
            // Four decimals: 3.5 is written as 3.5000.
            return QString::asprintf("%6.4f", double(v.real));
        case Value::Kind::Text:
            return fromAnsi(v.text);
    }
    return {};
}
// Writes one difference to the log. The caller must have found that the values differ, since
// nothing is compared here.
void logDifference(const QString& head, const Value& e, const Value& r,
                   const QString& beforeReceived = QStringLiteral(" ")) {
    // Texts take two log lines, one per side, and beforeReceived has no effect on them. Numbers
    // and floats share one line, with beforeReceived as the gap between the two halves.
    if (e.kind == Value::Kind::Text) {
        logLine(head + QStringLiteral(" unterschiedlich. Erwartet: ") + logValue(e));
        logLine(QStringLiteral(" Erhalten: ") + logValue(r));
        return;
    }
    logLine(head + QStringLiteral(" unterschiedlich. Erwartet: ") + logValue(e) + beforeReceived +
            QStringLiteral("Erhalten: ") + logValue(r));
}

}  // namespace

// Returns true when the device can be taken as matching this image. It changes this image:
// descriptive fields are overwritten with the received ones before the decision, and they stay
// overwritten when the answer is false. A device that differs only in its Pin therefore matches,
// and this image holds the device's Pin afterwards.
bool TIxon200::IntCompareTo(const TIxon200& received) {
    const TIxon200& r = received;
    // 1. The actuator fields, decided on this image's layout before anything is taken over.
    const bool checkActuators = foundation::settings::CheckZentralAktor208();
    // In the old layout only the central actuator is taken over. In the new layout with the check
    // on nothing is taken over here, which leaves differences in place for step 4 to find.
    if (!NewEEProm()) {
        SetZentralAktor(r.getZentralAktor());
    } else if (!checkActuators) {
        // New layout with the check off: the central actuator and the four group outputs are
        // copied, and step 4 skips them.
        SetZentralAktor(r.getZentralAktor());
        for (int k = 1; k <= 4; ++k)
            SetAlarmGruppenAusgang(k, r.GetAlarmGruppenAusgang(k));
    }
    // 2. The descriptive device fields.
    SetIxonMasterKennung(r.getIxonMasterKennung());
    SetIxonTyp(r.GetIxonTyp());
    SetLfdNr(r.getLfdNr());
    SetMonatJahr(r.getMonatJahr());
    SetProjektnummer(r.getProjektnummer());
    SetStueckliste(r.getStueckliste());
    SetSchaltplan(r.getSchaltplan());
    Sethw_version(r.gethw_version());
    // This can change what NewEEProm answers from here on, including the layout test inside the
    // channel getters. Step 1 has to stay above this line to work on the layout this image had on
    // entry.
    Setsw_version(r.getsw_version());
    Setmodus(r.getmodus());
    SetAktorKanal(r.getAktorKanal());
    SetAnzeigeDauerMS(r.GetAnzeigeDauerMS());
    SetKommunikation(r.getKommunikation());
    SetInitString(r.getInitString());
    Setendstring(r.getendstring());
    SetPin(r.getPin());
    Setintervalltime(r.getintervalltime());
    SetBaudCan(r.getBaudCan());
    SetBaudRS(r.getBaudRS());
    SetTransferBlockLen(r.getTransferBlockLen());
    SetadFilter(r.getadFilter());
    SetTelefon_1(r.getTelefon_1());
    SetTelefon_2(r.getTelefon_2());
    // The setter is called only for a real difference, so an equal description is left untouched.
    // The channel descriptions below follow the same rule.
    if (getGeraetebeschreibung() != r.getGeraetebeschreibung())
        SetGeraetebeschreibung(r.getGeraetebeschreibung());
    // 3. The descriptive channel fields.
    for (int n = 1; n <= getChannelCount(); ++n) {
        Kanal* c = getKanal(n);
        const Kanal* rc = r.getKanal(n);
        // Nothing can be copied when a channel is missing on either side. The loop goes on, and
        // step 5 decides whether the gap counts as a difference.
        if (!c || !rc)
            continue;
        c->setAnschluss(rc->getAnschluss());
        // Both unit forms are copied without asking for the logger kind; setEinheitLang drops the
        // text when the layout has no such field.
        c->setEinheit(rc->getEinheit());
        c->setEinheitLang(rc->getEinheitLang());
        c->setKommastelle(rc->getKommastelle());
        c->setAnsprechzeit(rc->getAnsprechzeit());
        c->setAlarmAusgang(rc->getAlarmAusgang());
        c->setAlarmkanal(rc->getAlarmKanal());
        // The time point is copied, but Alarm_SpeicherIntervalle is not: that one is an Agree
        // field and has to match in step 5.
        c->setAlarmzeitpunkt(rc->getAlarmzeitpunkt());
        c->setAnzeigeModus(rc->getAnzeigeModus());
        c->setSpeicherart(rc->getSpeicherart());
        // The start date and time are copied field by field, so a device started at another moment
        // still matches.
        c->setStartJahr(rc->getStartJahr());
        c->setStartMonat(rc->getStartMonat());
        c->setStartTag(rc->getStartTag());
        c->setStartStunde(rc->getStartStunde());
        c->setStartMinute(rc->getStartMinute());
        c->setStartsekunde(rc->getStartsekunde());
        if (getKanalBeschreibung(n) != r.getKanalBeschreibung(n))
            SetKanalBeschreibung(n, r.getKanalBeschreibung(n));
    }
    // 4. Identity; the actuator fields when this layout has them and they are checked (the firmware
    // version taken over above decides the layout now).
    if (getkennung() != r.getkennung() || getE2Version() != r.getE2Version() ||
        GetIRSCode() != r.GetIRSCode())
        return false;
    // Reached only when the identity fields match. With the check off, differing outputs do not
    // make the comparison fail.
    if (NewEEProm() && checkActuators) {
        if (getZentralAktor() != r.getZentralAktor())
            return false;
        for (int k = 1; k <= 4; ++k) {
            if (GetAlarmGruppenAusgang(k) != r.GetAlarmGruppenAusgang(k))
                return false;
        }
    }
    // 5. Every channel's measuring set-up.
    for (int n = 1; n <= getChannelCount(); ++n) {
        // Runs on this image after the copying, so the firmware version just taken over decides
        // whether the pre-alarm rows count.
        if (!channelsAgree(*this, r, n))
            return false;
    }
    return true;
}

// Appends one text per differing field and changes neither image. Unlike IntCompareTo it ignores
// the roles and reports descriptive fields too. To see those, call it before IntCompareTo, which
// overwrites them on this side. Entries already in the list are kept.
void TIxon200::CompareToStrings(const TIxon200& received, QStringList* list) const {
    if (!list)
        return;
    const DifferenceWords words;
    const std::vector<DeviceRow>& rows = deviceRows();
    // Shared by the table rows and the alarm group outputs. The name is passed separately because
    // an output's name carries its number.
    auto device = [&](const DeviceRow& row, const QString& name) {
        const Value e = row.get(*this);
        const Value r = row.get(received);
        // The stored values decide; the texts are built only for a real difference.
        if (!same(e, r))
            *list << words.device(name, shownText(row.shown, e, *this, nullptr),
                                  shownText(row.shown, r, received, nullptr));
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const DeviceRow& row = rows[i];
        // The first row keeps its fixed name "CanID"; the others are looked up in the catalogue.
        device(row, i == 0 ? QStringLiteral("CanID") : GetText(0, QString::fromLatin1(row.listName)));
        // The outputs are inserted right after the second telephone number and so come before the
        // IRS code. The layout of this image decides whether they are listed at all.
        if (i == kRowTelefon2 && NewEEProm()) {
            for (int k = 1; k <= 4; ++k) {
                // A temporary row for each output, with k captured by value so that its getter
                // asks both images for the same output. It has no log name because it is used only
                // for the list.
                const DeviceRow output{
                    "StResAlarmgruppenausgang", nullptr, Role::Other, Shown::Decimal,
                    [k](const TIxon200& image) { return num(image.GetAlarmGruppenAusgang(k)); }};
                // The catalogue text carries a placeholder, which arg replaces with the output
                // number.
                device(output, GetText(0, QStringLiteral("StResAlarmgruppenausgang")).arg(k));
            }
        }
    }
    for (int n = 1; n <= getChannelCount(); ++n) {
        const Kanal* e = getKanal(n);
        const Kanal* r = received.getKanal(n);
        // A channel that exists on one side only produces no entry, although IntCompareTo treats
        // it as a difference.
        if (!e || !r)
            continue;
        // Used for both row tables, so entries appear in table order, with the pre-alarm and group
        // rows after the common ones.
        auto channel = [&](const std::vector<ChannelRow>& channelRowList) {
            for (const ChannelRow& row : channelRowList) {
                // Each side computes the value with its own device settings. With a stored rate of
                // 60000 and a sampling time of 1000 on both sides, but only one set up for
                // particles, 59000 meets 60000 and the storage rate is listed even though the
                // stored rates are equal.
                const Value ev = row.get(*this, *e);
                const Value rv = row.get(received, *r);
                if (!same(ev, rv))
                    *list << words.inChannel(n, GetText(0, QString::fromLatin1(row.listName)),
                                             shownText(row.shown, ev, *this, e),
                                             shownText(row.shown, rv, received, r));
            }
        };
        channel(channelRows());
        if (NewEEProm())
            channel(newLayoutRows());
        // The channel description is asked from the image and not from the channel object, so it
        // has no row in the tables and is compared here.
        const QByteArray ed = getKanalBeschreibung(n);
        const QByteArray rd = received.getKanalBeschreibung(n);
        if (ed != rd)
            *list << words.inChannel(n, GetText(0, QStringLiteral("StResKanalBeschreibung")), fromAnsi(ed),
                                     fromAnsi(rd));
    }
}

// Writes a protocol to the log device and returns no verdict: first the positions of differing
// bytes, then the differing fields by name. A byte can differ without any field line, because the
// second part knows only the fields it lists. Both images stay unchanged.
void TIxon200::CompareTo(const TIxon200& received) const {
    logLine(QStringLiteral("Direkter Byteweiser Vergleich:"));
    // Positions count from 1, and the size of the received image sets the end.
    for (int p = 1; p <= received.GetStructSize(); ++p) {
        if (getEEpromByte(p) != received.getEEpromByte(p))
            logLine(QStringLiteral("Unterschied an Byteposition ") + QString::number(p));
    }
    logLine(QStringLiteral("Feldweiser Vergleich:"));

    // Device rows; the IRS code is written between the two telephone numbers.
    const std::vector<DeviceRow>& rows = deviceRows();
    // Holds row indices in the order of the protocol. Of the 28 rows, 0 to 24 come first, then 26,
    // 25 and 27.
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i != kRowTelefon2 && i != kRowTelefon2 + 1)
            order.push_back(i);
        // Runs right after the first telephone number was added and appends the IRS code before
        // the second number. The test above keeps both from being added again when the loop
        // reaches them.
        if (i == kRowTelefon2 - 1) {
            order.push_back(kRowTelefon2 + 1);
            order.push_back(kRowTelefon2);
        }
    }
    // The alarm group outputs have no row in the table, so they appear in the difference list but
    // not in this protocol.
    for (std::size_t i : order) {
        const Value e = rows[i].get(*this);
        const Value r = rows[i].get(received);
        if (!same(e, r))
            logDifference(QString::fromLatin1(rows[i].logName), e, r);
    }

    for (int n = 1; n <= getChannelCount(); ++n) {
        const Kanal* e = getKanal(n);
        const Kanal* r = received.getKanal(n);
        if (!e || !r)
            continue;
        const QString head = QStringLiteral("Kanal[") + QString::number(n) + QStringLiteral("].");
        for (const ChannelRow& row : channelRows()) {
            // Most rows have no log getter and use the normal one. The storage rate has one and is
            // logged as stored, without subtracting the sampling time, so a difference in the
            // particle setting alone gives no storage rate line here.
            const auto& get = row.logGet ? row.logGet : row.get;
            const Value ev = get(*this, *e);
            const Value rv = get(received, *r);
            if (!same(ev, rv))
                logDifference(head + QString::fromLatin1(row.logName), ev, rv);
        }
        // Descriptions are texts, so a difference takes two log lines, the first of them naming
        // the channel.
        const QByteArray ed = getKanalBeschreibung(n);
        const QByteArray rd = received.getKanalBeschreibung(n);
        if (ed != rd)
            logDifference(QStringLiteral("Kanalbeschreibung Kanal[") + QString::number(n) + QLatin1Char(']'),
                          txt(ed), txt(rd));
    }

    // The CAN display's device part and slots.
    const QString twoBlanks = QStringLiteral("  ");
    // Same task as the row loop above, but for values without a table row, and with two blanks
    // before the received half of the line.
    auto device = [&](const QString& name, const Value& e, const Value& r) {
        if (!same(e, r))
            logDifference(name, e, r, twoBlanks);
    };
    device(QStringLiteral("Aktive Kanäle"), num(GetAktKanaele()), num(received.GetAktKanaele()));
    device(QStringLiteral("Helligkeit"), num(GetHelligkeit()), num(received.GetHelligkeit()));
    device(QStringLiteral("Alarmton"), num(GetAlarmton()), num(received.GetAlarmton()));
    device(QStringLiteral("AnzeigeMax"), num(GetAnzeigeMax()), num(received.GetAnzeigeMax()));
    device(QStringLiteral("AnzeigeMin"), num(GetAnzeigeMin()), num(received.GetAnzeigeMin()));
    device(QStringLiteral("Alarmpause"), num(GetAlarmpause()), num(received.GetAlarmpause()));
    for (int k = 1; k <= 5; ++k)
        device(QStringLiteral("AlarmFrequenz ") + QString::number(k), num(GetAlarmfrequenz(k)),
               num(received.GetAlarmfrequenz(k)));
    device(QStringLiteral("Messwertluecken"), num(GetMesswertLuecken()), num(received.GetMesswertLuecken()));
    // Any value other than 0 becomes -1 before the comparison, so 1 and 255 count as equal and the
    // log shows -1 for on and 0 for off.
    device(QStringLiteral("Akustischer Alarm"), num(GetAkustikAlarm() != 0 ? -1 : 0),
           num(received.GetAkustikAlarm() != 0 ? -1 : 0));

    // The four display slots count from 1. The field name follows the number directly, so a line
    // begins like "Anzeige 1Kennung".
    for (int s = 1; s <= 4; ++s) {
        const QString head = QStringLiteral("Anzeige ") + QString::number(s);
        // Takes both values ready-made and writes a line only if they differ. Floats are written
        // here because logDifference would give them four decimals.
        auto slot = [&](const char* name, const Value& e, const Value& r) {
            if (same(e, r))
                return;
            if (e.kind == Value::Kind::Float) {  // slot floats: two decimals
                logLine(head + QString::fromLatin1(name) + QStringLiteral(" unterschiedlich. Erwartet: ") +
                        fixedText(e.real) + twoBlanks + QStringLiteral("Erhalten: ") + fixedText(r.real));
                return;
            }
            logDifference(head + QString::fromLatin1(name), e, r, twoBlanks);
        };
        const TIxon200& x = received;
        slot("Kennung", num(GetCDCanKennung(s)), num(x.GetCDCanKennung(s)));
        slot("IxonTyp", num(GetCDIxonTyp(s)), num(x.GetCDIxonTyp(s)));
        slot("Kanal", num(GetCDKanal(s)), num(x.GetCDKanal(s)));
        slot("Einheit", txt(getCDEinheit(s)), txt(x.getCDEinheit(s)));
        slot("Kommastelle", num(getCDKommastelle(s)), num(x.getCDKommastelle(s)));
        slot("Darstellungsgroesse Min", flt(getCDdst_Min(s)), flt(x.getCDdst_Min(s)));
        slot("Darstellungsgroesse Max", flt(getCDDST_Max(s)), flt(x.getCDDST_Max(s)));
        slot("Beschriftung", txt(getCDBeschriftung(s)), txt(x.getCDBeschriftung(s)));
        slot("Alarmmodus", num(getCDAlarmmodus(s)), num(x.getCDAlarmmodus(s)));
        slot("Alarmmax", num(getCDAlarmMax(s)), num(x.getCDAlarmMax(s)));
        slot("Alarmmin", num(getCDAlarmMin(s)), num(x.getCDAlarmMin(s)));
        slot("AlarmHysterese", num(getCDAlarmHysteres(s)), num(x.getCDAlarmHysteres(s)));
        // The cast prints the rate as a signed 32-bit number, so 0xFFFFFFFF would appear as -1. It
        // is applied to both sides alike.
        slot("Speicherrate", num(std::int32_t(getCDSpeicherrate(s))),
             num(std::int32_t(x.getCDSpeicherrate(s))));
        slot("Alarm SpeicherIntervalle", num(getCDAlarm_Speicherintervalle(s)),
             num(x.getCDAlarm_Speicherintervalle(s)));
        slot("Speichermodus", num(getCDSpeichermodus(s)), num(x.getCDSpeichermodus(s)));
        slot("Anzeigemodus", num(getCDAnzeigeModus(s)), num(x.getCDAnzeigeModus(s)));
        slot("Messwertpointer", num(getCDMesswertPointer(s)), num(x.getCDMesswertPointer(s)));
        // The slots' pre-alarm limits and groups are compared without asking for the layout,
        // unlike those of the channels, which CompareTo leaves out.
        slot("VorAlarmMin", num(GetCDVorAlarmMin(s)), num(x.GetCDVorAlarmMin(s)));
        slot("VorAlarmMax", num(GetCDVorAlarmMax(s)), num(x.GetCDVorAlarmMax(s)));
        slot("AlarmGruppe", num(GetCDAlarmGruppe(s)), num(x.GetCDAlarmGruppe(s)));
        slot("VorAlarmGruppe", num(GetCDVorAlarmGruppe(s)), num(x.GetCDVorAlarmGruppe(s)));
        slot("AlarmAuswertung", num(GetCDAlarmauswertung(s)), num(x.GetCDAlarmauswertung(s)));
    }
}

}  // namespace logger::images
