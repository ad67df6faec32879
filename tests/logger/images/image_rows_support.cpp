/*
 * Builds the tables that the layout tests hold against the images: each row ties a field's name,
 * offset and width to its getter and setter, and each gap marks a range without an accessor.
 * Builders wrap the member functions so that numbers travel as raw bits and texts as byte arrays,
 * and one function per kind collects the rows. The offsets are written out by hand rather than
 * taken from the image classes, so a shifted field shows up. Rows, gaps and sizes must be changed
 * together, or the bytes are no longer covered exactly once.
 */
#include "image_rows_support.h"

#include <bit>
#include <cstring>

namespace logger::images::test {
namespace {

// Brings a field's value into the form that readLE gives for its stored bytes, so that one
// comparison serves the numeric types.
template <typename T>
std::uint64_t toBits(T v) {
    if constexpr (std::is_same_v<T, float>) {
        // The bit pattern is compared instead of the value, so that NaN and negative zero count
        // exactly as stored.
        return std::bit_cast<std::uint32_t>(v);
    } else if constexpr (std::is_signed_v<T>) {
        // Going through 32 bits stops the sign extension there: -1 in a four-byte field becomes
        // 0xFFFFFFFF, as readLE yields it, and not 64 set bits.
        return static_cast<std::uint32_t>(v);
    } else {
        return v;
    }
}

// The inverse of toBits, used for a setter's argument.
template <typename T>
T fromBits(std::uint64_t bits) {
    if constexpr (std::is_same_v<T, float>) {
        return std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    } else {
        // Narrowing keeps the low bytes, so the test value 0x5A5A5A5A reaches a one-byte field as
        // 0x5A.
        return static_cast<T>(bits);
    }
}

using Img = TIxon200;

// Fills the parts common to both sorts of row. The builders then set either get and set or getText
// and setText, so a caller must look at isText first.
Row makeRow(std::string name, int offset, int width, bool isText = false) {
    Row r;
    r.name = std::move(name);
    r.offset = offset;
    r.width = width;
    r.isText = isText;
    return r;
}
using Ch = tIxon200Kanal;

// T is deduced from getter and setter together, so a pair of different types does not compile. The
// width is sizeof(T), and a type that does not fit its place therefore shows as an overlap or an
// unclaimed byte.
template <typename T>
Row num(std::string name, int offset, T (Img::*get)() const, void (Img::*set)(T)) {
    Row r = makeRow(std::move(name), offset, static_cast<int>(sizeof(T)));
    r.isFloat = std::is_same_v<T, float>;
    // The lambdas hold the member pointers by value and take the image as an argument, so one row
    // serves images of each kind.
    r.get = [get](const Img& i) { return toBits((i.*get)()); };
    r.set = [set](Img& i, std::uint64_t v) { (i.*set)(fromBits<T>(v)); };
    return r;
}

// The index is fixed in the row and added to its name in parentheses, as in
// AlarmGruppenAusgang(3); the layout test searches for that parenthesis.
template <typename T>
Row indexed(std::string name, int n, int offset, T (Img::*get)(int) const, void (Img::*set)(int, T)) {
    Row r = makeRow(std::move(name) + "(" + std::to_string(n) + ")", offset, static_cast<int>(sizeof(T)));
    r.isFloat = std::is_same_v<T, float>;
    r.get = [get, n](const Img& i) { return toBits((i.*get)(n)); };
    r.set = [set, n](Img& i, std::uint64_t v) { (i.*set)(n, fromBits<T>(v)); };
    return r;
}

// A byte array type tells nothing about the field's length, so the width is passed by hand.
Row text(std::string name, int offset, int width, QByteArray (Img::*get)() const,
         void (Img::*set)(QByteArrayView)) {
    Row r = makeRow(std::move(name), offset, width, true);
    r.getText = [get](const Img& i) { return (i.*get)(); };
    r.setText = [set](Img& i, QByteArrayView v) { (i.*set)(v); };
    return r;
}

Row indexedText(std::string name, int n, int offset, int width, QByteArray (Img::*get)(int) const,
                void (Img::*set)(int, QByteArrayView)) {
    Row r = makeRow(std::move(name) + "(" + std::to_string(n) + ")", offset, width, true);
    r.getText = [get, n](const Img& i) { return (i.*get)(n); };
    r.setText = [set, n](Img& i, QByteArrayView v) { (i.*set)(n, v); };
    return r;
}

// Names the row after its channel, as in channel2.AlarmMax, and looks the channel up on each call,
// because the row is tied to no image.
template <typename T>
Row channel(std::string name, int n, int offset, T (Ch::*get)() const, void (Ch::*set)(T)) {
    Row r =
        makeRow("channel" + std::to_string(n) + "." + std::move(name), offset, static_cast<int>(sizeof(T)));
    r.isFloat = std::is_same_v<T, float>;
    // An image without channel n answers 0 and ignores the write.
    r.get = [get, n](const Img& i) { return i.getKanal(n) ? toBits((i.getKanal(n)->*get)()) : 0; };
    r.set = [set, n](Img& i, std::uint64_t v) {
        if (i.getKanal(n))
            (i.getKanal(n)->*set)(fromBits<T>(v));
    };
    return r;
}

// The head shared by all kinds, offsets 0..14.
void head(std::vector<Row>& rows) {
    // The next offset shows each width: kennung takes 0 and 1, LfdNr 4 and 5. The fields of the
    // single kinds go on at 15.
    rows.push_back(num("kennung", 0, &Img::getkennung, &Img::Setkennung));
    rows.push_back(num("IxonMasterKennung", 2, &Img::getIxonMasterKennung, &Img::SetIxonMasterKennung));
    rows.push_back(num("IxonTyp", 3, &Img::GetIxonTyp, &Img::SetIxonTyp));
    rows.push_back(num("LfdNr", 4, &Img::getLfdNr, &Img::SetLfdNr));
    rows.push_back(num("MonatJahr", 6, &Img::getMonatJahr, &Img::SetMonatJahr));
    rows.push_back(num("Projektnummer", 8, &Img::getProjektnummer, &Img::SetProjektnummer));
    rows.push_back(num("Stueckliste", 10, &Img::getStueckliste, &Img::SetStueckliste));
    rows.push_back(num("Schaltplan", 11, &Img::getSchaltplan, &Img::SetSchaltplan));
    rows.push_back(num("hw_version", 12, &Img::gethw_version, &Img::Sethw_version));
    rows.push_back(num("sw_version", 13, &Img::getsw_version, &Img::Setsw_version));
    rows.push_back(num("E2Version", 14, &Img::getE2Version, &Img::SetE2Version));
}

// Offsets 0..13 are alike in both channel records.
void channelStart(std::vector<Row>& rows, int n, int b) {
    // n chooses the channel object and the row's name, b gives the place of its record in the
    // image; the two have to belong together.
    rows.push_back(channel("SensorArt", n, b + 0, &Ch::getSensorArt, &Ch::setSensorArt));
    rows.push_back(
        channel("Sensorart_Benutzer", n, b + 1, &Ch::getSensorart_Benutzer, &Ch::setSensorart_Benutzer));
    rows.push_back(channel("Extern_VGL", n, b + 2, &Ch::getExtern_VGL, &Ch::setExtern_VGL));
    rows.push_back(channel("Anschluss", n, b + 3, &Ch::getAnschluss, &Ch::setAnschluss));
    rows.push_back(channel("UniPolar", n, b + 4, &Ch::getUniPolar, &Ch::setUniPolar));
    rows.push_back(channel("Wertebereich", n, b + 5, &Ch::getWertebereich, &Ch::setWertebereich));
    rows.push_back(channel("BereichMin", n, b + 6, &Ch::getBereichMin, &Ch::setBereichMin));
    rows.push_back(channel("BereichMax", n, b + 10, &Ch::getBereichMax, &Ch::setBereichMax));
}

// Rows of one record of the two-channel logger: 78 bytes with accessors out of the 117 that
// separate two channels.
void channel200(std::vector<Row>& rows, int n, int b) {
    channelStart(rows, n, b);
    // The unit is a two-byte number here; the eight-channel record has a six-byte text in its
    // place.
    rows.push_back(channel("Einheit", n, b + 14, &Ch::getEinheit, &Ch::setEinheit));
    rows.push_back(channel("Kommastelle", n, b + 16, &Ch::getKommastelle, &Ch::setKommastelle));
    rows.push_back(
        channel("Dg_min", n, b + 17, &Ch::getDarstellungsgroesse_min, &Ch::setDarstellungsgroesse_min));
    rows.push_back(
        channel("Dg_max", n, b + 21, &Ch::getDarstellungsgroesse_max, &Ch::setDarstellungsgroesse_max));
    rows.push_back(channel("Offset", n, b + 25, &Ch::GetOffset, &Ch::setOffset));
    rows.push_back(channel("Ansprechzeit", n, b + 29, &Ch::getAnsprechzeit, &Ch::setAnsprechzeit));
    rows.push_back(channel("C12", n, b + 31, &Ch::getC12, &Ch::setC12));
    rows.push_back(channel("C76", n, b + 33, &Ch::getC76, &Ch::setC76));
    // This byte carries the alarm and pre-alarm bits for this kind; the eight-channel record has
    // AlarmAusgang for them.
    rows.push_back(channel("RelModus", n, b + 35, &Ch::getRelModus, &Ch::setRelModus));
    rows.push_back(channel("AlarmMax", n, b + 36, &Ch::getAlarmMax, &Ch::setAlarmMax));
    rows.push_back(channel("AlarmMin", n, b + 38, &Ch::getAlarmMin, &Ch::setAlarmMin));
    rows.push_back(channel("AlarmHysterese", n, b + 40, &Ch::getAlarmHysterese, &Ch::setAlarmHysterese));
    rows.push_back(channel("Alarmzeitpunkt", n, b + 42, &Ch::getAlarmzeitpunkt, &Ch::setAlarmzeitpunkt));
    rows.push_back(channel("BereichAusgang", n, b + 43, &Ch::getBereichAusgang, &Ch::setBereichAusgang));
    rows.push_back(
        channel("DbMin", n, b + 44, &Ch::getDarstellungsbereichMin, &Ch::setDarstellungsbereichMin));
    rows.push_back(
        channel("DbMax", n, b + 48, &Ch::getDarstellungsbereichMax, &Ch::setDarstellungsbereichMax));
    rows.push_back(channel("LoggingModus", n, b + 52, &Ch::getLoggingModus, &Ch::setLoggingModus));
    rows.push_back(channel("AbtastRate", n, b + 53, &Ch::getAbtastRate, &Ch::setAbtastRate));
    rows.push_back(channel("SpeicherRate", n, b + 55, &Ch::getSpeicherRate, &Ch::setSpeicherRate));
    rows.push_back(channel("SpeicherModus", n, b + 59, &Ch::getSpeicherModus, &Ch::setSpeicherModus));
    rows.push_back(channel("Speicherart", n, b + 60, &Ch::getSpeicherart, &Ch::setSpeicherart));
    rows.push_back(channel("StartJahr", n, b + 61, &Ch::getStartJahr, &Ch::setStartJahr));
    rows.push_back(channel("StartMonat", n, b + 62, &Ch::getStartMonat, &Ch::setStartMonat));
    rows.push_back(channel("StartTag", n, b + 63, &Ch::getStartTag, &Ch::setStartTag));
    rows.push_back(channel("StartStunde", n, b + 64, &Ch::getStartStunde, &Ch::setStartStunde));
    rows.push_back(channel("StartMinute", n, b + 65, &Ch::getStartMinute, &Ch::setStartMinute));
    rows.push_back(channel("Startsekunde", n, b + 66, &Ch::getStartsekunde, &Ch::setStartsekunde));
    rows.push_back(
        channel("Fuehlerbruchstrom", n, b + 67, &Ch::getFuehlerbruchstrom, &Ch::setFuehlerbruchstrom));
    rows.push_back(channel("Alarm_SpeicherIntervalle", n, b + 71, &Ch::getAlarm_SpeicherIntervalle,
                           &Ch::setAlarm_SpeicherIntervalle));
    // Stored words of the new layout, read through the getters that ignore the gate.
    rows.push_back(channel("VorAlarmMin", n, b + 72, &Ch::GetCVorAlarmMin, &Ch::SetVorAlarmMin));
    // These getters pass over the pre-alarm bit but still need the new layout, and so do the group
    // getters. The pattern supplies it: its firmware byte at offset 13 is 7 * 13 + 3 = 94, above
    // the 61 from which this kind has it.
    rows.push_back(channel("VorAlarmMax", n, b + 74, &Ch::GetCVorAlarmMax, &Ch::SetVorAlarmMax));
    rows.push_back(channel("AlarmGroup", n, b + 76, &Ch::GetAlarmGroup, &Ch::SetAlarmGroup));
    // Ends at b + 77; the 39 bytes up to the end of the record are listed as a gap.
    rows.push_back(channel("VorAlarmGroup", n, b + 77, &Ch::GetVorAlarmGroup, &Ch::SetVorAlarmGroup));
}

void channel208(std::vector<Row>& rows, int n, int b) {
    channelStart(rows, n, b);
    // Built by hand, since channel() wraps numbers and text() knows no channel.
    Row unit = makeRow("channel" + std::to_string(n) + ".EinheitLang", b + 14, 6, true);
    unit.getText = [n](const Img& i) {
        // Six blanks are what an absent text field answers elsewhere, so the neutral check needs
        // no special case for an image without channel n.
        return i.getKanal(n) ? i.getKanal(n)->getEinheitLang() : QByteArray(6, ' ');
    };
    unit.setText = [n](Img& i, QByteArrayView v) {
        if (i.getKanal(n))
            i.getKanal(n)->setEinheitLang(v);
    };
    rows.push_back(unit);
    // The fields up to C76 keep the order of the two-channel record, each four bytes later.
    rows.push_back(channel("Kommastelle", n, b + 20, &Ch::getKommastelle, &Ch::setKommastelle));
    rows.push_back(
        channel("Dg_min", n, b + 21, &Ch::getDarstellungsgroesse_min, &Ch::setDarstellungsgroesse_min));
    rows.push_back(
        channel("Dg_max", n, b + 25, &Ch::getDarstellungsgroesse_max, &Ch::setDarstellungsgroesse_max));
    rows.push_back(channel("Offset", n, b + 29, &Ch::GetOffset, &Ch::setOffset));
    rows.push_back(channel("Ansprechzeit", n, b + 33, &Ch::getAnsprechzeit, &Ch::setAnsprechzeit));
    rows.push_back(channel("C12", n, b + 35, &Ch::getC12, &Ch::setC12));
    rows.push_back(channel("C76", n, b + 37, &Ch::getC76, &Ch::setC76));
    rows.push_back(channel("AlarmAusgang", n, b + 39, &Ch::getAlarmAusgang, &Ch::setAlarmAusgang));
    // One byte more than in the two-channel record, so the alarm words that follow stand five
    // bytes later, at 41 instead of 36.
    rows.push_back(channel("AlarmKanal", n, b + 40, &Ch::getAlarmKanal, &Ch::setAlarmkanal));
    rows.push_back(channel("AlarmMax", n, b + 41, &Ch::getAlarmMax, &Ch::setAlarmMax));
    rows.push_back(channel("AlarmMin", n, b + 43, &Ch::getAlarmMin, &Ch::setAlarmMin));
    rows.push_back(channel("AlarmHysterese", n, b + 45, &Ch::getAlarmHysterese, &Ch::setAlarmHysterese));
    rows.push_back(channel("Alarmzeitpunkt", n, b + 47, &Ch::getAlarmzeitpunkt, &Ch::setAlarmzeitpunkt));
    rows.push_back(channel("AnzeigeModus", n, b + 48, &Ch::getAnzeigeModus, &Ch::setAnzeigeModus));
    rows.push_back(channel("LoggingModus", n, b + 49, &Ch::getLoggingModus, &Ch::setLoggingModus));
    // The output range fields of the two-channel record have no place here, so the rates come at
    // 50 and 52 instead of 53 and 55.
    rows.push_back(channel("AbtastRate", n, b + 50, &Ch::getAbtastRate, &Ch::setAbtastRate));
    rows.push_back(channel("SpeicherRate", n, b + 52, &Ch::getSpeicherRate, &Ch::setSpeicherRate));
    rows.push_back(channel("SpeicherModus", n, b + 56, &Ch::getSpeicherModus, &Ch::setSpeicherModus));
    rows.push_back(channel("Speicherart", n, b + 57, &Ch::getSpeicherart, &Ch::setSpeicherart));
    rows.push_back(channel("StartJahr", n, b + 58, &Ch::getStartJahr, &Ch::setStartJahr));
    rows.push_back(channel("StartMonat", n, b + 59, &Ch::getStartMonat, &Ch::setStartMonat));
    rows.push_back(channel("StartTag", n, b + 60, &Ch::getStartTag, &Ch::setStartTag));
    rows.push_back(channel("StartStunde", n, b + 61, &Ch::getStartStunde, &Ch::setStartStunde));
    rows.push_back(channel("StartMinute", n, b + 62, &Ch::getStartMinute, &Ch::setStartMinute));
    rows.push_back(channel("Startsekunde", n, b + 63, &Ch::getStartsekunde, &Ch::setStartsekunde));
    rows.push_back(channel("Alarm_SpeicherIntervalle", n, b + 64, &Ch::getAlarm_SpeicherIntervalle,
                           &Ch::setAlarm_SpeicherIntervalle));
    rows.push_back(channel("VorAlarmMin", n, b + 65, &Ch::GetCVorAlarmMin, &Ch::SetVorAlarmMin));
    rows.push_back(channel("VorAlarmMax", n, b + 67, &Ch::GetCVorAlarmMax, &Ch::SetVorAlarmMax));
    rows.push_back(channel("AlarmGroup", n, b + 69, &Ch::GetAlarmGroup, &Ch::SetAlarmGroup));
    // The last byte with an accessor is b + 70, which leaves nine of the 80 to the gap table.
    rows.push_back(channel("VorAlarmGroup", n, b + 70, &Ch::GetVorAlarmGroup, &Ch::SetVorAlarmGroup));
}

void slot(std::vector<Row>& rows, int n) {
    // Slot 1 covers 99 to 198 and slot 4 covers 399 to 498, the last byte of the image.
    const int b = 100 * n - 1;
    const std::string s = "slot";
    rows.push_back(indexed(s + ".CanKennung", n, b + 0, &Img::GetCDCanKennung, &Img::SetCDCanKennung));
    rows.push_back(indexed(s + ".IxonTyp", n, b + 2, &Img::GetCDIxonTyp, &Img::SetCDIxonTyp));
    rows.push_back(indexed(s + ".Kanal", n, b + 3, &Img::GetCDKanal, &Img::SetCDKanal));
    rows.push_back(indexedText(s + ".Einheit", n, b + 4, 3, &Img::getCDEinheit, &Img::setCDEinheit));
    // Seven bytes between the three-character unit and this field have no accessor; the gap table
    // holds them.
    rows.push_back(indexed(s + ".Kommastelle", n, b + 14, &Img::getCDKommastelle, &Img::setCDKommastelle));
    rows.push_back(indexed(s + ".dst_Min", n, b + 15, &Img::getCDdst_Min, &Img::setCDdst_Min));
    rows.push_back(indexed(s + ".DST_Max", n, b + 19, &Img::getCDDST_Max, &Img::setCDDST_Max));
    rows.push_back(
        indexedText(s + ".Beschriftung", n, b + 23, 20, &Img::getCDBeschriftung, &Img::setCDBeschriftung));
    rows.push_back(indexed(s + ".Alarmmodus", n, b + 43, &Img::getCDAlarmmodus, &Img::setCDAlarmmodus));
    rows.push_back(indexed(s + ".AlarmMax", n, b + 44, &Img::getCDAlarmMax, &Img::setCDAlarmMax));
    rows.push_back(indexed(s + ".AlarmMin", n, b + 46, &Img::getCDAlarmMin, &Img::setCDAlarmMin));
    rows.push_back(
        indexed(s + ".AlarmHysteres", n, b + 48, &Img::getCDAlarmHysteres, &Img::setCDAlarmHysteres));
    rows.push_back(indexed(s + ".Speicherrate", n, b + 50, &Img::getCDSpeicherrate, &Img::setCDSpeicherrate));
    rows.push_back(indexed(s + ".Alarm_Speicherintervalle", n, b + 54, &Img::getCDAlarm_Speicherintervalle,
                           &Img::setCDAlarm_Speicherintervalle));
    rows.push_back(
        indexed(s + ".Speichermodus", n, b + 55, &Img::getCDSpeichermodus, &Img::setCDSpeichermodus));
    rows.push_back(indexed(s + ".AnzeigeModus", n, b + 56, &Img::getCDAnzeigeModus, &Img::setCDAnzeigeModus));
    rows.push_back(
        indexed(s + ".MesswertPointer", n, b + 57, &Img::getCDMesswertPointer, &Img::setCDMesswertPointer));
    rows.push_back(indexed(s + ".AlarmDarstellung", n, b + 58, &Img::GetCDAlarmDarstellung,
                           &Img::SetCDAlarmDarstellung));
    rows.push_back(indexed(s + ".VorAlarmMin", n, b + 61, &Img::GetCDVorAlarmMin, &Img::SetCDVorAlarmMin));
    rows.push_back(indexed(s + ".VorAlarmMax", n, b + 63, &Img::GetCDVorAlarmMax, &Img::SetCDVorAlarmMax));
    rows.push_back(indexed(s + ".AlarmGruppe", n, b + 65, &Img::GetCDAlarmGruppe, &Img::SetCDAlarmGruppe));
    rows.push_back(
        indexed(s + ".VorAlarmGruppe", n, b + 66, &Img::GetCDVorAlarmGruppe, &Img::SetCDVorAlarmGruppe));
    // The last field of the slot; the remaining 32 bytes up to the slot's end are a gap.
    rows.push_back(
        indexed(s + ".Alarmauswertung", n, b + 67, &Img::GetCDAlarmauswertung, &Img::SetCDAlarmauswertung));
}

std::vector<Row> ixon200Rows() {
    std::vector<Row> r;
    head(r);
    r.push_back(num("modus", 15, &Img::getmodus, &Img::Setmodus));
    r.push_back(num("Kommunikation", 16, &Img::getKommunikation, &Img::SetKommunikation));
    r.push_back(text("InitString", 17, 32, &Img::getInitString, &Img::SetInitString));
    r.push_back(text("endstring", 49, 32, &Img::getendstring, &Img::Setendstring));
    // Two bytes, so 83 and 84 stay free and are listed as a gap; the single byte of intervalltime
    // leaves 86 free in the same way.
    r.push_back(num("Pin", 81, &Img::getPin, &Img::SetPin));
    r.push_back(num("intervalltime", 85, &Img::getintervalltime, &Img::Setintervalltime));
    r.push_back(num("BaudCan", 87, &Img::getBaudCan, &Img::SetBaudCan));
    r.push_back(num("BaudRS", 88, &Img::getBaudRS, &Img::SetBaudRS));
    r.push_back(num("TransferBlockLen", 89, &Img::getTransferBlockLen, &Img::SetTransferBlockLen));
    r.push_back(num("adFilter", 91, &Img::getadFilter, &Img::SetadFilter));
    r.push_back(text("Telefon_1", 93, 16, &Img::getTelefon_1, &Img::SetTelefon_1));
    r.push_back(text("Telefon_2", 109, 16, &Img::getTelefon_2, &Img::SetTelefon_2));
    // The single byte right before channel 1, whose record starts at 367.
    r.push_back(num("IRSCode", 366, &Img::GetIRSCode, &Img::SetIRSCode));
    // The records start at 367 and 484, and the second ends at 600, one byte before the device
    // description.
    for (int n = 1; n <= 2; ++n)
        channel200(r, n, 250 + 117 * n);
    r.push_back(
        text("Geraetebeschreibung", 601, 40, &Img::getGeraetebeschreibung, &Img::SetGeraetebeschreibung));
    // Index 0 would give the device description at 601 again, so the channels start with 1 at 641.
    for (int n = 1; n <= 2; ++n) {
        r.push_back(indexedText("KanalBeschreibung", n, 601 + 40 * n, 40, &Img::getKanalBeschreibung,
                                &Img::SetKanalBeschreibung));
    }
    return r;
}

std::vector<Row> ixon208Rows() {
    std::vector<Row> r;
    head(r);
    r.push_back(num("modus", 15, &Img::getmodus, &Img::Setmodus));
    // Three fields that the two-channel logger lacks push Kommunikation from 16 to 20.
    r.push_back(num("ZentralAktor", 16, &Img::getZentralAktor, &Img::SetZentralAktor));
    r.push_back(num("AktorKanal", 17, &Img::getAktorKanal, &Img::SetAktorKanal));
    r.push_back(num("AnzeigeDauerMS", 18, &Img::GetAnzeigeDauerMS, &Img::SetAnzeigeDauerMS));
    r.push_back(num("Kommunikation", 20, &Img::getKommunikation, &Img::SetKommunikation));
    r.push_back(text("InitString", 21, 32, &Img::getInitString, &Img::SetInitString));
    r.push_back(text("endstring", 53, 32, &Img::getendstring, &Img::Setendstring));
    r.push_back(num("Pin", 85, &Img::getPin, &Img::SetPin));
    r.push_back(num("intervalltime", 87, &Img::getintervalltime, &Img::Setintervalltime));
    r.push_back(num("BaudCan", 88, &Img::getBaudCan, &Img::SetBaudCan));
    r.push_back(num("BaudRS", 89, &Img::getBaudRS, &Img::SetBaudRS));
    r.push_back(num("TransferBlockLen", 90, &Img::getTransferBlockLen, &Img::SetTransferBlockLen));
    r.push_back(num("adFilter", 92, &Img::getadFilter, &Img::SetadFilter));
    r.push_back(text("Telefon_1", 94, 16, &Img::getTelefon_1, &Img::SetTelefon_1));
    r.push_back(text("Telefon_2", 110, 16, &Img::getTelefon_2, &Img::SetTelefon_2));
    // 125 + n gives 126 to 129, the four bytes after Telefon_2.
    for (int n = 1; n <= 4; ++n) {
        r.push_back(indexed("AlarmGruppenAusgang", n, 125 + n, &Img::GetAlarmGruppenAusgang,
                            &Img::SetAlarmGruppenAusgang));
    }
    // Eight records of 80 bytes run from 176 to 815, and the device description follows without a
    // gap.
    for (int n = 1; n <= 8; ++n)
        channel208(r, n, 96 + 80 * n);
    r.push_back(
        text("Geraetebeschreibung", 816, 40, &Img::getGeraetebeschreibung, &Img::SetGeraetebeschreibung));
    // The last description starts at 1136 and ends with the image at 1175.
    for (int n = 1; n <= 8; ++n) {
        r.push_back(indexedText("KanalBeschreibung", n, 816 + 40 * n, 40, &Img::getKanalBeschreibung,
                                &Img::SetKanalBeschreibung));
    }
    return r;
}

std::vector<Row> canDisplayRows() {
    std::vector<Row> r;
    head(r);
    // The display has no modus; the baud rates stand directly behind the head.
    r.push_back(num("BaudCan", 15, &Img::getBaudCan, &Img::SetBaudCan));
    r.push_back(num("BaudRS", 16, &Img::getBaudRS, &Img::SetBaudRS));
    r.push_back(
        text("Geraetebeschreibung", 19, 40, &Img::getGeraetebeschreibung, &Img::SetGeraetebeschreibung));
    r.push_back(num("AktKanaele", 59, &Img::GetAktKanaele, &Img::SetAktKanaele));
    r.push_back(num("Helligkeit", 60, &Img::GetHelligkeit, &Img::SetHelligkeit));
    r.push_back(num("Alarmton", 61, &Img::GetAlarmton, &Img::SetAlarmton));
    r.push_back(num("AnzeigeMax", 62, &Img::GetAnzeigeMax, &Img::SetAnzeigeMax));
    r.push_back(num("AnzeigeMin", 63, &Img::GetAnzeigeMin, &Img::SetAnzeigeMin));
    r.push_back(num("Alarmpause", 64, &Img::GetAlarmpause, &Img::SetAlarmpause));
    // Two-byte values at 65, 67, 69, 71 and 73, so MesswertLuecken follows at 75.
    for (int n = 1; n <= 5; ++n) {
        r.push_back(indexed("Alarmfrequenz", n, 63 + 2 * n, &Img::GetAlarmfrequenz, &Img::SetAlarmfrequenz));
    }
    r.push_back(num("MesswertLuecken", 75, &Img::GetMesswertLuecken, &Img::SetMesswertLuecken));
    r.push_back(num("AkustikAlarm", 76, &Img::GetAkustikAlarm, &Img::SetAkustikAlarm));
    for (int n = 1; n <= 4; ++n)
        slot(r, n);
    return r;
}

std::vector<Row> groupActuatorRows() {
    std::vector<Row> r;
    head(r);
    r.push_back(num("modus", 15, &Img::getmodus, &Img::Setmodus));
    r.push_back(num("BaudCan", 16, &Img::getBaudCan, &Img::SetBaudCan));
    r.push_back(num("BaudRS", 17, &Img::getBaudRS, &Img::SetBaudRS));
    // Two four-byte values, 18 to 21 and 22 to 25.
    r.push_back(num("ZATimeOut", 18, &Img::GetZATimeOut, &Img::SetZATimeOut));
    r.push_back(num("ZAQuiet", 22, &Img::GetZAQuiet, &Img::SetZAQuiet));
    r.push_back(num("ucAlarmgruppe", 26, &Img::GetucAlarmgruppe, &Img::SetucAlarmgruppe));
    r.push_back(num("ucAlarmVerhalten", 27, &Img::GetucAlarmVerhalten, &Img::SetucAlarmVerhalten));
    r.push_back(num("ucHeartBeatMon", 28, &Img::GetucHeartBeatMon, &Img::SetucHeartBeatMon));
    r.push_back(
        text("Geraetebeschreibung", 39, 40, &Img::getGeraetebeschreibung, &Img::SetGeraetebeschreibung));
    return r;
}

}  // namespace

// The table is built anew on each call, so a caller may change its rows or move them out, as
// allRows does.
std::vector<Row> rowsOf(ImageKind kind) {
    switch (kind) {
        case ImageKind::Ixon200:
            return ixon200Rows();
        case ImageKind::Ixon208:
            return ixon208Rows();
        case ImageKind::CanDisplay:
            return canDisplayRows();
        case ImageKind::GroupActuator:
            return groupActuatorRows();
    }
    // Reached only by a value that is no enumerator; the empty table then claims no byte.
    return {};
}

std::vector<Gap> gapsOf(ImageKind kind) {
    switch (kind) {
        case ImageKind::Ixon200: {
            // Each entry is offset and width: 241 bytes from 125 end at 365, right before IRSCode.
            std::vector<Gap> g{{83, 2}, {86, 1}, {125, 241}};
            for (int n = 1; n <= 2; ++n)
                g.push_back({250 + 117 * n + 78, 39});
            return g;
        }
        case ImageKind::Ixon208: {
            std::vector<Gap> g{{130, 46}};
            for (int n = 1; n <= 8; ++n)
                g.push_back({96 + 80 * n + 71, 9});
            return g;
        }
        case ImageKind::CanDisplay: {
            std::vector<Gap> g{{17, 2}, {77, 22}};
            for (int n = 1; n <= 4; ++n) {
                const int b = 100 * n - 1;
                g.push_back({b + 7, 7});
                g.push_back({b + 59, 2});
                // 68 + 32 = 100 closes the slot, so the following slot or the end of the image
                // comes at once.
                g.push_back({b + 68, 32});
            }
            return g;
        }
        case ImageKind::GroupActuator:
            return {{29, 10}};
    }
    return {};
}

// Written out apart from GetStructSize, which the coverage test compares with it. The numbers
// follow from the last fields: 601 + 3 * 40 = 721, 816 + 9 * 40 = 1176, 99 + 4 * 100 = 499 and 39
// + 40 = 79.
int imageSize(ImageKind kind) {
    switch (kind) {
        case ImageKind::Ixon200:
            return 721;
        case ImageKind::Ixon208:
            return 1176;
        case ImageKind::CanDisplay:
            return 499;
        case ImageKind::GroupActuator:
            return 79;
    }
    return 0;
}

// Names shared by several kinds come more than once, kennung four times for example; nothing is
// filtered out.
std::vector<Row> allRows() {
    std::vector<Row> all;
    for (ImageKind k :
         {ImageKind::Ixon200, ImageKind::Ixon208, ImageKind::CanDisplay, ImageKind::GroupActuator}) {
        // The loop keeps the temporary table alive until it ends, so its rows can be moved out.
        for (Row& r : rowsOf(k))
            all.push_back(std::move(r));
    }
    return all;
}

// Starts with the highest byte and shifts: 34 12 in memory gives first 0x12 and then 0x1234. at()
// throws for a row that reaches beyond the image.
std::uint64_t readLE(const std::vector<std::uint8_t>& bytes, int offset, int width) {
    std::uint64_t v = 0;
    for (int i = width - 1; i >= 0; --i)
        v = (v << 8) | bytes.at(static_cast<std::size_t>(offset + i));
    return v;
}

// 7 is odd, so the values repeat only after 256 bytes, and a read at a slightly wrong offset is
// noticed. Byte 987 is 0, as 7 * 987 + 3 = 27 * 256; it lies in the description of channel 4 on
// the eight-channel logger, so that getter is also checked with a zero inside the text.
std::vector<std::uint8_t> patternBytes(int size) {
    std::vector<std::uint8_t> b(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i)
        b[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((7 * i + 3) & 0xFF);
    return b;
}

// Returns a copy, so a snapshot taken before a write does not change with the image.
std::vector<std::uint8_t> bytesOf(const TIxon200& image) {
    const auto data = image.getEEPromData();
    return {data.begin(), data.end()};
}

}  // namespace logger::images::test
