#include "logger/connect/serial_line.h"

#include <QTimer>

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "foundation/text/lang.h"
#include "logger/connect/connection_errors.h"

namespace logger::connect {

SerialLine::SerialLine(Events events) : events_(std::move(events)) {
    QObject::connect(&port_, &QSerialPort::readyRead, &port_, [this] { readPort(); });
    QObject::connect(&port_, &QSerialPort::errorOccurred, &port_,
                     [this](QSerialPort::SerialPortError error) { portError(error); });
}

void SerialLine::open(const SerialSettings& settings) {
    port_.setPortName(settings.device);
    // Set up before opening; Qt applies it when the port opens. Qt keeps its own buffers, so the old
    // fixed buffer sizes and fill marks have no counterpart; no hardware or software flow control.
    if (!port_.setBaudRate(settings.baudRate) ||
        (settings.dataBits && !port_.setDataBits(*settings.dataBits)) ||
        (settings.stopBits && !port_.setStopBits(*settings.stopBits)) ||
        (settings.parity && !port_.setParity(*settings.parity)) ||
        !port_.setFlowControl(QSerialPort::NoFlowControl)) {
        throw eSerielConnectError(connectText(kTextSerialSetUpError));
    }
    if (!port_.open(QIODevice::ReadWrite))
        throw eSerielConnectError(connectText(kTextCouldntOpenCom).arg(settings.device, openFailureReason()));
    failed_ = false;
}

bool SerialLine::reopen() {
    port_.close();
    dropReceived();
    // The port keeps its name and set-up; Qt applies the set-up again when it opens.
    if (!port_.open(QIODevice::ReadWrite))
        return false;
    failed_ = false;
    return true;
}

void SerialLine::portError(QSerialPort::SerialPortError error) {
    if (failed_ || !port_.isOpen())
        return;
    if (error != QSerialPort::ResourceError && error != QSerialPort::ReadError &&
        error != QSerialPort::WriteError)
        return;
    if (error != QSerialPort::WriteError && portStillWell()) {
        // A read that found nothing: flushIn() took the bytes the port had been told of (bytes that
        // came after a reply). The port is well; after a resource error Qt stops reading on it, so
        // reading is turned on again.
        port_.setReadBufferSize(port_.readBufferSize());
        return;
    }
    failed_ = true;
    // Closed after the port's own handler has returned: a port must not close inside its signal.
    QTimer::singleShot(0, &port_, [this] {
        if (failed_)
            port_.close();
    });
    if (events_.failed)
        events_.failed();
}

bool SerialLine::portStillWell() const {
    pollfd watch{port_.handle(), POLLIN, 0};
    return ::poll(&watch, 1, 0) >= 0 && (watch.revents & (POLLHUP | POLLERR | POLLNVAL)) == 0;
}

void SerialLine::dropReceived() {
    incoming_.clear();
    received_.clear();
    readPos_ = 0;
}

QString SerialLine::openFailureReason() const {
    switch (port_.error()) {
        case QSerialPort::DeviceNotFoundError:
            return foundation::text::GetText(0, QStringLiteral("StResPortNotFound"));
        case QSerialPort::PermissionError:
            return foundation::text::GetText(0, QStringLiteral("StResPortDenied"));
        default:
            return port_.errorString();
    }
}

void SerialLine::addTriggers() {
    triggersOn_ = true;
    readPort();
}

void SerialLine::removeTriggers() {
    triggersOn_ = false;
}

std::uint8_t SerialLine::getChar() {
    if (readPos_ >= received_.size())
        return 0;
    const auto byte = static_cast<std::uint8_t>(received_[readPos_++]);
    if (readPos_ == received_.size()) {
        received_.clear();
        readPos_ = 0;
    }
    return byte;
}

int SerialLine::putBlock(std::span<const std::uint8_t> bytes) {
    if (!port_.isOpen() || failed_)
        return 0;
    const qint64 written = port_.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    port_.flush();  // hand the bytes to the device now, not on the next turn of the event loop
    return written < 0 || failed_ ? 0 : int(written);
}

QByteArray SerialLine::flushIn() {
    QByteArray discarded = received_.mid(readPos_) + incoming_;
    if (port_.isOpen()) {
        discarded += port_.readAll();
        // And what the system holds that the port has not fetched yet. Read, not flushed by the
        // system: bytes arriving between the read and a system flush would be lost unseen, a
        // modem's no-carrier report among them.
        int pending = 0;
        while (::ioctl(port_.handle(), FIONREAD, &pending) == 0 && pending > 0) {
            QByteArray rest(pending, '\0');
            const ssize_t n = ::read(port_.handle(), rest.data(), std::size_t(pending));
            if (n <= 0)
                break;
            discarded += rest.left(n);
        }
    }
    dropReceived();
    return discarded;
}

void SerialLine::flushOut() {
    if (port_.isOpen())
        port_.clear(QSerialPort::Output);
}

void SerialLine::readPort() {
    if (port_.isOpen())
        incoming_.append(port_.readAll());
    announce();
}

void SerialLine::announce() {
    // An observer that waits on this thread may see more bytes arrive inside its wait: they are
    // queued, and this outer loop announces them once the observer has returned.
    if (announcing_)
        return;
    announcing_ = true;
    qsizetype from = 0;
    while (triggersOn_ && from < incoming_.size()) {
        qsizetype end = from;
        while (end < incoming_.size() && incoming_[end] != '\r' && incoming_[end] != '\x03')
            ++end;
        const bool trigger = end < incoming_.size();
        const std::uint16_t handle = trigger && incoming_[end] == '\r' ? kCrTrigger : kEtxTrigger;
        const qsizetype stop = trigger ? end + 1 : end;
        received_.append(incoming_.constData() + from, stop - from);
        from = stop;
        // The observers may flush or read; the loop only relies on its own positions.
        if (events_.bytesAvailable)
            events_.bytesAvailable(waiting());
        if (trigger && triggersOn_ && events_.triggerFired)
            events_.triggerFired(handle);
    }
    incoming_.remove(0, from);
    announcing_ = false;
}

}  // namespace logger::connect
