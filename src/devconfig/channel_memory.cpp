/*
 * Lists the logger channels whose memory can be cleared, clears the chosen ones and words the
 * question and the report around it. Entries from channelMemoryEntries go to clearChannelMemories,
 * which sorts the ones it tries into cleared and refused. clearingReport then compares that
 * outcome with the full selection to find the channels that were not reached, so it needs the same
 * entries that were passed to the clearing.
 */
#include "devconfig/channel_memory.h"

#include "foundation/text/lang.h"
#include "logger/images/channel.h"
#include "logger/images/ixon200.h"
#include "logger/protocol/transfer.h"
#include "logger/tables/ixon_array.h"
#include "logger/tables/systemtabelle.h"

#include <QScopeGuard>
#include <QStringList>

#include <algorithm>

namespace devconfig {

namespace {

// Channel numbers above 100 are the minimum and maximum series of a channel.
constexpr int kLastOwnChannel = 100;
// The part mask of the entry text: device and channel (0x03), sensor (0x04), unit (0x08), tabs
// (0x0200), description or name (0x0800), CAN id with channel (0x010000).
constexpr std::int32_t kEntryParts = 0x010A0F;
constexpr std::int64_t kStepTicks = 5;
constexpr std::int64_t kEndTicks = 10;

// Reads the stored image, not the device. A device without an image, or an image without this
// channel, counts as not logging, so the channel is not offered.
bool channelLogs(const logger::tables::tIxonArray& network, std::int32_t canId, int channel) {
    const auto image = network.getEEPromData(canId);
    if (!image)
        return false;
    const auto* object = image->getKanal(channel);
    return object != nullptr && object->getLoggingModus() != 0;
}

}  // namespace

std::vector<ChannelMemoryEntry> channelMemoryEntries(const logger::tables::TSystemtabelle& tables,
                                                     const std::vector<measuring::line::TDLineView>& lines) {
    std::vector<ChannelMemoryEntry> entries;
    for (int t = 0; t < tables.GetCount(); ++t) {
        const auto network = tables.getIIxonArray(t);
        if (!network)
            continue;
        for (const measuring::line::TDLineView& line : lines) {
            const std::int32_t canId = line.getGeraet();
            const int channel = line.getKanalNumber();
            // The cheap tests on the line and the network come first; channelLogs, which fetches
            // the device's image, runs for lines that passed them.
            if (!line.getIsNormalChannel() || channel > kLastOwnChannel || network->FindCanID(canId) < 0 ||
                !channelLogs(*network, canId, channel))
                continue;
            entries.push_back({canId, channel, line.getErstelletext(kEntryParts)});
        }
    }
    return entries;
}

// The outcome is filled in last, after the two numbers, so a percent sign in its text cannot be
// taken for a placeholder.
QString clearingStatusText(std::int32_t canId, int channel, const QString& outcome) {
    return foundation::text::GetText(0, QStringLiteral("StResIxonDelMem"))
        .arg(canId)
        .arg(channel)
        .arg(outcome);
}

// Returns what was achieved so far on every early exit, so an empty outcome can mean that the
// connection did not open. Both callbacks in steps may be left unset.
ClearingOutcome clearChannelMemories(logger::tables::TSystemtabelle& tables, logger::protocol::TTransfer& engine,
                                     const std::vector<ChannelMemoryEntry>& entries,
                                     const ClearingSteps& steps) {
    ClearingOutcome outcome;
    const auto show = [&steps](const QString& text) {
        if (steps.showStatus)
            steps.showStatus(text);
    };
    const auto wait = [&steps](std::int64_t ticks) {
        if (steps.delayTicks)
            steps.delayTicks(ticks);
    };
    bool openedHere = false;
    // Runs on each return below, including a failed opening. It closes the connections just when
    // this call opened them, then waits before blanking the status so that the last text stays
    // visible for a moment.
    const auto end = qScopeGuard([&] {
        if (openedHere)
            engine.SetOpen(false);
        wait(kEndTicks);
        show(QString());
    });
    if (!engine.getOpen()) {
        engine.SetOpen(true);
        // Success is read back from the engine. If opening failed, openedHere stays false and the
        // guard does not try to close.
        openedHere = engine.getOpen();
        if (!openedHere)
            return outcome;
    }
    for (int i = 0; i < tables.OnlineTabCount(); ++i) {
        const auto network = tables.MapInViewWithoutConnect(i);
        if (!network)
            continue;
        bool active = false;
        // Entries are matched to the network by CAN id, so channels are cleared in the order of
        // the online list first and in the order of the selection within a network.
        for (const ChannelMemoryEntry& entry : entries) {
            if (network->FindCanID(entry.canId) < 0)
                continue;
            // The network is made active at its first matching entry and once per network;
            // networks without a chosen channel are not switched to.
            if (!active) {
                QString name;
                // Stops the whole run, not just this network. Channels cleared earlier remain in
                // the outcome, and the rest appear as not reached in the report.
                if (!tables.MapInView(i, name, false))
                    return outcome;
                active = true;
            }
            show(clearingStatusText(entry.canId, entry.channel, QStringLiteral(" ")));
            wait(kStepTicks);
            const bool cleared = tables.KanalSpeicherLoeschen(entry.canId, entry.channel);
            (cleared ? outcome.cleared : outcome.refused).push_back(entry);
            show(clearingStatusText(
                entry.canId, entry.channel,
                foundation::text::GetText(
                    0, cleared ? QStringLiteral("StResIxonDelMemOk") : QStringLiteral("StResIxonDelMemNotOk"))));
            wait(kStepTicks);
        }
    }
    return outcome;
}

namespace {

QString clearingChannelName(const ChannelMemoryEntry& entry) {
    return QStringLiteral("CAN-ID %1 / %2").arg(entry.canId).arg(entry.channel);
}

// One line per channel: the parts of its list text (device and channel, sensor, unit, description,
// CAN id with channel).
QString channelLines(const std::vector<ChannelMemoryEntry>& entries) {
    // Empty parts are dropped before joining, so a text with parts A, nothing and B reads "A, B".
    // A text with no parts left falls back to CAN id and channel.
    QStringList lines;
    for (const ChannelMemoryEntry& e : entries) {
        QStringList parts = e.text.split(QLatin1Char('\t'));
        parts.removeAll(QString());
        lines << QStringLiteral("  ") + (parts.isEmpty() ? clearingChannelName(e) : parts.join(QStringLiteral(", ")));
    }
    return lines.join(QLatin1Char('\n'));
}

// The text is left out of the comparison, because id and channel alone identify a memory.
bool sameChannel(const ChannelMemoryEntry& a, const ChannelMemoryEntry& b) {
    return a.canId == b.canId && a.channel == b.channel;
}

}  // namespace

QString clearingQuestion(const std::vector<ChannelMemoryEntry>& entries) {
    return foundation::text::GetText(0, QStringLiteral("StResIxonDelMemAsk")).arg(entries.size()) +
           QStringLiteral("\n\n") + channelLines(entries);
}

// With five entries, three cleared and one refused, the remaining one is listed as not reached.
// Groups that are empty get no block, so an empty selection gives an empty report.
QString clearingReport(const std::vector<ChannelMemoryEntry>& entries, const ClearingOutcome& outcome) {
    std::vector<ChannelMemoryEntry> missed;
    for (const ChannelMemoryEntry& e : entries) {
        const auto in = [&e](const std::vector<ChannelMemoryEntry>& list) {
            return std::any_of(list.begin(), list.end(), [&e](const auto& x) { return sameChannel(x, e); });
        };
        if (!in(outcome.cleared) && !in(outcome.refused))
            missed.push_back(e);
    }
    QStringList blocks;
    const auto add = [&blocks](const char* name, const std::vector<ChannelMemoryEntry>& list) {
        if (!list.empty())
            blocks << foundation::text::GetText(0, QString::fromLatin1(name)).arg(list.size()) +
                          QLatin1Char('\n') + channelLines(list);
    };
    add("StResIxonDelMemCleared", outcome.cleared);
    add("StResIxonDelMemRefused", outcome.refused);
    add("StResIxonDelMemNotReached", missed);
    return blocks.join(QStringLiteral("\n\n"));
}

}  // namespace devconfig
