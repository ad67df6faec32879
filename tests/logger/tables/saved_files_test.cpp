// The saved-files list as the list report walks it: navigation, variables, a device whose file was
// not written.

#include "logger/tables/saved_files.h"

#include <gtest/gtest.h>

namespace logger::tables {
namespace {

TEST(SavedFilesList, WalksTheEntriesAndAnswersTheirVariables) {
    // The first entry, with an empty path and -1, is the device without a file. The folder must
    // therefore come from a later entry, even while the list stands on the first.
    SavedFilesList list({{QString(), -1},
                         {QStringLiteral("/sicher/ixon/12_Ixon 200_Halle.ixc"), 12},
                         {QStringLiteral("/sicher/ixon/13_Ixon 208.ixc"), 13}});
    list.First();
    EXPECT_EQ(list.value(QStringLiteral("CANID")), QStringLiteral("-1"));
    EXPECT_EQ(list.value(QStringLiteral("FILENAME")), QString());
    EXPECT_EQ(list.value(QStringLiteral("SICHERUNGSPFAD")), QStringLiteral("/sicher/ixon"))
        << "the folder of the first file that was written";
    EXPECT_EQ(list.value(QStringLiteral("DATE")), std::nullopt) << "left to the report";
    list.Prior();
    EXPECT_EQ(list.value(QStringLiteral("CANID")), QStringLiteral("-1")) << "Prior stops at the first entry";
    list.Next();
    EXPECT_EQ(list.value(QStringLiteral("FILENAME")), QStringLiteral("12_Ixon 200_Halle.ixc"));
    list.Next();
    EXPECT_EQ(list.value(QStringLiteral("CANID")), QStringLiteral("13"));
    // Standing on the last entry is not yet the end; one more Next passes it, and from then on the
    // variables have no value.
    EXPECT_FALSE(list.Eof());
    list.Next();
    EXPECT_TRUE(list.Eof());
    EXPECT_EQ(list.value(QStringLiteral("CANID")), std::nullopt);
    // An empty list is at its end at once, without a call to First.
    EXPECT_TRUE(SavedFilesList({}).Eof());
}

}  // namespace
}  // namespace logger::tables
