#include "devconfig/channel_memory.h"

#include "foundation/text/lang.h"
#include "logger/images/channel.h"
#include "logger/images/ixon200.h"
#include "logger/protocol/transfer.h"
#include "logger/tables/ixon_array.h"
#include "logger/tables/systemtabelle.h"

#include <QScopeGuard>

namespace devconfig {

namespace {

// Channel numbers above 100 are the minimum and maximum series of a channel.
constexpr int kLastOwnChannel = 100;
// The part mask of the entry text: device and channel (0x03), sensor (0x04), unit (0x08), tabs
// (0x0200), description or name (0x0800), CAN id with channel (0x010000).
constexpr std::int32_t kEntryParts = 0x010A0F;
constexpr std::int64_t kStepTicks = 5;
constexpr std::int64_t kEndTicks = 10;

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
            if (!line.getIsNormalChannel() || channel > kLastOwnChannel || network->FindCanID(canId) < 0 ||
                !channelLogs(*network, canId, channel))
                continue;
            entries.push_back({canId, channel, line.getErstelletext(kEntryParts)});
        }
    }
    return entries;
}

QString clearingStatusText(std::int32_t canId, int channel, const QString& outcome) {
    return foundation::text::GetText(0, QStringLiteral("StResIxonDelMem"))
        .arg(canId)
        .arg(channel)
        .arg(outcome);
}

void clearChannelMemories(logger::tables::TSystemtabelle& tables, logger::protocol::TTransfer& engine,
                          const std::vector<ChannelMemoryEntry>& entries, const ClearingSteps& steps) {
    const auto show = [&steps](const QString& text) {
        if (steps.showStatus)
            steps.showStatus(text);
    };
    const auto wait = [&steps](std::int64_t ticks) {
        if (steps.delayTicks)
            steps.delayTicks(ticks);
    };
    bool openedHere = false;
    const auto end = qScopeGuard([&] {
        if (openedHere)
            engine.SetOpen(false);
        wait(kEndTicks);
        show(QString());
    });
    if (!engine.getOpen()) {
        engine.SetOpen(true);
        openedHere = engine.getOpen();
        if (!openedHere)
            return;
    }
    for (int i = 0; i < tables.OnlineTabCount(); ++i) {
        const auto network = tables.MapInViewWithoutConnect(i);
        if (!network)
            continue;
        bool active = false;
        for (const ChannelMemoryEntry& entry : entries) {
            if (network->FindCanID(entry.canId) < 0)
                continue;
            if (!active) {
                QString name;
                if (!tables.MapInView(i, name, false))
                    return;
                active = true;
            }
            show(clearingStatusText(entry.canId, entry.channel, QStringLiteral(" ")));
            wait(kStepTicks);
            const bool cleared = tables.KanalSpeicherLoeschen(entry.canId, entry.channel);
            show(clearingStatusText(
                entry.canId, entry.channel,
                foundation::text::GetText(
                    0, cleared ? QStringLiteral("StResIxonDelMemOk") : QStringLiteral("StResIxonDelMemNotOk"))));
            wait(kStepTicks);
        }
    }
}

}  // namespace devconfig
