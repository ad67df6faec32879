/*
 * Checks that a file is found whatever the case of its name, answering the stored spelling, or the
 * asked name when nothing matches.
 */
#include "foundation/util/file_lookup.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using foundation::util::findFileNoCase;

TEST(FileLookup, FindsUpperCaseNameInAnySpelling) {
    QTemporaryDir dir;
    QFile f(dir.filePath("LSwitch.dbf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(findFileNoCase(dir.path(), "LSWITCH.DBF"), dir.filePath("LSwitch.dbf"));
    EXPECT_EQ(findFileNoCase(dir.path(), "VRG7.INI"), dir.filePath("VRG7.INI"));
}
