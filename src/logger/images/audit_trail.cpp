// `TIxon200::AuditTrailChanges`: after a device was programmed, one configuration-change event per
// field that differs between the old image (this one) and the new one, each with the old and the new
// value as text. Every kind is walked the same way: fields a kind lacks answer neutral values on both
// sides and never differ.

#include "foundation/services.h"
#include "foundation/text/lang.h"
#include "foundation/util/ansi.h"
#include "foundation/util/number_texts.h"
#include "logger/images/float_equal.h"
#include "logger/images/ixon200.h"
#include "logger/images/value_texts.h"
#include "logger/images/vocabulary.h"

#include <array>
#include <functional>

namespace logger::images {

namespace {

using foundation::util::fixedText;
using foundation::util::fromAnsi;
using Kanal = tIxon200Kanal;

// The forms of the change text.
// ("Alt: " + old + " " + "Neu: " + new reads the same as OneBlank.)
enum class Form { OneBlank, TwoBlanks, DeviceType, Bounded15, Bounded25 };

// The caps limit the length of the whole text after each append, not of each part. With {15, 16,
// 22, 32} the five characters of "Alt: " leave ten for the old value, and a full old value leaves
// ten for the new one. A shorter old value leaves the new one more room: "bipolar" to "unipolar"
// gives "Alt: bipolar  Neu: unipolar", 27 characters, uncut. The single blank and the leading
// blank of " Neu: " together make the two blanks.
QString bounded(const QString& oldText, const QString& newText, std::array<int, 4> caps) {
    QString s = (QStringLiteral("Alt: ") + oldText).left(caps[0]);
    s = (s + QLatin1Char(' ')).left(caps[1]);
    s = (s + QStringLiteral(" Neu: ")).left(caps[2]);
    return (s + newText).left(caps[3]);
}

// Puts the two value texts into the wording of the form. Only the bounded forms cut anything:
// Bounded15 keeps at most 10 characters of the old value, Bounded25 at most 20.
QString changeText(Form form, const QString& o, const QString& n) {
    switch (form) {
        case Form::OneBlank:
            return QStringLiteral("Alt: ") + o + QStringLiteral(" Neu: ") + n;
        case Form::TwoBlanks:
            return QStringLiteral("Alt: ") + o + QStringLiteral("  Neu: ") + n;
        case Form::DeviceType:
            return QStringLiteral("IxonTyp Alt: ") + o + QStringLiteral(" Neu: ") + n;
        case Form::Bounded15:
            return bounded(o, n, {15, 16, 22, 32});
        case Form::Bounded25:
            return bounded(o, n, {25, 26, 32, 52});
    }
    // Each enumerator returns above, so this is reached only by a value outside the enumeration.
    return {};
}

// A name from a table of names, or the code's number when the table has none for it (so no change
// is ever lost on odd data).
QString nameOrNumber(const QString& name, unsigned code) {
    return name.isEmpty() ? QString::number(code) : name;
}

// The range check guards the index into the three names: code 1 gives the text for
// "3Leitertechnik", code 3 is shown as "3". The names go through GetText, while those of
// polarityText are used as they stand.
QString connectionText(std::uint8_t code) {
    static const char* const names[] = {"4Leitertechnik", "3Leitertechnik", "2Leitertechnik"};
    return code <= 2 ? foundation::text::GetText(0, QString::fromLatin1(names[code])) : QString::number(code);
}

QString polarityText(std::uint8_t code) {
    static const char* const names[] = {"bipolar", "unipolar"};
    return code <= 1 ? QString::fromLatin1(names[code]) : QString::number(code);
}

// The raw code is reduced by Ixon200Alarm first, and the name or fallback number is that of the
// reduced mode. The caller compares raw codes, so two codes that reduce to one mode still give a
// row, with the same text on both sides.
QString relayModeText(std::uint8_t code) {
    const std::uint8_t mode = Ixon200Alarm(code);
    return mode <= 3 ? images::GetRelaisModusNamen(mode) : QString::number(mode);
}

// The word holds two characters, the low byte first: 0x416D splits into 0x6D and 0x41 and reads
// "mA". Splitting by shift and mask keeps this order whatever the byte order of the machine.
QString unitText(std::uint16_t word) {
    const char bytes[2] = {char(word & 0xFF), char(word >> 8)};
    return fromAnsi(QByteArrayView(bytes, 2));
}

// Compares two images field by field. Each helper reads a field from both through one getter,
// compares the values and makes texts only when they differ. Device and display rows use number
// and chars on the whole image, channel rows use chText and its wrappers, which first look the
// channel up in both images.
class AuditWalk {
public:
    AuditWalk(const TIxon200& oldImage, const TIxon200& newImage) : old_(oldImage), new_(newImage) {}

