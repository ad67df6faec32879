/*
 * Checks how the stored texts of a serial port become the values it is opened with. Captions of
 * the settings dialog are converted one by one, while port name and baud rate go through
 * serialSettingsFrom, which gets the mapping from port number to device as a function. The tests
 * pass a mapping of their own, so the result shows which number was read and no real device is
 * needed.
 */
#include "logger/connect/serial_settings.h"

#include <QMap>

#include <gtest/gtest.h>

#include "logger/connect/connection_errors.h"

using namespace logger::connect;

namespace {

// "ComN" goes to the device the settings name for port N; here a name that shows N.
QString mappedDevice(int number) {
    return QStringLiteral("/dev/mapped%1").arg(number);
}

// The stored texts: the defaults with some keys changed.
SerialPortTexts texts(QMap<QString, QString> values) {
    // A key missing from values keeps the default of SerialPortTexts; only "Com" and "Baudrate"
    // are looked at.
    SerialPortTexts t;
    t.com = values.value("Com", t.com);
    t.baudrate = values.value("Baudrate", t.baudrate);
    return t;
}

}  // namespace

TEST(SerialSettings, CaptionsOfTheSettingsDialog) {
    EXPECT_EQ(dataBitsFromText("&7 Bits"), QSerialPort::Data7);
    EXPECT_EQ(dataBitsFromText("8 Bits"), QSerialPort::Data8);
    EXPECT_EQ(dataBitsFromText("7"), std::nullopt);
    EXPECT_EQ(stopBitsFromText("&2 Bits"), QSerialPort::TwoStop);
    EXPECT_EQ(stopBitsFromText("1 Bit"), QSerialPort::OneStop);
    EXPECT_EQ(stopBitsFromText("1.5 Bits"), std::nullopt);
    EXPECT_EQ(parityFromText("&Odd"), QSerialPort::OddParity);
    EXPECT_EQ(parityFromText("None"), QSerialPort::NoParity);
    EXPECT_EQ(parityFromText("even"), std::nullopt) << "captions compare exactly";
    // The first character goes whenever the text holds "&", wherever it stands.
    EXPECT_EQ(dataBitsFromText("x7 Bi&ts"), std::nullopt);
    // Without its first character the text is "7 Bits&": the "&" itself stays, so no caption
    // matches.
    EXPECT_EQ(dataBitsFromText("x7 Bits&"), std::nullopt);
}

TEST(SerialSettings, PortNamesMapToDevices) {
    struct Case {
        QMap<QString, QString> values;
        QString device;
    };
    // Letter case and a blank before the number do not matter, and the number may have two digits.
    // A path is taken as the device as it stands, without the mapping, even if it ends in a digit.
    for (const Case& c : {Case{{}, "/dev/mapped2"},  // default "Com2"
                          {{{"Com", "COM1"}}, "/dev/mapped1"},
                          {{{"Com", "Com12"}}, "/dev/mapped12"},
                          {{{"Com", "Com 3"}}, "/dev/mapped3"},
                          {{{"Com", "/tmp/pty7"}}, "/tmp/pty7"}}) {
        EXPECT_EQ(serialSettingsFrom(texts(c.values), mappedDevice).device, c.device)
            << c.values.value("Com").toStdString();
    }
}

TEST(SerialSettings, DefaultsAndBadNumbers) {
    const SerialSettings defaults = serialSettingsFrom(SerialPortTexts{}, mappedDevice);
    EXPECT_EQ(defaults.baudRate, 9600);
    EXPECT_EQ(defaults.dataBits, QSerialPort::Data8);
    EXPECT_EQ(defaults.stopBits, QSerialPort::OneStop);
    EXPECT_EQ(defaults.parity, QSerialPort::NoParity);
    // Bad texts raise an exception and do not fall back to the defaults. "Com0" has the right form
    // but 0 is no port number, and "-9600" is a number but no baud rate.
    for (const QMap<QString, QString>& bad : {QMap<QString, QString>{{"Com", "Cx"}},
                                              {{"Com", "Com0"}},
                                              {{"Baudrate", "fast"}},
                                              {{"Baudrate", "-9600"}}}) {
        EXPECT_THROW(serialSettingsFrom(texts(bad), mappedDevice), eSerielConnectError);
    }
}
