#pragma once
// The serial port of an open serial connection. It lives on the I/O thread and is used there only.
//
// Received bytes wait in a queue of our own. Once the data triggers are on, they are announced in
// pieces that end at each CR (13) and ETX (3): every CR and every ETX fires its trigger exactly once,
// right after the bytes up to and including it have been announced and can be read.
//
// A port that fails while open (hang-up, the device gone, a read or write error) is closed at once, so
// that no dead descriptor is kept, and reported once through the failure event; reopen() opens the
// same device with the same set-up again.

#include <QByteArray>
#include <QSerialPort>

#include <cstdint>
#include <functional>
#include <span>

#include "logger/connect/serial_settings.h"

namespace logger::connect {

class SerialLine {
public:
    // Handles of the two data triggers while they are on (0 when off).
    static constexpr std::uint16_t kCrTrigger = 1;
    static constexpr std::uint16_t kEtxTrigger = 2;

    struct Events {
        std::function<void(int waiting)> bytesAvailable;
        std::function<void(std::uint16_t trigger)> triggerFired;
        std::function<void()> failed;
    };

    explicit SerialLine(Events events);

    // Sets the port up and opens it; raises eSerielConnectError.
    void open(const SerialSettings& settings);
    // Routes the port's received bytes to the events, with the CR and ETX triggers.
    void addTriggers();
    void removeTriggers();
    void close() { port_.close(); }
    // Whether the port failed since it was last opened.
    bool failed() const { return failed_; }
    // Closes the port and opens its device again with the same set-up; true when it opened.
    bool reopen();

    std::uint16_t crTrigger() const { return triggersOn_ ? kCrTrigger : 0; }
    std::uint16_t etxTrigger() const { return triggersOn_ ? kEtxTrigger : 0; }

    int waiting() const { return int(received_.size() - readPos_); }
    bool charReady() const { return waiting() > 0; }
    // The next received byte, 0 when none is waiting.
    std::uint8_t getChar();
    // Bytes the port accepted (0 when it is not open).
    int putBlock(std::span<const std::uint8_t> bytes);
    // Discards what was received; hands back the bytes it discarded (a modem's reply among them).
    QByteArray flushIn();
    void flushOut();

    const QSerialPort& port() const { return port_; }

private:
    // Why the port did not open: the common reasons in the program's words, others in the system's.
    QString openFailureReason() const;
    void readPort();
    void announce();
    void portError(QSerialPort::SerialPortError error);
    // The device has not hung up and reports no error: a read that found nothing is no failure.
    bool portStillWell() const;
    void dropReceived();

    Events events_;
    QSerialPort port_;
    QByteArray incoming_;  // read from the port, not yet announced
    QByteArray received_;  // announced; bytes before readPos_ have been read
    qsizetype readPos_ = 0;
    bool triggersOn_ = false;
    bool announcing_ = false;
    bool failed_ = false;
};

}  // namespace logger::connect
