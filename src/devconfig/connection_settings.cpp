/*
 * Moves the connection, read-out time and service password settings between the stored settings
 * and plain structs that a dialog can fill and hand back. Unset list values in a choice leave
 * their keys alone, while the flags, host and port are written each time. Nothing is cached here,
 * so a later read asks the settings accessors again. The list of ports to offer is built from a
 * test the caller passes in, and comPortExists has the matching signature.
 */
#include "devconfig/connection_settings.h"

#include "foundation/settings/accessors.h"
#include "foundation/settings/ini.h"
#include "logger/images/vocabulary.h"
#include "logger/logger_settings.h"
#include "logger/protocol/readout_stream.h"

#include <QFile>
#include <QFileInfo>
#include <QSerialPortInfo>

#include <sys/stat.h>

namespace devconfig {

namespace fs = foundation::settings;

namespace {

const QString kReadOutSection = QStringLiteral("LSP");

void writeIfChosen(logger::SerialPortKey key, const std::optional<QString>& value) {
    if (value)
        logger::writeSerialPortText(key, *value);
}

// stat follows symbolic links, so a link to a serial device counts; a regular file, a directory or
// a path that cannot be examined does not.
bool isCharacterDevice(const QString& path) {
    struct stat info {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &info) == 0 &&
           S_ISCHR(info.st_mode);
}

}  // namespace

ConnectionSettings readConnectionSettings() {
    const logger::SerialPortTexts texts = logger::readSerialPortTexts();
    ConnectionSettings s;
    s.com = texts.com;
    s.baudrate = texts.baudrate;
    s.dataBits = texts.dataBits;
    s.stopBits = texts.stopBits;
    s.parity = texts.parity;
    s.modem = fs::readUseModem();
    s.tcpip = fs::ShouldUseTCPIP();
    s.host = logger::readTcpHost();
    s.port = logger::readTcpPort();
    return s;
}

void writeConnectionSettings(const ConnectionChoice& choice) {
    // The port given up stays in the list of the ports used, so it can be chosen again.
    if (choice.com) {
        // Must be read before the Com key is written below, or the port given up would already be
        // overwritten.
        const QString before = logger::readSerialPortTexts().com;
        if (before != *choice.com)
            logger::noteUsedPort(before);
    }
    writeIfChosen(logger::SerialPortKey::Com, choice.com);
    writeIfChosen(logger::SerialPortKey::Baudrate, choice.baudrate);
    writeIfChosen(logger::SerialPortKey::Databits, choice.dataBits);
    writeIfChosen(logger::SerialPortKey::Stopbits, choice.stopBits);
    writeIfChosen(logger::SerialPortKey::Parity, choice.parity);
    fs::writeUseModem(choice.modem);
    // Host and port are stored even when this flag ends up false, so an emptied host field also
    // empties the stored host.
    fs::writeUseTCPIP(choice.tcpip && !choice.host.isEmpty());
    logger::writeTcpHostAndPort(choice.host, choice.port);
}

QStringList serialBaudRates() {
    QStringList rates;
    for (std::uint8_t position = 1; position <= 7; ++position)
        rates << logger::images::EnumIxonRSBaud(position);
    return rates;
}

QStringList existingComPorts(const std::function<bool(int number)>& portExists) {
    QStringList ports;
    for (int number = 1; number <= kHighestComPort; ++number)
        if (portExists(number))
            ports << QStringLiteral("Com%1").arg(number);
    return ports;
}

bool comPortExists(int number) {
    const QString device = logger::readComPortDevice(number);
    // The configured device may be a link to the node the system lists, so both names are
    // compared. The canonical path is empty when the file does not exist, and an empty path must
    // not match.
    const QString canonical = QFileInfo(device).canonicalFilePath();
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts())
        if (port.systemLocation() == device || (!canonical.isEmpty() && port.systemLocation() == canonical))
            return true;
    // Catches devices the port enumeration leaves out, such as pseudo terminals.
    return isCharacterDevice(device);
}

void storeReadoutTimeout(int seconds) {
    logger::writeReadoutDelaySeconds(seconds);
    logger::protocol::setSpLeseDelay(seconds);
}

// The time passed as now is just the default for a missing ReadTime key; a stored time wins over
// it.
ReadTimeSettings readReadTimeSettings(std::int32_t now) {
    ReadTimeSettings s;
    s.useStartTime = fs::ReadIniBoolean(kReadOutSection, QStringLiteral("USERSP"), true);
    s.events = fs::readSpEvents();
    s.readTime = fs::ReadIniLongInt(kReadOutSection, QStringLiteral("ReadTime"), now);
    return s;
}

void writeReadTimeSettings(const ReadTimeSettings& settings) {
    fs::WriteIniBoolean(kReadOutSection, QStringLiteral("USERSP"), settings.useStartTime);
    fs::writeSpEvents(settings.events);
    fs::WriteIniLongInt(kReadOutSection, QStringLiteral("ReadTime"), settings.readTime);
    // Has to come last: the re-read must find the three new values already stored.
    fs::RequeryZeit();
}

QString readServicePasswordSetting() {
    return fs::ReadIniString(QStringLiteral("Password"), QStringLiteral("ServicePassword"), QString());
}

void writeServicePasswordSetting(const QString& value) {
    fs::WriteIniString(QStringLiteral("Password"), QStringLiteral("ServicePassword"), value);
}

}  // namespace devconfig
