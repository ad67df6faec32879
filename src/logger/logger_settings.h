#pragma once
// The logger's own keys in the program INI file: one typed reader per key (and a typed writer where
// the logger writes one). No other file of the logger spells a key; the keys the whole program shares
// (the connection kind, the modem and the modem entry in use, the trace and the time-out switches)
// are read through foundation/settings/accessors.h. The serial settings dialog of the system tables
// writes the connection keys through the writers here.
//
// Every reader goes to the file when called and falls back to the key's default for a missing file or
// key or a value that is not of the key's type. Where the logger keeps a value instead of asking at
// each use, the keeper says when it reads: the radio-modem values at start-up (dect_settings.h), the
// scan switches when the cycle settings are made (cycle_settings.h).


#include <QString>
#include <QStringList>

#include <cstdint>

namespace logger {

// ---- [COMSETTINGS]: the standard connection, read at every connect

// The serial port keys as stored: the settings dialog writes them as texts (its captions for data
// bits, stop bits and parity, "&" included); connect/serial_settings.h judges them with or without
// the "&". A missing key reads as the dialog's caption of the standard choice.
struct SerialPortTexts {
    QString com = QStringLiteral("Com2");          // Com
    QString baudrate = QStringLiteral("9600");     // Baudrate
    QString dataBits = QStringLiteral("&8 Bits");  // Databits
    QString stopBits = QStringLiteral("&1 Bit");   // Stopbits
    QString parity = QStringLiteral("&None");      // Parity
};
SerialPortTexts readSerialPortTexts();
enum class SerialPortKey { Com, Baudrate, Databits, Stopbits, Parity };
void writeSerialPortText(SerialPortKey key, const QString& text);
// The device of port "Com<number>": Com<number>Device, by default /dev/ttyS<number - 1>.
QString readComPortDevice(int number);
// The ports stored as their device that were in use before the one in use now, newest first, at most
// kUsedPortsKept ([USEDPORTS], a string list): the port list of the connection settings offers them
// again, as a pseudo-terminal's link or an adapter's path cannot be found by a port number.
inline constexpr int kUsedPortsKept = 8;
QStringList readUsedPorts();
// Puts port first among the used ports (a port named by its number "ComN" is not kept: the list
// finds it by its number).
void noteUsedPort(const QString& port);
// Host and port of the standard TCP connection: HOST and PORT, both empty by default.
QString readTcpHost();
QString readTcpPort();
void writeTcpHostAndPort(const QString& host, const QString& port);

// ---- [DECT]: the radio-modem line, kept from start-up (dect_settings.h)

struct DectSettings {
    bool useDectLine = false;      // USEDECTLINE
    int timeOutFactor = 5;         // TimeOutFactor, 1 .. 10
    bool useCharDelay = true;      // UseCharDelay
    int charDelayTicks = 3;        // CharDelayTicks: milliseconds, despite the name
    int adressWechselDelay = 300;  // Adresswechseldelay, ms; stored only
    int pauseNachAbfrage = 275;    // PauseNachAbfrage, ms; stored only
};
// The six keys as stored (16-bit integers); the factor is not yet brought into its range.
DectSettings readDectSettings();
void writeUseDectLine(bool on);
void writeTimeOutFactor(int factor);
void writeUseCharDelay(bool on);
void writeCharDelayTicks(int ms);
void writeAdressWechselDelay(int ms);
void writePauseNachAbfrage(int ms);

// ---- [ZYKLUS]: the scan switches of the instrument programming, kept by the cycle settings

bool readFastScan();        // FastScan, true
bool readContinuousScan();  // ContScan, true

// ---- [AUTOSP]: the automatic memory read-out, read when its windows open and at each read-out

struct AutoReadoutSettings {
    // TIMEDIFF: 0 every 10 minutes, 1 hourly, 2 every 6 hours, 3 every 12 hours, 4 daily at noon
    std::int16_t timeDiff = 0;
    bool syncTime = true;       // SYNCTIME: set the loggers' clocks after each read-out
    bool delMemOnStart = true;  // DELMEMONSTART
    bool readOnStart = true;    // READONSTART
    bool ascii = false;         // ASCII: export the data as text after each read-out
    QString number;             // NUMMER: the dial number of networks without one
};
AutoReadoutSettings readAutoReadoutSettings();
// TIMEDIFF, SYNCTIME, DELMEMONSTART, READONSTART, NUMMER, ASCII.
void writeAutoReadoutSettings(const AutoReadoutSettings& settings);
// ASCII alone, as the export definitions dialog writes it.
void writeAutoReadoutAscii(bool on);

// ---- [DOPADELAY] and [SYSTEM]: memory read-out and actuators

// Seconds a channel memory read-out waits for each further byte: SPLESENDELAY, 10 (the engine keeps
// it from the creation of the system tables, protocol/channel_memory.h).
int readReadoutDelaySeconds();
void writeReadoutDelaySeconds(int seconds);
// Whether the loggers' channel alarm groups get actuators of their own: TOGGLEVIRTUALGAS, true.
bool readToggleVirtualGroupActuators();

}  // namespace logger

// ---- The modem line: [LASTUSEDNUMBER], [MODEMCONTROL] (the modem entry in use is foundation's)
namespace logger {

// The phone book entry last confirmed with OK: [LASTUSEDNUMBER] NUMBER, empty by default; read when the
// phone book opens, written by its OK.
QString readLastUsedPhoneName();
void writeLastUsedPhoneName(const QString& name);
// The section that keeps the modem monitor's position.
QString modemMonitorPositionSection();

}  // namespace logger

// ---- The configuration check
namespace logger {

// Whether CRC differences and absent devices of the plain configuration check are written to the log
// window: [SYSTEM] CRC16Prot, false; read at every check.
bool readCrc16Protocol();

}  // namespace logger

// ---- The device documentation's title: [IXONREPORT], [IXONREPORTSTANDORT]
namespace logger {

// The title data of the device documentation: plant and system in [IXONREPORT] ANLAGE and SYSTEM,
// both empty by default, and the lines of the location in the string-list section
// [IXONREPORTSTANDORT]. Read when the title dialog opens and at every documentation printout.
struct DocumentationTitle {
    QString anlage;
    QString system;
    QStringList standort;
};
DocumentationTitle loadDocumentationTitle();
// Plant and system are cut to 255 characters; the location section is replaced as a whole.
void saveDocumentationTitle(const DocumentationTitle& title);

}  // namespace logger