    // Fixes the order of the events: device, channels, display, then the four display slots.
    void run() {
        deviceRows();
        // Channels are numbered from 1 up to the count of the old image. Where getKanal gives null
        // for either image, the channel helpers write no row.
        const int channels = old_.getChannelCount();
        for (int n = 1; n <= channels; ++n)
            channelRows(n);
        displayRows();
        for (int n = 1; n <= 4; ++n)
            slotRows(n);
    }

private:
    // The result type is fixed here, so a getter lambda may return a narrower integer and it is
    // widened on the way out. The image is const, so only const getters can be used in the
    // lambdas.
    template <typename T>
    using Get = std::function<T(const TIxon200&)>;
    template <typename T>
    using GetCh = std::function<T(const Kanal&)>;

    // The event is written through the old image, also when the value comes from the new one. The
    // rows of rates() are the only ones that bypass this method, because they build their own
    // wording.
    void log(const QString& prefix, const QString& field, Form form, const QString& o, const QString& n) {
        old_.LogChanges(prefix, field, changeText(form, o, n));
    }
    // Values are compared and printed as 64-bit integers, so signed and unsigned fields of up to
    // 32 bits keep their value, and a byte prints as a number, not as a character. A change from 5
    // to 7 reads "Alt: 5  Neu: 7" in the default form. Field names are decoded as UTF-8 because
    // some hold umlauts.
    void number(const QString& prefix, const char* field, const Get<std::int64_t>& get,
                Form form = Form::TwoBlanks) {
        const std::int64_t n = get(new_);
        const std::int64_t o = get(old_);
        if (o != n)
            log(prefix, QString::fromUtf8(field), form, QString::number(o), QString::number(n));
    }
    // The raw bytes decide whether there is a change; the conversion to text serves only the
    // event.
    void chars(const QString& prefix, const char* field, const Get<QByteArray>& get) {
        const QByteArray n = get(new_);
        const QByteArray o = get(old_);
        if (o != n)
            log(prefix, QString::fromUtf8(field), Form::TwoBlanks, fromAnsi(o), fromAnsi(n));
    }

