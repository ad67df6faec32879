#include "mainwindow/program/status_texts.h"

#include "mainwindow/documents/need_to_save.h"
#include "foundation/text/lang.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace mainwindow {
namespace {

TEST(StatusTexts, CaptionUserPanelAndName) {
    // The catalogue's caption is the product and its version.
    EXPECT_EQ(mainCaption("", false), "Corvada 1.5");
    EXPECT_EQ(mainCaption("", true), "Corvada 1.5 - Unbenannt*");
    EXPECT_EQ(mainCaption("/data/Messung/Halle 3.VRG", false), "Corvada 1.5 - Halle 3.VRG");
    EXPECT_EQ(mainCaption("/data/Messung/Halle 3.VRG", true), "Corvada 1.5 - Halle 3.VRG*");
    EXPECT_FALSE(documentHasName(""));
    EXPECT_FALSE(documentHasName("Unbenannt"));
    EXPECT_TRUE(documentHasName("a.VRG"));

    EXPECT_EQ(userPanelText("Meier", 0), "Meier, 1");
    EXPECT_EQ(userPanelText("Meier", 1), "Meier, 2");
    EXPECT_EQ(userPanelText("Meier", 2), "Meier, 3");
    EXPECT_EQ(userPanelText("Meier", -1), "Meier");
    EXPECT_EQ(userPanelText("", 2), "");
}

// The notice of a settings file that refuses writes names what keeps the settings from the disk: a full
// disk is no read-only file.
TEST(StatusTexts, TheSettingsNoticeNamesTheRealReason) {
    using foundation::text::GetText;
    const QString file = QStringLiteral("/p/FM4.INI");
    const QString readOnly = GetText(0, QStringLiteral("StResSettingsReadOnly")).arg(file);
    struct Case {
        const char* name;
        QString reason;
        QString expected;
    };
    const Case cases[] = {
        {"found read-only at the start", QString(), readOnly},
        {"a read-only file system", QString::fromLocal8Bit(std::strerror(EROFS)), readOnly},
        {"no permission", QString::fromLocal8Bit(std::strerror(EACCES)), readOnly},
        {"a full disk", QString::fromLocal8Bit(std::strerror(ENOSPC)),
         GetText(0, QStringLiteral("StResSettingsNotWritten"))
             .arg(file, GetText(0, QStringLiteral("StResWriteNoRoom")), GetText(0, QStringLiteral("StResWriteAdviceRoom")))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(refusedSettingsText(file, c.reason), c.expected);
    }
    EXPECT_TRUE(refusedSettingsText(file, QString::fromLocal8Bit(std::strerror(ENOSPC))).contains("kein Platz mehr"));
}

TEST(StatusTexts, ProgressMeterShowsPercentCappedAndOnlyChanges) {
    EXPECT_EQ(progressPercent(0, 200), 0);
    EXPECT_EQ(progressPercent(1, 200), 0);    // 0.5 % rounds to even
    EXPECT_EQ(progressPercent(3, 200), 2);    // 1.5 % rounds to even
    EXPECT_EQ(progressPercent(199, 200), 100);
    EXPECT_EQ(progressPercent(500, 200), 100);  // above the maximum: 100 %
    EXPECT_EQ(progressPercent(5, 0), 100);

    ProgressMeter m;
    EXPECT_FALSE(m.progress(10));  // nothing shown
    ASSERT_TRUE(m.install(1000));
    EXPECT_FALSE(m.install(50));  // a second bar is refused
    EXPECT_EQ(m.progress(500), 50);
    EXPECT_FALSE(m.progress(501));  // still 50 %: no repaint
    EXPECT_EQ(m.progress(5000), 100);
    m.deinstall();
    EXPECT_TRUE(m.install(10));
    EXPECT_EQ(m.percent(), 0);
}

TEST(NeedToSave, OnePostAtATimeAndOneRefreshIn2Seconds) {
    std::int64_t now = 0;
    NeedToSaveCoalescing c([&now] { return now; });
    c.startTimer();
    EXPECT_TRUE(c.callNeedToSave());
    EXPECT_FALSE(c.callNeedToSave());  // one message pending
    EXPECT_FALSE(c.handle());          // the timer has not run out
    EXPECT_TRUE(c.callNeedToSave());   // handled: the next call posts again
    now = 2000;
    EXPECT_TRUE(c.handle());
    now = 3999;
    EXPECT_TRUE(c.callNeedToSave());
    EXPECT_FALSE(c.handle());  // restarted at 2000
    now = 4000;
    EXPECT_TRUE(c.callNeedToSave());
    EXPECT_TRUE(c.handle());
}

}  // namespace
}  // namespace mainwindow
