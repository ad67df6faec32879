/*
 * Turns the stored port texts into typed port settings. Two kinds of failure are kept apart: an
 * unusable device or baud rate raises, while an unknown data bits, stop bits or parity text gives
 * an empty optional. The conversion gets its device lookup passed in, and readSerialSettings joins
 * it to the stored texts and the stored device names.
 */
#include "logger/connect/serial_settings.h"

#include "logger/connect/connection_errors.h"

namespace logger::connect {

namespace {

// The dialog stores the caption of its radio button ("&8 Bits"): when the text holds "&", its first
// character goes before the comparison.
QString withoutAccelerator(QString text) {
    if (text.contains(u'&'))
        text.remove(0, 1);
    return text;
}

template <class Value>
std::optional<Value> lookUp(const QString& text, std::initializer_list<std::pair<const char*, Value>> table) {
    const QString plain = withoutAccelerator(text);
    for (const auto& [caption, value] : table) {
        // The match is exact and case-sensitive: "&8 Bits" becomes "8 Bits" and is found, "8 bits"
        // is not.
        if (plain == QLatin1String(caption))
            return value;
    }
    return std::nullopt;
}

[[noreturn]] void setUpError() {
    throw eSerielConnectError(connectText(kTextSerialSetUpError));
}

QString deviceOf(const QString& portName, const ComDeviceLookup& lookUpDevice) {
    if (portName.startsWith(u'/'))
        return portName;
    bool isNumber = false;
    // "Com3" leaves "3", so device 3 is looked up. The first three characters are not checked, and
    // a text without a fourth character leaves nothing to convert and raises.
    const int number = portName.mid(3).trimmed().toInt(&isNumber);
    if (!isNumber || number < 1)
        setUpError();
    return lookUpDevice(number);
}

}  // namespace

std::optional<QSerialPort::DataBits> dataBitsFromText(const QString& text) {
    return lookUp<QSerialPort::DataBits>(text,
                                         {{"8 Bits", QSerialPort::Data8}, {"7 Bits", QSerialPort::Data7}});
}

std::optional<QSerialPort::StopBits> stopBitsFromText(const QString& text) {
    return lookUp<QSerialPort::StopBits>(text,
                                         {{"1 Bit", QSerialPort::OneStop}, {"2 Bits", QSerialPort::TwoStop}});
}

std::optional<QSerialPort::Parity> parityFromText(const QString& text) {
    return lookUp<QSerialPort::Parity>(text, {{"None", QSerialPort::NoParity},
                                              {"Odd", QSerialPort::OddParity},
                                              {"Even", QSerialPort::EvenParity}});
}

SerialSettings serialSettingsFrom(const SerialPortTexts& texts, const ComDeviceLookup& lookUpDevice) {
    SerialSettings settings;
    settings.device = deviceOf(texts.com, lookUpDevice);
    bool isNumber = false;
    // Surrounding blanks are accepted; a number too large for int fails the conversion and raises
    // like any other bad text.
    settings.baudRate = texts.baudrate.trimmed().toInt(&isNumber);
    if (!isNumber || settings.baudRate <= 0)
        setUpError();
    settings.dataBits = dataBitsFromText(texts.dataBits);
    settings.stopBits = stopBitsFromText(texts.stopBits);
    settings.parity = parityFromText(texts.parity);
    return settings;
}

SerialSettings readSerialSettings() {
    return serialSettingsFrom(readSerialPortTexts(), readComPortDevice);
}

}  // namespace logger::connect