    void deviceRows() {
        // An empty prefix marks a row of the device as a whole; channel and slot rows carry "Kanal
        // n" or "Anzeige n" instead.
        const QString none;
        number(
            none, "Kennung", [](auto& i) { return i.getkennung(); }, Form::OneBlank);
        number(
            none, "IxonMasterKennung", [](auto& i) { return i.getIxonMasterKennung(); }, Form::OneBlank);
        number(
            none, "Ixontyp", [](auto& i) { return i.GetIxonTyp(); }, Form::DeviceType);
        number(
            none, "LfdNR", [](auto& i) { return i.getLfdNr(); }, Form::OneBlank);
        number(none, "MonatJahr", [](auto& i) { return i.getMonatJahr(); });
        number(none, "Projektnummer", [](auto& i) { return i.getProjektnummer(); });
        number(none, "Stueckliste", [](auto& i) { return i.getStueckliste(); });
        number(none, "Schaltplan", [](auto& i) { return i.getSchaltplan(); });
        number(none, "hw_version", [](auto& i) { return i.gethw_version(); });
        number(none, "sw_version", [](auto& i) { return i.getsw_version(); });
        number(none, "E2Version", [](auto& i) { return i.getE2Version(); });
        number(none, "Modus", [](auto& i) { return i.getmodus(); });
        number(none, "ZentralAktor", [](auto& i) { return i.getZentralAktor(); });
        // The old image alone decides whether these four outputs are compared, as it does for the
        // pre-alarm rows in channelRows.
        if (old_.NewEEProm()) {
            for (int k = 1; k <= 4; ++k)
                number(
                    none, "Alarmgruppeausgang", [k](auto& i) { return i.GetAlarmGruppenAusgang(k); },
                    Form::OneBlank);
        }
        number(none, "AktorKanal", [](auto& i) { return i.getAktorKanal(); });
        number(none, "AnzeigeDauerMS", [](auto& i) { return i.GetAnzeigeDauerMS(); });
        number(none, "Kommunikation", [](auto& i) { return i.getKommunikation(); });
        chars(none, "InitString", [](auto& i) { return i.getInitString(); });
        chars(none, "EndString", [](auto& i) { return i.getendstring(); });
        number(none, "Pin", [](auto& i) { return i.getPin(); });
        number(none, "IntervallTime", [](auto& i) { return i.getintervalltime(); });
        number(none, "Baudrate Canbus", [](auto& i) { return i.getBaudCan(); });
        number(none, "Baudrate RS232", [](auto& i) { return i.getBaudRS(); });
        number(none, "TransferBlockLen", [](auto& i) { return i.getTransferBlockLen(); });
        number(none, "AdFilter", [](auto& i) { return i.getadFilter(); });
        chars(none, "Telefon 1", [](auto& i) { return i.getTelefon_1(); });
        number(none, "IRSCode", [](auto& i) { return i.GetIRSCode(); });
        chars(none, "Telefon 2", [](auto& i) { return i.getTelefon_2(); });
        chars(none, "Beschreibung", [](auto& i) { return i.getGeraetebeschreibung(); });
    }

    // --- channel rows: channel n of both images
    void chNumber(int n, const char* field, const GetCh<std::int64_t>& get) {
        // The template argument is spelled out because a lambda does not let the compiler deduce T
        // from a std::function parameter.
        chText<std::int64_t>(n, field, get, [](std::int64_t v, const Kanal&) { return QString::number(v); });
    }
    // Floats have their own helper because chText compares with a plain !=, while here sameFloat
    // decides what counts as a change.
    void chFixed(int n, const char* field, const GetCh<float>& get) {
        const Kanal* o = old_.getKanal(n);
        const Kanal* nw = new_.getKanal(n);
        if (!o || !nw)
            return;
        const float nv = get(*nw);
        const float ov = get(*o);
        if (!sameFloat(ov, nv))
            log(prefix(n), QString::fromUtf8(field), Form::TwoBlanks, fixedText(ov), fixedText(nv));
    }
    // Compares the raw values, then hands each one to the text function together with the channel
    // it came from, so a scaled text uses the range of its own image. Since only raw values are
    // compared, a changed display range with an unchanged raw limit gives rows for the range but
    // none for the limit.
    template <typename T>
    void chText(int n, const char* field, const GetCh<T>& get,
                const std::function<QString(T, const Kanal&)>& text, Form form = Form::TwoBlanks) {
        const Kanal* o = old_.getKanal(n);
        const Kanal* nw = new_.getKanal(n);
        if (!o || !nw)
            return;
        const T nv = get(*nw);
        const T ov = get(*o);
        if (ov != nv)
            log(prefix(n), QString::fromUtf8(field), form, text(ov, *o), text(nv, *nw));
    }
    static QString prefix(int n) { return QStringLiteral("Kanal ") + QString::number(n); }

