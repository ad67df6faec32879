/*
 * Turns event channel names into ASCII and splits channel filter lists into items. A text is first
 * converted to ANSI bytes, then mapped byte by byte; columnChannel takes its bytes straight from a
 * record and uses the same mapping, so both spell a name alike. The functions share no state.
 */
#include "events/database/channel_text.h"

#include "foundation/util/ansi.h"

namespace events::database {

QByteArray asciiChannel(const QByteArray& ansi) {
    QByteArray out;
    // Each input byte becomes at most two output bytes, so twice the size is enough without
    // growing.
    out.reserve(ansi.size() * 2);
    for (const char c : ansi) {
        switch (static_cast<unsigned char>(c)) {
            case 0xC4:
                out += "AE";
                break;
            case 0xD6:
                out += "OE";
                break;
            case 0xDC:
                out += "UE";
                break;
            case 0xDF:
                out += "ss";
                break;
            case 0xE4:
                out += "ae";
                break;
            case 0xF6:
                out += "oe";
                break;
            case 0xFC:
                out += "ue";
                break;
            default:
                out += static_cast<unsigned char>(c) >= 0x80 ? '?' : c;
                break;
        }
    }
    return out;
}

QByteArray asciiChannel(const QString& text) {
    return asciiChannel(foundation::util::toAnsi(text));
}

QByteArray columnChannel(const EventRecord& record) {
    const std::uint8_t kind = record.kind();
    if (kind != kSensorBreak && kind != kLimitViolation)
        return QByteArray();
    const auto& bytes = record.bytes();
    // The field starts with a length byte and the characters follow it; the length is capped at
    // the field's capacity so that a wrong count cannot read beyond the field.
    const std::size_t offset = field::Channel.offset;
    const std::size_t length = std::min<std::size_t>(bytes[offset], field::Channel.capacity);
    return asciiChannel(
        QByteArray(reinterpret_cast<const char*>(bytes.data() + offset + 1), static_cast<qsizetype>(length)));
}

QByteArray upperAscii(QByteArray text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

QStringList channelListItems(const QString& text) {
    QStringList items;
    QString item;
    bool quoted = false;
    const auto finish = [&] {
        if (!item.isEmpty())
            items.append(item);
        item.clear();
    };
    // For example, a b;"c;d" gives the items a, b and c;d, and "x""y" gives x"y. A quotation mark
    // that is not closed takes the rest of the text into the last item.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    item += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                item += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(';') || c.unicode() <= 0x20) {
            finish();
        } else {
            item += c;
        }
    }
    finish();
    return items;
}

}  // namespace events::database
