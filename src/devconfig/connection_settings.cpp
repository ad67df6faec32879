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

const QString kComSection = QStringLiteral("COMSETTINGS");
const QString kReadOutSection = QStringLiteral("LSP");

void writeIfChosen(const QString& key, const std::optional<QString>& value) {
    if (value)
        fs::WriteIniString(kComSection, key, *value);
}

bool isCharacterDevice(const QString& path) {
    struct stat info {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &info) == 0 &&
           S_ISCHR(info.st_mode);
}

}  // namespace

ConnectionSettings readConnectionSettings() {
    ConnectionSettings s;
    s.com = fs::ReadIniString(kComSection, QStringLiteral("Com"), QStringLiteral("Com2"));
    s.baudrate = fs::ReadIniString(kComSection, QStringLiteral("Baudrate"), QStringLiteral("9600"));
    s.dataBits = fs::ReadIniString(kComSection, QStringLiteral("Databits"), QStringLiteral("&8 Bits"));
    s.stopBits = fs::ReadIniString(kComSection, QStringLiteral("Stopbits"), QStringLiteral("&1 Bit"));
    s.parity = fs::ReadIniString(kComSection, QStringLiteral("Parity"), QStringLiteral("&None"));
    s.modem = fs::readUseModem();
    s.tcpip = fs::ReadIniBoolean(kComSection, QStringLiteral("TCPIP"), false);
    s.host = fs::ReadIniString(kComSection, QStringLiteral("HOST"), QString());
    s.port = fs::ReadIniString(kComSection, QStringLiteral("PORT"), QString());
    return s;
}

void writeConnectionSettings(const ConnectionChoice& choice) {
    writeIfChosen(QStringLiteral("Com"), choice.com);
    writeIfChosen(QStringLiteral("Baudrate"), choice.baudrate);
    writeIfChosen(QStringLiteral("Databits"), choice.dataBits);
    writeIfChosen(QStringLiteral("Stopbits"), choice.stopBits);
    writeIfChosen(QStringLiteral("Parity"), choice.parity);
    fs::writeUseModem(choice.modem);
    fs::WriteIniBoolean(kComSection, QStringLiteral("TCPIP"), choice.tcpip && !choice.host.isEmpty());
    fs::WriteIniString(kComSection, QStringLiteral("HOST"), choice.host);
    fs::WriteIniString(kComSection, QStringLiteral("PORT"), choice.port);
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
    const QString canonical = QFileInfo(device).canonicalFilePath();
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts())
        if (port.systemLocation() == device || (!canonical.isEmpty() && port.systemLocation() == canonical))
            return true;
    return isCharacterDevice(device);
}

void storeReadoutTimeout(int seconds) {
    fs::WriteIniInteger(QStringLiteral("DOPADELAY"), QStringLiteral("SPLESENDELAY"),
                        static_cast<std::int16_t>(seconds));
    logger::protocol::setSpLeseDelay(seconds);
}

ReadTimeSettings readReadTimeSettings(std::int32_t now) {
    ReadTimeSettings s;
    s.useStartTime = fs::ReadIniBoolean(kReadOutSection, QStringLiteral("USERSP"), true);
    s.events = fs::ReadIniBoolean(kReadOutSection, QStringLiteral("SPEvents"), true);
    s.readTime = fs::ReadIniLongInt(kReadOutSection, QStringLiteral("ReadTime"), now);
    return s;
}

void writeReadTimeSettings(const ReadTimeSettings& settings) {
    fs::WriteIniBoolean(kReadOutSection, QStringLiteral("USERSP"), settings.useStartTime);
    fs::WriteIniBoolean(kReadOutSection, QStringLiteral("SPEvents"), settings.events);
    fs::WriteIniLongInt(kReadOutSection, QStringLiteral("ReadTime"), settings.readTime);
    fs::RequeryZeit();
}

}  // namespace devconfig
