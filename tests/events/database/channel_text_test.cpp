// Channel texts for the ASCII column and the exact-channel filter list.

#include "events/database/channel_text.h"

#include <gtest/gtest.h>

using namespace events::database;

// Checks the splitting of a channel filter text into names and the conversion of channel names to
// ASCII and upper case.
TEST(ChannelText, ExactChannelListsSplitOutsideQuotesOnly) {
    // Semicolon, space and tab all separate, and runs of them yield no empty items. Inside quotes
    // a doubled quote stands for one, and an empty pair yields nothing.
    const std::pair<QString, QStringList> cases[] = {
        {"A;B", {"A", "B"}},
        {"A B\tC", {"A", "B", "C"}},
        {";;A;;", {"A"}},
        {"\"Raum 1;2\";B", {"Raum 1;2", "B"}},
        {"\"O\"\"Brien\" x", {"O\"Brien", "x"}},
        {"\"\"", {}},
        {"", {}},
    };
    for (const auto& [text, items] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(channelListItems(text), items);
    }
}

TEST(ChannelText, UmlautsAreSpelledOutAndOtherHighBytesBecomeQuestionMarks) {
    EXPECT_EQ(asciiChannel(QStringLiteral("Größe ÄÖÜ")), "Groesse AEOEUE");
    EXPECT_EQ(asciiChannel(QStringLiteral("25 °C é")), "25 ?C ?");
    EXPECT_EQ(upperAscii("kühl-ß"), "KüHL-ß");
}