    // Rows appear in the order of the calls. A new field needs one line here with the helper that
    // fits its type: chNumber for plain integers, chFixed for floats, limit for raw values scaled
    // by the display range, chText for anything with a wording of its own.
    void channelRows(int n) {
        using T = std::int64_t;
        chNumber(n, "Sensor-Art (Byte)", [](auto& c) { return c.getSensorArt(); });
        chText<T>(
            n, "Sensor", [](auto& c) { return c.getSensorart_Benutzer(); },
            [](T v, auto&) { return GetDisplayChannel(std::int32_t(v)); });
        chNumber(n, "Extern_VGL", [](auto& c) { return c.getExtern_VGL(); });
        chText<T>(
            n, "Anschluss", [](auto& c) { return c.getAnschluss(); },
            [](T v, auto&) { return connectionText(std::uint8_t(v)); });
        chText<T>(
            n, "Unipolar", [](auto& c) { return c.getUniPolar(); },
            [](T v, auto&) { return polarityText(std::uint8_t(v)); }, Form::Bounded15);
        chText<T>(
            n, "Wertebereich", [](auto& c) { return c.getWertebereich(); },
            [](T v, auto&) {
                return nameOrNumber(images::getWertebereichnamen(std::uint8_t(v)), unsigned(v));
            },
            Form::Bounded15);
        chFixed(n, "BereichMin", [](auto& c) { return c.getBereichMin(); });
        chFixed(n, "BereichMax", [](auto& c) { return c.getBereichMax(); });
        // Two rows share the name "Einheit": this one for the two-character word, the next for the
        // long text. They are compared separately, so one change of unit can give two events.
        chText<T>(
            n, "Einheit", [](auto& c) { return c.getEinheit(); },
            [](T v, auto&) { return unitText(std::uint16_t(v)); });
        chText<QByteArray>(
            n, "Einheit", [](auto& c) { return c.getEinheitLang(); },
            [](const QByteArray& v, auto&) { return fromAnsi(v); });
        chNumber(n, "Kommastelle", [](auto& c) { return c.getKommastelle(); });
        chFixed(n, "Darstellungsgroesse Min", [](auto& c) { return c.getDarstellungsgroesse_min(); });
        chFixed(n, "Darstellungsgroesse Max", [](auto& c) { return c.getDarstellungsgroesse_max(); });
        chFixed(n, "Offset", [](auto& c) { return c.GetOffset(); });
        chNumber(n, "Ansprechzeit", [](auto& c) { return c.getAnsprechzeit(); });
        chNumber(n, "C12", [](auto& c) { return c.getC12(); });
        chNumber(n, "C76", [](auto& c) { return c.getC76(); });
        chNumber(n, "Alarmausgang", [](auto& c) { return c.getAlarmAusgang(); });
        chNumber(n, "AlarmKanal", [](auto& c) { return c.getAlarmKanal(); });
        chText<T>(
            n, "Relais-Modus", [](auto& c) { return c.getRelModus(); },
            [](T v, auto&) { return relayModeText(std::uint8_t(v)); }, Form::Bounded25);
        limit(n, "AlarmMax", [](auto& c) { return c.getAlarmMax(); });
        limit(n, "AlarmMin", [](auto& c) { return c.getAlarmMin(); });
        // Uses the same display range as the limits but a conversion of its own, so it cannot go
        // through limit().
        chText<T>(
            n, "AlarmHysterese", [](auto& c) { return c.getAlarmHysterese(); },
            [](T v, const Kanal& c) {
                return ReturnFloatValueHystereAsString(std::uint16_t(v), c.getDarstellungsgroesse_min(),
                                                       c.getDarstellungsgroesse_max());
            });
        chNumber(n, "Alarmzeitpunkt", [](auto& c) { return c.getAlarmzeitpunkt(); });
        chNumber(n, "AnzeigeModus", [](auto& c) { return c.getAnzeigeModus(); });
        chNumber(n, "BereichAusgang", [](auto& c) { return c.getBereichAusgang(); });
        chFixed(n, "DarstellungsbereichMin", [](auto& c) { return c.getDarstellungsbereichMin(); });
        chFixed(n, "DarstellungsbereichMax", [](auto& c) { return c.getDarstellungsbereichMax(); });
        chNumber(n, "LoggingModus", [](auto& c) { return c.getLoggingModus(); });
        rates(n);
        chNumber(n, "SpeicherModus", [](auto& c) { return c.getSpeicherModus(); });
        chNumber(n, "Speicherart", [](auto& c) { return c.getSpeicherart(); });
        chNumber(n, "StartJahr", [](auto& c) { return c.getStartJahr(); });
        chNumber(n, "StartMonat", [](auto& c) { return c.getStartMonat(); });
        chNumber(n, "StartTag", [](auto& c) { return c.getStartTag(); });
        chNumber(n, "StartStunde", [](auto& c) { return c.getStartStunde(); });
        chNumber(n, "StartMinute", [](auto& c) { return c.getStartMinute(); });
        chNumber(n, "Startsekunde", [](auto& c) { return c.getStartsekunde(); });
        chFixed(n, "Fuehlerbruchstrom", [](auto& c) { return c.getFuehlerbruchstrom(); });
        chNumber(n, "Alarm SpeicherIntervalle", [](auto& c) { return c.getAlarm_SpeicherIntervalle(); });
        if (old_.NewEEProm()) {
            limit(n, "VorAlarmMin", [](auto& c) { return c.GetCVorAlarmMin(); });
            limit(n, "VorAlarmMax", [](auto& c) { return c.GetCVorAlarmMax(); });
            chNumber(n, "Alarmgruppe", [](auto& c) { return c.GetAlarmGroup(); });
            chNumber(n, "VorAlarmgruppe", [](auto& c) { return c.GetVorAlarmGroup(); });
        }
        // The description is read from the image by channel number, not from the channel object,
        // so it is compared here directly instead of through chText.
        const QByteArray nd = new_.getKanalBeschreibung(n);
        const QByteArray od = old_.getKanalBeschreibung(n);
        if (od != nd)
            log(prefix(n), QStringLiteral("KanalBeschreibung"), Form::TwoBlanks, fromAnsi(od), fromAnsi(nd));
    }

