/*
 * Turns a modem command text into byte runs and pauses, gathers the answer into lines, and maps a
 * line to a reply kind. Incoming bytes pass through ReplyLineCollector::feed, and its finished
 * lines suit classifyReply or findReply, which share matchReply and differ in where the reply text
 * may stand.
 */
#include "logger/connect/at_text.h"

#include "foundation/util/ansi.h"

namespace logger::connect {

std::vector<CommandPiece> commandPieces(const QString& text) {
    std::vector<CommandPiece> pieces;
    QByteArray bytes;
    // Skips an empty run, so "~~" becomes two pauses with nothing between them.
    auto flush = [&] {
        if (!bytes.isEmpty())
            pieces.push_back({bytes, false});
        bytes.clear();
    };
    bool endsInCr = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        endsInCr = false;
        if (c == QLatin1Char('^') && i + 1 < text.size() && text.at(i + 1).toUpper() == QLatin1Char('M')) {
            bytes.append('\r');
            ++i;
            endsInCr = true;
        } else if (c == QLatin1Char('~')) {
            flush();
            pieces.push_back({{}, true});
        } else {
            bytes.append(char(foundation::util::toAnsiByte(c)));
        }
    }
    // "ATZ^M~ATDT" becomes "ATZ" with a carriage return, a pause, then "ATDT" with the added one.
    // A text ending in "~" gets a lone carriage return after its pause.
    if (!endsInCr)
        bytes.append('\r');
    flush();
    return pieces;
}

std::optional<QString> ReplyLineCollector::feed(std::uint8_t byte) {
    if (byte == '\r') {
        // The swap empties line_ for the next line; a carriage return with nothing before it
        // yields an empty line, not nullopt.
        QString line;
        line.swap(line_);
        return line;
    }
    if (byte < 32)
        return std::nullopt;
    if (line_.size() < kLineCapacity)
        line_.append(foundation::util::fromAnsiByte(byte));
    else if (line_.size() < kLineCapacity + 3)
        line_.append(QLatin1Char('.'));
    return std::nullopt;
}

namespace {

ModemReply matchReply(const ModemEntry& entry, const QString& text, bool anywhere) {
    // The longer, more telling replies first: "NO CARRIER" before anything it might begin like.
    const std::pair<const QString*, ModemReply> replies[] = {
        {&entry.noCarrierReply, ModemReply::NoCarrier}, {&entry.noDialToneReply, ModemReply::NoDialTone},
        {&entry.busyReply, ModemReply::Busy},           {&entry.voiceReply, ModemReply::Voice},
        {&entry.errorReply, ModemReply::Error},         {&entry.connectReply, ModemReply::Connect},
        {&entry.ringReply, ModemReply::Ring},           {&entry.okReply, ModemReply::Ok},
    };
    // The first match wins, so the order of the table decides when a line fits several replies.
    for (const auto& [reply, kind] : replies) {
        const QString want = reply->trimmed();
        if (!want.isEmpty() && (anywhere ? text.contains(want, Qt::CaseInsensitive)
                                         : text.startsWith(want, Qt::CaseInsensitive)))
            return kind;
    }
    return ModemReply::None;
}

}  // namespace

ModemReply classifyReply(const ModemEntry& entry, const QString& line) {
    const QString text = line.trimmed();
    if (text.startsWith(QLatin1String("AT"), Qt::CaseInsensitive))
        return ModemReply::None;
    return matchReply(entry, text, false);
}

ModemReply findReply(const ModemEntry& entry, const QString& line) {
    return matchReply(entry, line, true);
}

}  // namespace logger::connect
