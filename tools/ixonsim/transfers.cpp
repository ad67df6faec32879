// The simulated devices' block transfers: image read ("?E"), image write ("%E", "%R"), image CRC
// ("?C"), and the channel memory (prepare "?" + channel, clear "%" + channel, read "?T"). Reads go
// stop-and-wait: every block waits for the program's "$" (next block) or "#" (the same block again).
#include "ixonsim/simulator.h"
#include "ixonsim/wire.h"

#include <algorithm>

namespace ixonsim {

namespace {

constexpr int kImageBlockData = 126;

QByteArray reply(char verdict, char first, char second) {
    QByteArray b;
    b.append(verdict);
    b.append(first);
    b.append(second);
    return withSum(b);
}

QByteArray withCrc(QByteArray data) {
    const std::uint16_t crc = crc16(data);
    appendU16(data, crc);
    return data;
}

QByteArray head(char c1, int type, int blocks) {
    QByteArray h("?");
    h.append(c1);
    h.append(char(type));
    appendU16(h, static_cast<std::uint16_t>(blocks));
    return withSum(h);
}

// The image in blocks of 126 bytes, 0xFF after its end, each with its CRC.
std::vector<QByteArray> imageBlocks(const QByteArray& image) {
    std::vector<QByteArray> blocks;
    for (qsizetype at = 0; at < image.size(); at += kImageBlockData) {
        QByteArray data = image.mid(at, kImageBlockData);
        data.append(QByteArray(kImageBlockData - data.size(), char(0xFF)));
        blocks.push_back(withCrc(data));
    }
    return blocks;
}

// A channel memory in blocks of length - 2 data bytes (the last one filled with 0xFF), each with its
// CRC.
std::vector<QByteArray> memoryBlocks(const QByteArray& memory, int length) {
    std::vector<QByteArray> blocks;
    const int data = length - 2;
    for (qsizetype at = 0; at < memory.size(); at += data) {
        QByteArray d = memory.mid(at, data);
        d.append(QByteArray(data - d.size(), char(0xFF)));
        blocks.push_back(withCrc(d));
    }
    return blocks;
}

}  // namespace

std::vector<Simulator::Piece> Simulator::transferAnswer(const Frame& f, bool refusedByScript) {
    const QByteArray& b = f.bytes;
    const char c0 = b[0];
    const char c1 = b[1];
    Device* d = f.canId ? network_.find(*f.canId) : nullptr;

    // The program's answer to a block of a read.
    if (c0 == '$' || c0 == '#') {
        const bool image = transfer_.kind == Transfer::Kind::ImageRead;
        if ((!image && transfer_.kind != Transfer::Kind::MemoryRead) || b[1] != '?' ||
            b[2] != (image ? 'E' : 'T'))
            return {};
        if (c0 == '$')
            ++transfer_.next;
        if (transfer_.next >= transfer_.blocks.size()) {
            transfer_ = {};
            return {};
        }
        return {{transfer_.blocks[transfer_.next],
                 QString("%1 block %2").arg(c0 == '$' ? "next" : "again").arg(transfer_.next + 1)}};
    }
    // A telegram of an image write: eight image bytes; the sixteenth completes a block, whose CRC
    // decides the verdict (the second of two replies). An accepted block goes into the image.
    if (c0 == '%' && c1 == 'R') {
        if (transfer_.kind != Transfer::Kind::ImageWrite)
            return {{reply('#', '%', 'R'), "no write announced"}};
        if (refusedByScript)
            return {};
        transfer_.writeBytes += b.mid(2, 8);
        if (transfer_.writeBytes.size() < 128)
            return {{reply('$', '%', 'R'), QString("telegram %1").arg(transfer_.writeBytes.size() / 8)}};
        const QByteArray block = transfer_.writeBytes;
        transfer_.writeBytes.clear();
        Device* w = network_.find(transfer_.canId);
        const bool crcOk =
            !badCrcNow_ && readU16(block, kImageBlockData) == crc16(block.first(kImageBlockData));
        if (!crcOk || !w)
            return {{reply('$', '%', 'R') + reply('#', '%', 'R'), "block refused: wrong CRC"}};
        const int at = transfer_.writeBlock * kImageBlockData;
        const int n = std::min<int>(kImageBlockData, int(w->image.size()) - at);
        w->image.replace(at, n, block.left(n));
        const int written = ++transfer_.writeBlock;
        if (transfer_.writeBlock >= transfer_.writeBlocks)
            transfer_ = {};
        return {{reply('$', '%', 'R') + reply('$', '%', 'R'), QString("block %1 written").arg(written)}};
    }
    if (!d || (d->image.isEmpty() && c1 != 'T'))
        return {};  // nobody answers for an absent device, or one without an image

    // Channel memory: prepare and clear.
    if (b.size() == 8 && c1 >= '1' && c1 <= '8') {
        const int channel = c1 - '0';
        if (channel > d->channelCount())
            return {{reply('#', c0, c1), "no such channel"}};
        if (c0 == '?') {
            d->selectedChannel = channel;
            preparedCanId_ = d->canId;
            return {{reply('$', c0, c1), QString("channel %1 chosen").arg(channel)}};
        }
        if (!refusedByScript)
            d->memory.erase(channel);
        return {
            {reply('$', c0, c1) + reply('$', c0, c1), QString("memory of channel %1 cleared").arg(channel)}};
    }

    if (c0 == '?' && c1 == 'C')
        return {{reply('$', '?', 'C') +
                     [&] {
                         QByteArray r("?C");
                         appendU16(r, d->imageCrc());
                         return withSum(r);
                     }(),
                 QString("image crc %1").arg(d->imageCrc())}};

    if (c0 == '?' && (c1 == 'E' || c1 == 'T')) {
        const bool image = c1 == 'E';
        if (!image && d->channelCount() == 0)
            return {{reply('#', '?', 'T'), "no channel memory"}};
        transfer_ = {};
        transfer_.kind = image ? Transfer::Kind::ImageRead : Transfer::Kind::MemoryRead;
        transfer_.canId = d->canId;
        transfer_.blocks = image ? imageBlocks(d->image)
                                 : memoryBlocks(d->memory[d->selectedChannel], d->memoryBlockLength());
        std::vector<Piece> pieces{{reply('$', '?', c1), "accepted"},
                                  {head(c1, d->type, int(transfer_.blocks.size())), "head"}};
        if (transfer_.blocks.empty())
            transfer_ = {};
        else
            pieces.push_back({transfer_.blocks[0], "block 1"});
        return pieces;
    }

    // Image write.
    if (c0 == '%' && c1 == 'E') {
        transfer_ = {};
        const int size = readU16(b, 2);
        if (size != d->image.size())
            return {{reply('$', '%', 'E') + reply('#', '%', 'E'), "size does not fit the device"}};
        if (refusedByScript)
            return {};
        transfer_.kind = Transfer::Kind::ImageWrite;
        transfer_.canId = d->canId;
        transfer_.writeBlocks = (size + kImageBlockData - 1) / kImageBlockData;
        return {{reply('$', '%', 'E') + reply('$', '%', 'E'), "write accepted"}};
    }
    return {};
}

}  // namespace ixonsim