    // The stored limit is a raw 16-bit number, turned into a readable value with the display range
    // of the channel it belongs to. The cast keeps the low 16 bits, so -1 would be passed on as
    // 65535.
    void limit(int n, const char* field, const GetCh<std::int64_t>& get) {
        chText<std::int64_t>(n, field, get, [](std::int64_t v, const Kanal& c) {
            return ReturnFloatValueAsString(std::uint16_t(v), c.getDarstellungsgroesse_min(),
                                            c.getDarstellungsgroesse_max());
        });
    }

    // The sampling and storage time of one image's channel n: a particle-counting set-up measures for
    // the sampling time and flushes for the rest of the storage time.
    struct Rates {
        // The words label the two times in the event text, the first for sampling and the second
        // for storage; rates() empties those of the new image when they match the old ones.
        QString firstWord;
        QString secondWord;
        std::int64_t sampling = 0;
        // The full storage rate, or only what remains after the sampling time in a particle
        // set-up.
        std::int64_t storage = 0;
        // Chooses the format of the storage time only; the sampling time is always formatted with
        // false.
        bool longForm = false;
    };
    // Works on one image at a time, since the old and the new one may differ in set-up. With a
    // sampling rate of 10 and a storage rate of 60, a particle set-up gives 10 and 50, any other
    // 10 and 60.
    static Rates ratesOf(const TIxon200& image, const Kanal& c) {
        Rates r;
        r.sampling = c.getAbtastRate();
        if (image.GetIsAsPartikelConfigured()) {
            // The storage rate is widened before the subtraction, so one smaller than the sampling
            // rate gives a negative number instead of wrapping: 10 less 60 is -50.
            r = {QStringLiteral("Messzeit: "), QStringLiteral("Spülzeit: "), r.sampling,
                 std::int64_t(c.getSpeicherRate()) - r.sampling, true};
        } else {
            r = {QStringLiteral("Abtastrate: "), QStringLiteral("Speicherrate: "), r.sampling,
                 std::int64_t(c.getSpeicherRate()), false};
        }
        return r;
    }
    void rates(int n) {
        const Kanal* o = old_.getKanal(n);
        const Kanal* nw = new_.getKanal(n);
        if (!o || !nw)
            return;
        Rates nr = ratesOf(new_, *nw);
        const Rates orr = ratesOf(old_, *o);
        // A word is repeated after "Neu: " only when the set-up changed. Otherwise the text reads
        // "Abtastrate: ...  Neu: ..."; after a switch to particle counting it reads "Abtastrate:
        // ...  Neu: Messzeit: ...". The old words are never cleared.
        if (nr.firstWord == orr.firstWord)
            nr.firstWord.clear();
        if (nr.secondWord == orr.secondWord)
            nr.secondWord.clear();
        // These rows pass "Alt: " as the field name, so their text starts directly with the old
        // word and value. Sending them through log() would add a second "Alt: ".
        const QString field = QStringLiteral("Alt: ");
        if (orr.sampling != nr.sampling) {
            old_.LogChanges(prefix(n), field,
                            orr.firstWord + ReturnZyklusZeitAsString(std::int32_t(orr.sampling), false) +
                                QStringLiteral("  Neu: ") + nr.firstWord +
                                ReturnZyklusZeitAsString(std::int32_t(nr.sampling), false));
        }
        // This compares the derived time, not the stored rate. In a particle set-up with storage
        // rate 60, raising the sampling rate from 10 to 20 also changes this time from 50 to 40
        // and gives a second row. Switching the set-up alone, with rates 10 and 60, gives only
        // this row, 60 to 50.
        if (orr.storage != nr.storage) {
            old_.LogChanges(prefix(n), field,
                            orr.secondWord +
                                ReturnZyklusZeitAsString(std::int32_t(orr.storage), orr.longForm) +
                                QStringLiteral("  Neu: ") + nr.secondWord +
                                ReturnZyklusZeitAsString(std::int32_t(nr.storage), nr.longForm));
        }
    }

