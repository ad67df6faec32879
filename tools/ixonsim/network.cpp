/*
 * Builds the simulated logger network from a JSON fixture and reads and writes the fields inside a
 * device's image. Network::load reads the fixture file and hands its object to fromJson, which
 * builds the devices through deviceFromJson and gives up at the first bad one. Within a device the
 * order matters: the type fixes image size and channel count, the image is loaded next, and the
 * channels' modes are then written into it. The mode accessors keep no copy of their own, so the
 * image bytes are the single place where a mode lives.
 */
#include "ixonsim/network.h"

#include "ixonsim/json_file.h"
#include "ixonsim/wire.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

#include <algorithm>

namespace ixonsim {

// A type code without a case counts as a two-channel logger here, in channelCountOfType and in
// imageCrc, so a new type with another layout needs its own case in each.
int imageSizeOfType(int type) {
    switch (type) {
        case kCentralActuator:
            return 0;
        case kGroupActuator:
            return 79;
        case kEightChannelLogger:
            return 1176;
        case kCanDisplay:
            return 499;
        default:
            return 721;
    }
}

int channelCountOfType(int type) {
    switch (type) {
        case kCentralActuator:
        case kGroupActuator:
        case kCanDisplay:
            return 0;
        case kEightChannelLogger:
            return 8;
        default:
            return 2;
    }
}

// Channel records: two-channel logger 117 bytes from 250 + 117 x n, logging mode at 52 and storage
// mode at 59 of the record; eight-channel logger 80 bytes from 96 + 80 x n, at 49 and 56.
int Device::channelRecord(int channel) const {
    // Types without channels get -1 for every number, which keeps the mode accessors out of images
    // too short to hold a record.
    if (channel < 1 || channel > channelCount())
        return -1;
    // Channel 1 of a two-channel logger starts at 250 + 117 = 367, channel 2 at 484, ending at
    // 601. Channel 8 of an eight-channel logger starts at 736 and ends at 816. Both ends are the
    // CRC prefixes used in imageCrc.
    return eightChannel() ? 96 + 80 * channel : 250 + 117 * channel;
}

int Device::memoryBlockLength() const {
    // The central actuator's empty image and the group actuator's 79 bytes end before offset 89,
    // so these types must return before the read below.
    if (type == kCentralActuator || type == kGroupActuator || type == kCanDisplay)
        return 128;
    const int at = eightChannel() ? 90 : 89;
    const int length = readU16(image, at);
    // Two bytes of a block are its CRC, so 3 is the smallest length that leaves room for data.
    return length < 3 ? 128 : length;
}

std::uint16_t Device::imageCrc() const {
    int prefix = 601;
    if (type == kEightChannelLogger)
        prefix = 816;
    else if (type == kCanDisplay)
        prefix = 499;
    else if (type == kGroupActuator)
        prefix = 39;
    // The central actuator keeps the default prefix of 601 although its image is empty; the clamp
    // makes that a CRC over no bytes instead of a view past the end.
    return crc16(QByteArrayView(image).first(std::min<qsizetype>(prefix, image.size())));
}

namespace {
constexpr int loggingAt(bool eight) {
    return eight ? 49 : 52;
}
constexpr int storageAt(bool eight) {
    return eight ? 56 : 59;
}
}  // namespace

std::uint8_t Device::loggingMode(int channel) const {
    const int r = channelRecord(channel);
    // A channel without a record reads as mode 0, which Simulator::measurementReply takes as not
    // logging.
    return r < 0 ? 0 : static_cast<std::uint8_t>(image[r + loggingAt(eightChannel())]);
}

std::uint8_t Device::storageMode(int channel) const {
    const int r = channelRecord(channel);
    return r < 0 ? 0 : static_cast<std::uint8_t>(image[r + storageAt(eightChannel())]);
}

void Device::setLoggingMode(int channel, std::uint8_t mode) {
    const int r = channelRecord(channel);
    if (r >= 0)
        image[r + loggingAt(eightChannel())] = char(mode);
}

void Device::setStorageMode(int channel, std::uint8_t mode) {
    const int r = channelRecord(channel);
    if (r >= 0)
        image[r + storageAt(eightChannel())] = char(mode);
}

Device* Network::find(std::int32_t canId) {
    auto it = devices.find(canId);
    return it == devices.end() ? nullptr : &it->second;
}

namespace {

// A channel memory of past samples: one segment whose first sample lies `hours` before `now` and
// whose last lies one interval before it, each sample of the words the storage mode keeps (minimum,
// maximum, value), moving round the channel's words so that a read-out shows a curve; the end word
// behind it.
QByteArray memoryHistory(const ValueSource& source, std::uint8_t storageMode, int hours, int intervalSeconds,
                         const QDateTime& now) {
    // 2 hours at 60 seconds give 120 samples, the first 7200 seconds back and the last 60. The
    // interval must not be 0; the caller raises it to at least 1.
    const int samples = hours * 3600 / intervalSeconds;
    const QDateTime start = now.addSecs(-qint64(samples) * intervalSeconds);
    QByteArray m;
    appendU16(m, 0xFFFF);
    m += start.toString(QStringLiteral("yyyyMMddhhmmss")).toLatin1() + "00";
    const std::int32_t intervalMs = intervalSeconds * 1000;
    // Low byte first: 60 seconds are 60000 ms or 0xEA60, stored as 60 EA 00 00.
    for (int i = 0; i < 4; ++i)
        m.append(char((intervalMs >> (8 * i)) & 0xFF));
    m += QByteArray(10, '\0');
    for (int k = 0; k < samples; ++k) {
        const int wave = (k % 24 < 12 ? k % 24 : 24 - k % 24) * 3;  // a slow rise and fall
        if (storageMode & 4)
            appendU16(m, static_cast<std::uint16_t>(source.min + wave));
        if (storageMode & 2)
            appendU16(m, static_cast<std::uint16_t>(source.max + wave));
        // Bits 1 and 8 both select the value, so a mode with both set still adds one word.
        if (storageMode & (1 | 8))
            appendU16(m, static_cast<std::uint16_t>(source.value + wave));
    }
    appendU16(m, 0xFFFD);
    return m;
}

std::optional<Device> deviceFromJson(const QJsonObject& o, const QString& base, QString* error) {
    Device d;
    if (!o.contains("canId")) {
        *error = "a device without canId";
        return std::nullopt;
    }
    d.canId = static_cast<std::int32_t>(o.value("canId").toDouble());
    d.type = o.value("type").toInt(1);
    d.pumpRunning = o.value("pump").toBool(false);
    const int size = imageSizeOfType(d.type);
    if (o.contains("image")) {
        const QString path = QDir(base).filePath(o.value("image").toString());
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            *error = QString("cannot read image %1").arg(path);
            return std::nullopt;
        }
        d.image = f.readAll();
        // The accessors index the image at fixed offsets without checking its length, so only the
        // exact size of the type is accepted.
        if (d.image.size() != size) {
            *error = QString("image %1 has %2 bytes, type %3 needs %4")
                         .arg(path)
                         .arg(d.image.size())
                         .arg(d.type)
                         .arg(size);
            return std::nullopt;
        }
    } else {
        d.image = QByteArray(size, '\0');
    }
    d.sources.resize(d.channelCount());
    for (const QJsonValue& cv : o.value("channels").toArray()) {
        const QJsonObject c = cv.toObject();
        const int ch = c.value("channel").toInt();
        if (ch < 1 || ch > d.channelCount()) {
            *error = QString("device %1 has no channel %2").arg(d.canId).arg(ch);
            return std::nullopt;
        }
        // The modes have to be in the image before the memory is made, because memoryHistory takes
        // its sample layout from d.storageMode(ch).
        if (c.contains("loggingMode"))
            d.setLoggingMode(ch, std::uint8_t(c.value("loggingMode").toInt()));
        if (c.contains("storageMode"))
            d.setStorageMode(ch, std::uint8_t(c.value("storageMode").toInt()));
        ValueSource& s = d.sources[ch - 1];
        s.min = std::uint16_t(c.value("min").toInt());
        s.max = std::uint16_t(c.value("max").toInt());
        s.value = std::uint16_t(c.value("value").toInt());
        s.step = c.value("step").toInt();
        // When several memory keys are given, the first one found in this order wins.
        if (c.contains("memory")) {
            d.memory[ch] = QByteArray::fromHex(c.value("memory").toString().toLatin1());
        } else if (c.contains("memoryHours")) {
            d.memory[ch] = memoryHistory(s, d.storageMode(ch), c.value("memoryHours").toInt(),
                                         std::max(1, c.value("memoryInterval").toInt(60)),
                                         QDateTime::currentDateTime());
        } else if (c.contains("memoryBlocks")) {
            // The stored memory is data without CRCs: 3 blocks of 128 bytes give 3 x 126 = 378
            // bytes.
            const int bytes = c.value("memoryBlocks").toInt() * (d.memoryBlockLength() - 2);
            QByteArray m(bytes, '\0');
            for (int i = 0; i < bytes; ++i)
                m[i] = char((i + 31 * ch) % 251);
            d.memory[ch] = m;
        }
    }
    return d;
}

}  // namespace

std::optional<Network> Network::fromJson(const QJsonObject& fixture, const QString& base, QString* error) {
    QString dummy;
    // deviceFromJson writes through error without a check, so a null pointer is replaced by a
    // local string.
    if (!error)
        error = &dummy;
    Network n;
    for (const QJsonValue& dv : fixture.value("devices").toArray()) {
        auto d = deviceFromJson(dv.toObject(), base, error);
        if (!d)
            return std::nullopt;
        // Checked before the emplace, which would keep the first device and drop the second
        // without a word.
        if (n.devices.count(d->canId)) {
            *error = QString("CAN id %1 is given twice").arg(d->canId);
            return std::nullopt;
        }
        n.devices.emplace(d->canId, std::move(*d));
    }
    return n;
}

std::optional<Network> Network::load(const QString& path, QString* error) {
    const auto object = readJsonObject(path, error);
    if (!object)
        return std::nullopt;
    return fromJson(*object, QFileInfo(path).absolutePath(), error);
}

}  // namespace ixonsim
