#pragma once
// The serial port set-up from the settings (section COMSETTINGS, read through logger_settings.h).
//
// "Com" names the port: a device path ("/dev/ttyUSB0", a pseudo-terminal) is used as it stands; the
// old form "ComN" (the number from the fourth character on) maps to the device that COMSETTINGS/
// "Com<N>Device" names, by default /dev/ttyS<N-1>. Data bits, stop bits and parity are stored as the
// captions of the settings dialog, which may start with "&"; a text that matches none of the known
// ones leaves the port's own default.

#include <QSerialPort>
#include <QString>

#include "logger/logger_settings.h"

#include <functional>
#include <optional>

namespace logger::connect {

struct SerialSettings {
    QString device;
    qint32 baudRate = 9600;
    std::optional<QSerialPort::DataBits> dataBits;
    std::optional<QSerialPort::StopBits> stopBits;
    std::optional<QSerialPort::Parity> parity;
};

using logger::SerialPortTexts;

// Port number -> device path of "ComN" (readComPortDevice).
using ComDeviceLookup = std::function<QString(int number)>;

// Raises eSerielConnectError (set-up error text) when the port name or the baud rate is no number.
SerialSettings serialSettingsFrom(const SerialPortTexts& texts, const ComDeviceLookup& deviceOf);
// The settings as stored now (asked at every connect).
SerialSettings readSerialSettings();

std::optional<QSerialPort::DataBits> dataBitsFromText(const QString& text);
std::optional<QSerialPort::StopBits> stopBitsFromText(const QString& text);
std::optional<QSerialPort::Parity> parityFromText(const QString& text);

}  // namespace logger::connect
