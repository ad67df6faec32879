// The diagram printout progress window: the globe moves on the hub's status events, goes on from where
// the last window stopped, and the hub gets its handler back.
#include "print_test_support.h"

#include "foundation/app/global_notify.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "reports/print/ui/auswerte_status.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace reports::print {
namespace {

// Time comes from a counter and movement from hub events, so no test waits. The clock and the
// frame source are static in the window class and would outlast a test that did not take them
// back.
class AuswerteStatusTest : public PrintLayerTest {
protected:
    void SetUp() override {
        PrintLayerTest::SetUp();
        foundation::app::CreateGlobalNotify();
        TfrmAuswerteStatus::setClock([this] { return now_; });
    }
    // The clock function captures the fixture, so it has to go before the fixture does; the hub's
    // handler is cleared for the same reason, as a test's handler may refer to its local
    // variables.
    void TearDown() override {
        TfrmAuswerteStatus::setClock(nullptr);
        TfrmAuswerteStatus::setFrameSource(nullptr);
        foundation::app::GlobalNotify()->SetOnStatus(nullptr);
        PrintLayerTest::TearDown();
    }
    // One status event of the preparing code, ms after the last.
    void step(std::int64_t ms) {
        now_ += ms;
        foundation::app::GlobalNotify()->DoCall();
    }
    // What the window takes for the current time, in ms. Only step() moves it, which makes the
    // limits below exact.
    std::int64_t now_ = 1000;
};

TEST_F(AuswerteStatusTest, StatusEventsMoveTheGlobeAtMostOncePer55Ms) {
    int previous = 0;
    foundation::app::GlobalNotify()->SetOnStatus([&previous](std::uint16_t) { ++previous; });
    int frame = 0;
    {
        TfrmAuswerteStatus window;
        EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
        frame = TfrmAuswerteStatus::frameNumber();
        step(20);  // the timer has not run out
        EXPECT_EQ(TfrmAuswerteStatus::frameNumber(), frame);
        step(40);
        // 20 + 40 = 60 ms have passed since the window was made. Frames run from 1 to 26, so frame
        // % 26 + 1 is the next one: 4 gives 5, 26 gives 1.
        EXPECT_EQ(TfrmAuswerteStatus::frameNumber(), frame % 26 + 1);
        // 54 ms are too few and the next one makes 55, so the limit itself already moves the
        // globe. That is the second move since frame was read, hence frame + 1 below.
        step(54);
        step(1);
        EXPECT_EQ(TfrmAuswerteStatus::frameNumber(), (frame + 1) % 26 + 1);
        EXPECT_FALSE(window.picture()->pixmap().isNull());
        EXPECT_EQ(previous, 0);  // not called while the window exists
        frame = TfrmAuswerteStatus::frameNumber();
    }
    step(100);
    EXPECT_EQ(previous, 1);  // the hub has its handler back

    TfrmAuswerteStatus next;
    EXPECT_EQ(TfrmAuswerteStatus::frameNumber(), frame);
    step(60);
    EXPECT_EQ(TfrmAuswerteStatus::frameNumber(), frame % 26 + 1);
    // Each 60 ms step moves one frame, so 26 of them end on the frame they began with.
    for (int i = 0; i < 26; ++i) {
        step(60);
    }
    EXPECT_EQ(TfrmAuswerteStatus::frameNumber(), frame % 26 + 1);  // wrapped once round
    EXPECT_EQ(previous, 1);
}

TEST_F(AuswerteStatusTest, MissingPicturesAreSkipped) {
    TfrmAuswerteStatus::setFrameSource([](const QString& name) {
        if (name == QLatin1String("WORLD5") || name == QLatin1String("WORLD6")) {
            return QPixmap();
        }
        QPixmap p(10, 10);
        p.fill(Qt::blue);
        return p;
    });
    TfrmAuswerteStatus window;
    // The frame number carries over from earlier windows, so the loop starts anywhere. Animate()
    // moves on without the clock, which stands still here.
    while (TfrmAuswerteStatus::frameNumber() != 4) {
        window.Animate();
    }
    // Frames 5 and 6 come back as null pixmaps, so one call goes from 4 to 7.
    window.Animate();
    EXPECT_EQ(TfrmAuswerteStatus::frameNumber(), 7);
}

TEST_F(AuswerteStatusTest, LinesTitleAndCancel) {
    TfrmAuswerteStatus window;
    EXPECT_EQ(window.windowTitle(), "Aufbereiten für Auswertung");
    EXPECT_EQ(window.titleLabel()->text(), "Bitte warten, Diagramm wird gedruckt!");
    for (int n = 1; n <= 3; ++n) {
        EXPECT_TRUE(window.line(n)->text().isEmpty());
    }
    window.setVariable1String(QStringLiteral("Diagramm 1"));
    window.setVariable2String(QStringLiteral("Seite 3"));
    window.setVariable3String(QStringLiteral("14.03.2024 12:00:00"));
    window.SetCapt(7, QStringLiteral("Drucke Multi-Plot"));
    EXPECT_EQ(window.line(1)->text(), "Diagramm 1");
    EXPECT_EQ(window.line(2)->text(), "Seite 3");
    EXPECT_EQ(window.line(3)->text(), "14.03.2024 12:00:00");
    EXPECT_EQ(window.titleLabel()->text(), "Drucke Multi-Plot");
    window.cancelButton()->click();  // no handler: nothing happens
    int cancelled = 0;
    window.OnCancel = [&cancelled] { ++cancelled; };
    window.cancelButton()->click();
    EXPECT_EQ(cancelled, 1);
    window.show();
    dialogs_test::saveScreenshot(&window, QStringLiteral("print_progress_window"));
}

}  // namespace
}  // namespace reports::print
