/*
 * Runs planDrop over a table of dropped file lists and checks which document it would open and
 * which it would merge, in order.
 */
#include "mainwindow/documents/dropped_files.h"

#include <gtest/gtest.h>

namespace mainwindow {
namespace {

TEST(DroppedFiles, OpenTheFirstDocumentAndMergeTheOthersWithShift) {
    // The extension's case differs on purpose: all three must count as documents and come back
    // spelled as dropped.
    const QStringList three = {"/m/a.VRG", "/m/b.vrg", "/m/c.Vrg"};
    struct Case {
        const char* what;
        QStringList files;
        bool shift;
        bool measuring;
        // Empty when nothing may be opened; merge is then empty too.
        QString open;
        QStringList merge;
    };
    // Shift changes which file opens: from x.txt, a.VRG it skips to a.VRG, while without it only
    // x.txt is considered. The overlong name has 260 + 4 = 264 characters.
    const std::vector<Case> cases = {
        {"without Shift only the first counts", three, false, false, "/m/a.VRG", {}},
        {"with Shift the others are merged", three, true, false, "/m/a.VRG", {"/m/b.vrg", "/m/c.Vrg"}},
        {"nothing while measuring", three, true, true, "", {}},
        {"other files are skipped", {"/m/x.txt", "/m/a.VRG", "/m/y.VRG.bak", "/m/b.VRG"}, true, false, "/m/a.VRG",
         {"/m/b.VRG"}},
        {"without Shift a first file of another kind opens nothing", {"/m/x.txt", "/m/a.VRG"}, false, false, "", {}},
        {"a name longer than 255 characters is skipped",
         {"/m/" + QString(260, 'n') + ".VRG", "/m/a.VRG"}, true, false, "/m/a.VRG", {}},
        {"no files", {}, true, false, "", {}},
    };
    for (const Case& c : cases) {
        const DropPlan plan = planDrop(c.files, c.shift, c.measuring);
        // EXPECT rather than ASSERT, so later rows still run after a mismatch.
        EXPECT_EQ(plan.open, c.open) << c.what;
        EXPECT_EQ(plan.merge, c.merge) << c.what;
    }
}

}  // namespace
}  // namespace mainwindow
