/*
 * Reads and writes the logger's keys of the program INI file through the foundation's INI
 * functions, so that section names, key names and defaults stay in one place. The serial and DECT
 * groups are read through one IniSnapshot each, the other keys by single calls. Nothing is cached
 * here: a written value is seen by other code when it reads again. Struct readers start from the
 * default-initialised struct and hand each field's initial value on as the key's default.
 */
#include "logger/logger_settings.h"

#include "foundation/settings/ini.h"
#include "foundation/settings/program_folder.h"

#include <cstdint>

namespace logger {

using foundation::settings::IniSnapshot;
using foundation::settings::returnIniFile;

namespace {
const QString kComSettings = QStringLiteral("COMSETTINGS");
const QString kDect = QStringLiteral("DECT");
const QString kZyklus = QStringLiteral("ZYKLUS");

// The DECT values are 16-bit integers in the file.
void writeDectInteger(const QString& key, int value) {
    // Narrowing keeps the low 16 bits, so callers must stay within -32768..32767; 40000 would be
    // stored as -25536.
    foundation::settings::WriteIniInteger(kDect, key, static_cast<std::int16_t>(value));
}
}  // namespace

SerialPortTexts readSerialPortTexts() {
    const IniSnapshot ini(returnIniFile());
    SerialPortTexts t;
    // The field still holds its initial value when it is passed as the default, so the defaults
    // stand in the struct alone and a change there takes effect here too.
    t.com = ini.readString(kComSettings, QStringLiteral("Com"), t.com);
    t.baudrate = ini.readString(kComSettings, QStringLiteral("Baudrate"), t.baudrate);
    t.dataBits = ini.readString(kComSettings, QStringLiteral("Databits"), t.dataBits);
    t.stopBits = ini.readString(kComSettings, QStringLiteral("Stopbits"), t.stopBits);
    t.parity = ini.readString(kComSettings, QStringLiteral("Parity"), t.parity);
    return t;
}

// Port numbers count from 1 and the ttyS devices from 0: number 1 reads Com1Device and falls back
// to /dev/ttyS0.
QString readComPortDevice(int number) {
    return foundation::settings::ReadIniString(kComSettings, QStringLiteral("Com%1Device").arg(number),
                                               QStringLiteral("/dev/ttyS%1").arg(number - 1));
}

void writeSerialPortText(SerialPortKey key, const QString& text) {
    // Indexed by the SerialPortKey value, so the order must be that of the enumeration; a key
    // added to or moved in one of them alone would send texts to the wrong INI key.
    static const char* const names[] = {"Com", "Baudrate", "Databits", "Stopbits", "Parity"};
    foundation::settings::WriteIniString(kComSettings, QLatin1String(names[static_cast<int>(key)]), text);
}

QStringList readUsedPorts() {
    QStringList ports;
    foundation::settings::IniLoadStrings(QStringLiteral("USEDPORTS"), ports, false);
    // Empty lines go before the cut, so that they don't take up places among the ports kept.
    ports.removeAll(QString());
    return ports.mid(0, kUsedPortsKept);
}

// Moves a port to the front without doubling it: with /a, /b, /c stored, noting /c gives /c, /a,
// /b. Once the list is full, a new port pushes out the oldest.
void noteUsedPort(const QString& port) {
    // A device is known by its leading slash; this also turns away an empty text.
    if (!port.startsWith(u'/'))
        return;
    QStringList ports = readUsedPorts();
    // The port is already in front, so the order would not change and the file need not be
    // written.
    if (!ports.isEmpty() && ports.front() == port)
        return;
    // The old entry has to go before the port is put in front, as removeAll afterwards would take
    // out the new one as well.
    ports.removeAll(port);
    ports.prepend(port);
    foundation::settings::IniSaveStrings(QStringLiteral("USEDPORTS"), ports.mid(0, kUsedPortsKept));
}

QString readTcpHost() {
    return foundation::settings::ReadIniString(kComSettings, QStringLiteral("HOST"), QString());
}

QString readTcpPort() {
    return foundation::settings::ReadIniString(kComSettings, QStringLiteral("PORT"), QString());
}

// Host and port are two separate writes, host first.
void writeTcpHostAndPort(const QString& host, const QString& port) {
    foundation::settings::WriteIniString(kComSettings, QStringLiteral("HOST"), host);
    foundation::settings::WriteIniString(kComSettings, QStringLiteral("PORT"), port);
}

DectSettings readDectSettings() {
    const IniSnapshot ini(returnIniFile());
    DectSettings s;
    // Widens the stored 16-bit number to int; the braces make the compiler refuse a reader whose
    // result might not fit. The default is narrowed to 16 bits, so the struct's initial values
    // must fit there.
    auto integer = [&](const char* key, int def) {
        return int{ini.readInteger(kDect, QLatin1String(key), static_cast<std::int16_t>(def))};
    };
    s.useDectLine = ini.readBoolean(kDect, QStringLiteral("USEDECTLINE"), s.useDectLine);
    s.timeOutFactor = integer("TimeOutFactor", s.timeOutFactor);
    s.useCharDelay = ini.readBoolean(kDect, QStringLiteral("UseCharDelay"), s.useCharDelay);
    s.charDelayTicks = integer("CharDelayTicks", s.charDelayTicks);
    s.adressWechselDelay = integer("Adresswechseldelay", s.adressWechselDelay);
    s.pauseNachAbfrage = integer("PauseNachAbfrage", s.pauseNachAbfrage);
    return s;
}

void writeUseDectLine(bool on) {
    foundation::settings::WriteIniBoolean(kDect, QStringLiteral("USEDECTLINE"), on);
}
// Stores the factor as given; the range 1 .. 10 is not enforced here.
void writeTimeOutFactor(int factor) {
    writeDectInteger(QStringLiteral("TimeOutFactor"), factor);
}
void writeUseCharDelay(bool on) {
    foundation::settings::WriteIniBoolean(kDect, QStringLiteral("UseCharDelay"), on);
}
void writeCharDelayTicks(int ms) {
    writeDectInteger(QStringLiteral("CharDelayTicks"), ms);
}
void writeAdressWechselDelay(int ms) {
    writeDectInteger(QStringLiteral("Adresswechseldelay"), ms);
}
void writePauseNachAbfrage(int ms) {
    writeDectInteger(QStringLiteral("PauseNachAbfrage"), ms);
}

// Each key is read by a call of its own, and timeDiff is returned as stored, without a check that
// it is one of 0..4.
AutoReadoutSettings readAutoReadoutSettings() {
    using namespace foundation::settings;
    const QString section = QStringLiteral("AUTOSP");
    AutoReadoutSettings s;
    s.timeDiff = ReadIniInteger(section, QStringLiteral("TIMEDIFF"), s.timeDiff);
    s.syncTime = ReadIniBoolean(section, QStringLiteral("SYNCTIME"), s.syncTime);
    s.delMemOnStart = ReadIniBoolean(section, QStringLiteral("DELMEMONSTART"), s.delMemOnStart);
    s.readOnStart = ReadIniBoolean(section, QStringLiteral("READONSTART"), s.readOnStart);
    s.ascii = ReadIniBoolean(section, QStringLiteral("ASCII"), s.ascii);
    s.number = ReadIniString(section, QStringLiteral("NUMMER"), s.number);
    return s;
}

void writeAutoReadoutSettings(const AutoReadoutSettings& s) {
    using namespace foundation::settings;
    const QString section = QStringLiteral("AUTOSP");
    WriteIniInteger(section, QStringLiteral("TIMEDIFF"), s.timeDiff);
    WriteIniBoolean(section, QStringLiteral("SYNCTIME"), s.syncTime);
    WriteIniBoolean(section, QStringLiteral("DELMEMONSTART"), s.delMemOnStart);
    WriteIniBoolean(section, QStringLiteral("READONSTART"), s.readOnStart);
    WriteIniString(section, QStringLiteral("NUMMER"), s.number);
    // ASCII goes through its own writer, so that this function and the export definitions dialog
    // share one spelling of the key.
    writeAutoReadoutAscii(s.ascii);
}

// Leaves the other keys of the section as they are, so the export setting can change without a
// full AutoReadoutSettings at hand.
void writeAutoReadoutAscii(bool on) {
    foundation::settings::WriteIniBoolean(QStringLiteral("AUTOSP"), QStringLiteral("ASCII"), on);
}

// A missing key means on, as for ContScan below.
bool readFastScan() {
    return foundation::settings::ReadIniBoolean(kZyklus, QStringLiteral("FastScan"), true);
}

bool readContinuousScan() {
    return foundation::settings::ReadIniBoolean(kZyklus, QStringLiteral("ContScan"), true);
}

int readReadoutDelaySeconds() {
    return foundation::settings::ReadIniInteger(QStringLiteral("DOPADELAY"), QStringLiteral("SPLESENDELAY"),
                                                10);
}

// The seconds are narrowed to 16 bits on the way to the file, so larger numbers do not survive the
// round trip.
void writeReadoutDelaySeconds(int seconds) {
    foundation::settings::WriteIniInteger(QStringLiteral("DOPADELAY"), QStringLiteral("SPLESENDELAY"),
                                          static_cast<std::int16_t>(seconds));
}

bool readToggleVirtualGroupActuators() {
    return foundation::settings::ReadIniBoolean(QStringLiteral("SYSTEM"), QStringLiteral("TOGGLEVIRTUALGAS"),
                                                true);
}

}  // namespace logger

