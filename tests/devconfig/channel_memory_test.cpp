// Clearing channel memories against simulated networks: which lines are offered, the clearing network
// by network in the order of the online list with its status texts, waits and deletion events, and
// the end of the clearing at a network that cannot be made active.

#include "channel_memory_rig.h"

#include "devconfig/channel_memory.h"
#include "foundation/text/lang.h"

#include <gtest/gtest.h>

namespace devconfig::testing {
namespace {

using Channel = std::pair<std::int32_t, int>;

std::vector<Channel> channelsOf(const std::vector<ChannelMemoryEntry>& entries) {
    std::vector<Channel> out;
    for (const ChannelMemoryEntry& e : entries)
        out.emplace_back(e.canId, e.channel);
    return out;
}

ChannelMemoryEntry entry(std::int32_t canId, int channel) {
    return {canId, channel, QString()};
}

class ChannelMemory : public ChannelMemoryRig {
protected:
    ClearingSteps recordingSteps() {
        return {[this](const QString& text) { statuses << text; }, [this](std::int64_t n) { waits.push_back(n); }};
    }
    static QString text(std::int32_t canId, int channel, const char* outcome) {
        return clearingStatusText(canId, channel,
                                  *outcome == ' ' ? QStringLiteral(" ")
                                                  : foundation::text::GetText(0, QString::fromLatin1(outcome)));
    }
    std::size_t kind3Events() const {
        return static_cast<std::size_t>(
            std::count_if(events.events.begin(), events.events.end(), [](const auto& e) { return e[607] == 3; }));
    }
    QStringList statuses;
    std::vector<std::int64_t> waits;
};

TEST_F(ChannelMemory, OnlyLoggingChannelsOfDevicesAreOfferedTableByTable) {
    threeNetworks(true);
    const std::vector<ChannelMemoryEntry> entries = channelMemoryEntries(tables, views());
    // Device 1 channel 2 does not log; the formula line is no device channel; device 2 channel 2 has
    // no line.
    EXPECT_EQ(channelsOf(entries), (std::vector<Channel>{{1, 1}, {2, 1}, {3, 1}, {3, 2}}));
    for (const ChannelMemoryEntry& e : entries)
        EXPECT_EQ(e.text.count(QLatin1Char('\t')), 4) << e.text.toStdString();
}

TEST_F(ChannelMemory, EachNetworkIsClearedOnceInOnlineOrderAndTheConnectionsOpenedHereClose) {
    threeNetworks(false);
    ASSERT_FALSE(engine->getOpen());
    // Given out of order: the clearing still takes network "A" first, then "C".
    const std::vector<ChannelMemoryEntry> asked{entry(3, 2), entry(1, 1), entry(3, 1)};
    const ClearingOutcome outcome = clearChannelMemories(tables, *engine, asked, recordingSteps());
    EXPECT_EQ(channelsOf(outcome.cleared), (std::vector<Channel>{{1, 1}, {3, 1}}));
    EXPECT_EQ(channelsOf(outcome.refused), (std::vector<Channel>{{3, 2}}));
    const QString report = clearingReport(asked, outcome);
    EXPECT_TRUE(report.contains(QStringLiteral("Speicher gelöscht (2)"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("abgelehnt, nicht gelöscht (1)"))) << report.toStdString();
    EXPECT_FALSE(report.contains(QStringLiteral("Nicht erreicht"))) << report.toStdString();

    EXPECT_EQ(statuses, (QStringList{text(1, 1, " "), text(1, 1, "StResIxonDelMemOk"), text(3, 2, " "),
                                     text(3, 2, "StResIxonDelMemNotOk"), text(3, 1, " "),
                                     text(3, 1, "StResIxonDelMemOk"), QString()}));
    EXPECT_NE(text(3, 2, "StResIxonDelMemOk"), text(3, 2, "StResIxonDelMemNotOk"));
    EXPECT_EQ(waits, (std::vector<std::int64_t>{5, 5, 5, 5, 5, 5, 10}));
    EXPECT_EQ(sent(*serial, "%1"), 1u);
    EXPECT_EQ(sent(*serial, "%2"), 0u);
    EXPECT_EQ(sent(*tcp, "%1"), 1u);
    EXPECT_EQ(sent(*tcp, "%2"), 1u);
    EXPECT_EQ(kind3Events(), 2u) << "the refused deletion logs nothing";
    EXPECT_FALSE(engine->getOpen());
}

TEST_F(ChannelMemory, ANetworkThatCannotBeMadeActiveEndsTheClearingAndOpenConnectionsStayOpen) {
    threeNetworks(true);
    engine->SetOpen(true);
    ASSERT_TRUE(engine->getOpen()) << manager->lastErrorText().toStdString();
    ASSERT_EQ(tables.OnlineTabCount(), 3);
    ASSERT_EQ(tables.SysName(1), "B");
    // Network "B" loses its connection while the engine stays open (the connection no longer
    // counts for the engine's state, as a hung-up line does not).
    const std::int32_t handleB = tables.MapInViewWithoutConnect(1)->connectionHandle();
    manager->SetIsReallyNeeded(handleB, false);
    manager->GetConnectionClass(handleB)->Disconnect();
    ASSERT_FALSE(manager->GetSingleOpen(handleB));
    ASSERT_TRUE(engine->getOpen());
    const std::vector<ChannelMemoryEntry> asked = channelMemoryEntries(tables, views());
    const ClearingOutcome outcome = clearChannelMemories(tables, *engine, asked, recordingSteps());
    EXPECT_EQ(channelsOf(outcome.cleared), (std::vector<Channel>{{1, 1}}));
    EXPECT_TRUE(outcome.refused.empty());
    // The report names the channels that were not reached, so nobody takes them for cleared.
    const QString report = clearingReport(asked, outcome);
    EXPECT_TRUE(report.contains(QStringLiteral("Nicht erreicht (keine Verbindung), nicht gelöscht (%1)")
                                    .arg(asked.size() - 1)))
        << report.toStdString();

    EXPECT_EQ(statuses, (QStringList{text(1, 1, " "), text(1, 1, "StResIxonDelMemOk"), QString()}));
    EXPECT_EQ(sent(*serial, "%1"), 1u);
    EXPECT_EQ(sent(*tcpB, "%1") + sent(*tcpB, "%2"), 0u);
    EXPECT_EQ(sent(*tcp, "%1") + sent(*tcp, "%2"), 0u) << "nothing after the unreachable network";
    EXPECT_EQ(kind3Events(), 1u);
    EXPECT_TRUE(engine->getOpen());
}

}  // namespace
}  // namespace devconfig::testing