    void displayRows() {
        const QString none;
        number(none, "Aktive Kanäle", [](auto& i) { return i.GetAktKanaele(); });
        number(none, "Helligkeit", [](auto& i) { return i.GetHelligkeit(); });
        number(none, "Alarmton", [](auto& i) { return i.GetAlarmton(); });
        number(none, "AnzeigeMax", [](auto& i) { return i.GetAnzeigeMax(); });
        number(none, "AnzeigeMin", [](auto& i) { return i.GetAnzeigeMin(); });
        number(none, "Alarmpause", [](auto& i) { return i.GetAlarmpause(); });
        for (int k = 1; k <= 5; ++k) {
            // The name is kept in a local variable because number() takes a plain pointer, which
            // must stay valid until the call returns.
            const QByteArray field = "AlarmFrequenz " + QByteArray::number(k);
            number(none, field.constData(), [k](auto& i) { return i.GetAlarmfrequenz(k); });
        }
        number(none, "Messwertluecken", [](auto& i) { return i.GetMesswertLuecken(); });
        // Both sides are reduced to on or off before the comparison, so a change from 1 to 255 is
        // no change here, while 0 to 1 gives a row.
        const bool nf = new_.GetAkustikAlarm() != 0;
        const bool of = old_.GetAkustikAlarm() != 0;
        if (of != nf)
            log(none, QStringLiteral("Akuistischer Alarm"), Form::TwoBlanks, flag(of), flag(nf));
    }
    // On is written as "-1" and off as "0", whatever non-zero value the image holds.
    static QString flag(bool on) { return on ? QStringLiteral("-1") : QStringLiteral("0"); }

