/*
 * Runs small text edits on short literals: splitting at a separator, upper case, closing folder
 * separators, leading zeros and blanks.
 */
#include "foundation/text/blanks.h"
#include "foundation/text/folder_separator.h"
#include "foundation/text/leading_zeros.h"
#include "foundation/text/separate.h"
#include "foundation/text/upper.h"

#include <gtest/gtest.h>

namespace foundation::text {
namespace {

TEST(TextEdits, SplitUpperSeparatorsZerosAndBlanks) {
    QString head, tail;
    seperateToStrings(',', "192.168.0.7,4001", head, tail);
    EXPECT_EQ(head, "192.168.0.7");
    EXPECT_EQ(tail, "4001");
    // The tail still holds "4001" from the call before, so this also shows that a text without the
    // separator empties it.
    seperateToStrings(',', "server", head, tail);
    EXPECT_EQ(head, "server");
    EXPECT_TRUE(tail.isEmpty());

    // Full Unicode upper-casing would turn "ß" into "SS"; here the letter stays and the length
    // with it.
    EXPECT_EQ(Upper("Straße"), "STRAßE");
    EXPECT_EQ(AddBackslash("/data"), "/data/");
    EXPECT_EQ(AddBackslash("/data/"), "/data/");
    EXPECT_EQ(DelBackslash("/data/"), "/data");
    EXPECT_EQ(DelBackslash("C:\\Daten\\"), "C:\\Daten");
    EXPECT_EQ(Leadzero("7"), "07");
    EXPECT_EQ(Leadzero("12"), "12");
    EXPECT_EQ(FLeadZero("7", 4), "0007");
    EXPECT_EQ(DelFirstBlanks("  a b "), "a b ");
    EXPECT_EQ(DelLastBlanks("  a b "), "  a b");
    EXPECT_EQ(DelFirstAndLastBlanks("  a b "), "a b");
    EXPECT_EQ(DelFirstAndLastBlanks("   "), "");
}

}  // namespace
}  // namespace foundation::text
