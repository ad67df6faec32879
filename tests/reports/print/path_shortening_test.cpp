// `MinimizeName`: a data folder in the head of the MKT report, cut to 55 characters.
#include "reports/print/path_shortening.h"

#include <gtest/gtest.h>

namespace reports::print {
namespace {

TEST(PathShortening, MinimizeNameCutsLeadingFoldersUntilTheLimit) {
    const QString path = QStringLiteral("/srv/messdaten/standort-nord/halle-07/kuehlraum-b/logger-netz-3/tagesdaten/x.vrg");
    ASSERT_EQ(path.size(), 80);
    const QString shown = MinimizeName(path, 55);
    EXPECT_EQ(shown, QStringLiteral("/.../kuehlraum-b/logger-netz-3/tagesdaten/x.vrg"));
    EXPECT_LE(shown.size(), 55);
    EXPECT_EQ(MinimizeName(path, 80), path);
    EXPECT_EQ(MinimizeName(QStringLiteral("C:/a/b.vrg"), 3), QStringLiteral("b.vrg")) << "the file name stays whole";
}

}  // namespace
}  // namespace reports::print