    // The slots are numbered 1 to 4. Alarm limits and hysteresis are logged here as the plain
    // stored numbers, unlike the channel rows, which scale them by the display range.
    void slotRows(int s) {
        const QString p = QStringLiteral("Anzeige ") + QString::number(s);
        number(p, "Kennung", [s](auto& i) { return i.GetCDCanKennung(s); });
        number(p, "IxonTyp", [s](auto& i) { return i.GetCDIxonTyp(s); });
        number(p, "Kanal", [s](auto& i) { return i.GetCDKanal(s); });
        chars(p, "Einheit", [s](auto& i) { return i.getCDEinheit(s); });
        number(p, "Kommastelle", [s](auto& i) { return i.getCDKommastelle(s); });
        slotFixed(p, "Darstellungsgroesse Min", [s](auto& i) { return i.getCDdst_Min(s); });
        slotFixed(p, "Darstellungsgroesse Max", [s](auto& i) { return i.getCDDST_Max(s); });
        chars(p, "Beschriftung", [s](auto& i) { return i.getCDBeschriftung(s); });
        number(p, "Alarmmodus", [s](auto& i) { return i.getCDAlarmmodus(s); });
        number(p, "Alarmmax", [s](auto& i) { return i.getCDAlarmMax(s); });
        number(p, "Alarmmin", [s](auto& i) { return i.getCDAlarmMin(s); });
        number(p, "AlarmHysterese", [s](auto& i) { return i.getCDAlarmHysteres(s); });
        // The cast to signed 32 bits comes before number() widens the value, so a rate with all 32
        // bits set appears as -1 and not as 4294967295.
        number(p, "Speicherrate", [s](auto& i) { return std::int32_t(i.getCDSpeicherrate(s)); });
        number(p, "Alarm SpeicherIntervalle", [s](auto& i) { return i.getCDAlarm_Speicherintervalle(s); });
        number(p, "Speichermodus", [s](auto& i) { return i.getCDSpeichermodus(s); });
        number(p, "Anzeigemodus", [s](auto& i) { return i.getCDAnzeigeModus(s); });
        number(p, "Messwertpointer", [s](auto& i) { return i.getCDMesswertPointer(s); });
        number(p, "VorAlarmMin", [s](auto& i) { return i.GetCDVorAlarmMin(s); });
        number(p, "VorAlarmMax", [s](auto& i) { return i.GetCDVorAlarmMax(s); });
        number(p, "AlarmGruppe", [s](auto& i) { return i.GetCDAlarmGruppe(s); });
        number(p, "VorAlarmGruppe", [s](auto& i) { return i.GetCDVorAlarmGruppe(s); });
        number(p, "AlarmAuswertung", [s](auto& i) { return i.GetCDAlarmauswertung(s); });
    }
    // The counterpart of chFixed for values read from the image by slot number; there is no
    // channel object to look up, so no null check either.
    void slotFixed(const QString& p, const char* field, const Get<float>& get) {
        const float nv = get(new_);
        const float ov = get(old_);
        if (!sameFloat(ov, nv))
            log(p, QString::fromUtf8(field), Form::TwoBlanks, fixedText(ov), fixedText(nv));
    }

    // Only references are held, so both images must outlive the walk. AuditTrailChanges uses it as
    // a temporary within one statement.
    const TIxon200& old_;
    const TIxon200& new_;
};

}  // namespace

// Brackets all events of one comparison as a single mass insert of the event store. The store is
// optional: without one the walk still runs and only the bracket is left out.
void TIxon200::AuditTrailChanges(const TIxon200& newImage) const {
    foundation::EventStore* store = foundation::services().eventStore;
    if (store)
        store->StartMassenInsert();
    // The bracket is opened before the try block, so if opening it throws, no attempt is made to
    // close it.
    try {
        AuditWalk(*this, newImage).run();
    } catch (...) {
        // The events written so far stay; the bracket is closed all the same.
        if (store) {
            // An exception from closing the bracket is swallowed here, because it would otherwise
            // replace the one that ended the walk.
            try {
                store->BeendeMassenInsert();
            } catch (...) {
            }
        }
        // The inner handler has finished by now, so this passes on the exception of the walk
        // itself.
        throw;
    }
    // The normal end closes the bracket outside the try block. If closing throws here, the caller
    // gets that exception and the bracket is not closed a second time.
    if (store)
        store->BeendeMassenInsert();
}

}  // namespace logger::images
