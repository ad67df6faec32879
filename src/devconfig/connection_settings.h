#pragma once
// The standard connection's settings as the serial settings dialog shows and writes them
// ([COMSETTINGS]), the read-out time-out ([DOPADELAY] SPLESENDELAY) and the read-out start time ([LSP]),
// and the stored service password ([Password] ServicePassword): the device configuration's keys.
// The line parameters are stored as the dialog's captions, accelerator "&" included; the connection
// layer reads them without it (logger/connect/serial_settings.h).


#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace devconfig {

struct ConnectionSettings {
    QString com;
    QString baudrate;
    QString dataBits;
    QString stopBits;
    QString parity;
    bool modem = false;
    bool tcpip = false;
    QString host;
    QString port;
};

// The stored values with the dialog's defaults ("Com2", "9600", "&8 Bits", "&1 Bit", "&None").
ConnectionSettings readConnectionSettings();

// What OK writes: a list without a selection leaves its key as it is (nothing here).
struct ConnectionChoice {
    std::optional<QString> com;
    std::optional<QString> baudrate;
    std::optional<QString> dataBits;
    std::optional<QString> stopBits;
    std::optional<QString> parity;
    bool modem = false;
    bool tcpip = false;
    QString host;
    QString port;
};
// Writes in the order Com, Baudrate, Databits, Stopbits, Parity, Modem, TCPIP, HOST, PORT; TCPIP is
// false whenever the host is empty.
void writeConnectionSettings(const ConnectionChoice& choice);

// The seven rates of the logger's RS232 rate table.
QStringList serialBaudRates();
inline constexpr int kHighestComPort = 50;
// "Com<N>" for N 1..50 whose port exists.
QStringList existingComPorts(const std::function<bool(int number)>& portExists);
// Whether the device of "Com<number>" exists here: a port the system lists or a character device.
bool comPortExists(int number);

// The read-out time-out in seconds: writes [DOPADELAY] SPLESENDELAY and sets the engine's value.
void storeReadoutTimeout(int seconds);

// The read-out start time ([LSP]).
struct ReadTimeSettings {
    bool useStartTime = true;   // USERSP
    bool events = true;         // SPEvents
    std::int32_t readTime = 0;  // ReadTime, seconds of the system time scale
};
ReadTimeSettings readReadTimeSettings(std::int32_t now);
// Writes the three keys and re-reads the program-wide time settings.
void writeReadTimeSettings(const ReadTimeSettings& settings);

// [Password] ServicePassword as stored: a tagged hash, a clear word an operator wrote there, or empty
// (the default: the installation's password counts, service_password.h). Read at every check; the
// writer throws IniWriteError when the file cannot be written.
QString readServicePasswordSetting();
void writeServicePasswordSetting(const QString& value);

}  // namespace devconfig