namespace logger {

QString readLastUsedPhoneName() {
    return foundation::settings::ReadIniString(QStringLiteral("LASTUSEDNUMBER"), QStringLiteral("NUMBER"),
                                               QString());
}

void writeLastUsedPhoneName(const QString& name) {
    foundation::settings::WriteIniString(QStringLiteral("LASTUSEDNUMBER"), QStringLiteral("NUMBER"), name);
}

// Hands out the section name alone; the position itself is neither read nor written here.
QString modemMonitorPositionSection() {
    return QStringLiteral("MODEMCONTROL");
}

}  // namespace logger

namespace logger {

// Shares the section SYSTEM with TOGGLEVIRTUALGAS, but is off by default where that one is on.
bool readCrc16Protocol() {
    return foundation::settings::ReadIniBoolean(QStringLiteral("SYSTEM"), QStringLiteral("CRC16Prot"), false);
}

}  // namespace logger

namespace logger {

namespace {
const QString kDocumentationTitle = QStringLiteral("IXONREPORT");
const QString kDocumentationLocation = QStringLiteral("IXONREPORTSTANDORT");
// Applied when saving only; loading returns a longer value from the file uncut.
constexpr int kMaxTitleValue = 255;
}  // namespace

DocumentationTitle loadDocumentationTitle() {
    DocumentationTitle title;
    title.anlage = foundation::settings::ReadIniString(kDocumentationTitle, QStringLiteral("ANLAGE"), QString());
    title.system = foundation::settings::ReadIniString(kDocumentationTitle, QStringLiteral("SYSTEM"), QString());
    // The location is a list of lines and so has a section to itself, apart from the two single
    // keys.
    foundation::settings::IniLoadStrings(kDocumentationLocation, title.standort, false);
    return title;
}

// The cut works on what is written, not on the caller's title, which keeps its full texts. The
// lines of the location are passed on without a cut.
void saveDocumentationTitle(const DocumentationTitle& title) {
    foundation::settings::WriteIniString(kDocumentationTitle, QStringLiteral("ANLAGE"),
                                         title.anlage.left(kMaxTitleValue));
    foundation::settings::WriteIniString(kDocumentationTitle, QStringLiteral("SYSTEM"),
                                         title.system.left(kMaxTitleValue));
    foundation::settings::IniSaveStrings(kDocumentationLocation, title.standort);
}

}  // namespace logger
