/*
 * Tests the windows that report printing and data transfer, with a last look at the log window.
 * Progress reaches the printing window through the global notification hub: while open, the window
 * replaces the hub's status handler, and each reported call may turn the globe by one frame.
 * Clock, frame source and hub are shared by all windows, so the fixture sets up clock and hub
 * before a test and clears what a test left behind. Time moves only when a test adds to now_.
 */
#include "foundation/dialogs/printer_status.h"
#include "foundation/dialogs/trans_meldung.h"

#include "foundation/dialogs/logwin.h"
#include "foundation/settings/program_folder.h"

#include "foundation/app/global_notify.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/settings/program_dir_fixture.h"
#include "support/test_paths_qt.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace foundation::dialogs;
using foundation::app::GlobalNotify;

namespace {

class StatusWindowTest : public ProgramDirTest {
protected:
    static void SetUpTestSuite() { dialogs_test::ensureApplication(); }
    void SetUp() override {
        ProgramDirTest::SetUp();
        // The hub has to exist before a printing window is opened, because the window hooks into
        // it.
        foundation::app::CreateGlobalNotify();
        // The function holds a pointer to this fixture, so TearDown() has to remove it before the
        // object goes away.
        TfrmPrinterStatus::setClock([this] { return now_; });
    }
    void TearDown() override {
        TfrmPrinterStatus::setClock(nullptr);
        TfrmPrinterStatus::setFrameSource(nullptr);
        GlobalNotify()->SetOnStatus(nullptr);
        ProgramDirTest::TearDown();
    }
    // Collects the five lines in order, so a test can compare the whole window at once.
    static QStringList texts(const TfrmTransMeldung& w) {
        QStringList out;
        for (int i = 0; i < 5; ++i) {
            out << w.label(i)->text();
        }
        return out;
    }

    std::int64_t now_ = 0;
};

}  // namespace

TEST_F(StatusWindowTest, TransferMessageSplitsAtBackslashNThenAtCarriageReturns) {
    TfrmTransMeldung window;
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(texts(window), QStringList(5));
    struct Case {
        const char* text;
        QStringList shown;
    };
    // A backslash followed by N comes first: if the text has one, carriage returns stay inside
    // their line, as in the second row. Without it the carriage returns split the text. The last
    // row has seven parts, and those beyond the fifth line are dropped.
    const Case cases[] = {
        {"Programmierung\\NGerät 3\\NBlock 2", {"Programmierung", "Gerät 3", "Block 2", "", ""}},
        {"a\rb\\Nc", {"a\rb", "c", "", "", ""}},
        {"a\rb\rc", {"a", "b", "c", "", ""}},
        {"0\\N1\\N2\\N3\\N4\\N5\\N6", {"0", "1", "2", "3", "4"}},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 5; ++i) {
            // Clears the lines, so that text from the row before cannot pass for part of this
            // message.
            window.SetCapt(i, QString());
        }
        window.SetMldString(QString::fromUtf8(c.text));
        EXPECT_EQ(texts(window), c.shown) << c.text;
    }
    // The two variable strings land in the last two lines, index 3 and 4.
    window.setVariable1String(QStringLiteral("v1"));
    window.setVariable2String(QStringLiteral("v2"));
    // Index 5 is one past the last line and has to be ignored.
    window.SetCapt(5, QStringLiteral("nirgends"));
    EXPECT_EQ(texts(window).mid(3), QStringList({"v1", "v2"}));
    EXPECT_EQ(window.label(0)->font().pointSize(), 12);
    EXPECT_EQ(window.label(1)->font().pointSize(), 10);
}

TEST_F(StatusWindowTest, StopScanCallsTheOwnerAndCanBeRemoved) {
    TfrmTransMeldung window;
    int stops = 0;
    // No handler is set yet, so this click must do nothing; the count of 1 below belongs to the
    // second click.
    window.stopButton()->click();
    window.setOnStop([&stops] { ++stops; });
    window.stopButton()->click();
    EXPECT_EQ(stops, 1);
    window.SetMldString(QStringLiteral("Datenübertragung\\NGerät 12: Ixon 208\\NKanal 3 wird geschrieben"));
    dialogs_test::saveScreenshot(&window, QStringLiteral("trans_meldung"));
    // Takes away the button alone: the window stays open and has its fixed size.
    window.unSetStopScan();
    EXPECT_FALSE(window.stopButton()->isVisible());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.size(), QSize(457, 122));
}

TEST_F(StatusWindowTest, StatusHandlerComesBackInReverseOrder) {
    int before = 0;
    GlobalNotify()->SetOnStatus([&before](std::uint16_t) { ++before; });
    // Opening a window replaces the hub's handler, so the counter stays at 0 until both windows
    // are gone.
    auto first = std::make_unique<TfrmPrinterStatus>();
    auto second = std::make_unique<TfrmPrinterStatus>();
    GlobalNotify()->DoCall();
    EXPECT_EQ(before, 0);
    second.reset();
    GlobalNotify()->DoCall();
    EXPECT_EQ(before, 0) << "the first window's handler is back";
    first.reset();
    GlobalNotify()->DoCall();
    EXPECT_EQ(before, 1);

    // Closed in the order of opening, the hub still ends with the handler from before.
    first = std::make_unique<TfrmPrinterStatus>();
    second = std::make_unique<TfrmPrinterStatus>();
    // The older window closes while the newer one still has the hub. Nothing may change for the
    // hub yet, and the newer window must later skip the closed one and restore the handler from
    // before.
    first.reset();
    GlobalNotify()->DoCall();
    EXPECT_EQ(before, 1);
    second.reset();
    GlobalNotify()->DoCall();
    EXPECT_EQ(before, 2);
}

TEST_F(StatusWindowTest, ReportedProgressTurnsTheGlobeOncePerTick) {
    TfrmPrinterStatus window;
    // The frame number is shared by the windows and carries over from earlier tests, so the start
    // is read and not assumed.
    const int start = TfrmPrinterStatus::frameNumber();
    // Frames count from 1: 3 gives 4, and the last one, 26, gives 26 % 26 + 1 = 1.
    const auto next = [](int frame) { return frame % TfrmPrinterStatus::kFrameCount + 1; };
    GlobalNotify()->DoCall();
    EXPECT_EQ(TfrmPrinterStatus::frameNumber(), start) << "less than one tick since the last frame";
    // 55 units of the clock make one tick; the 54 added later fall just short and must not turn
    // the globe.
    now_ += 55;
    GlobalNotify()->DoCall();
    EXPECT_EQ(TfrmPrinterStatus::frameNumber(), next(start));
    now_ += 54;
    GlobalNotify()->DoCall();
    EXPECT_EQ(TfrmPrinterStatus::frameNumber(), next(start));
    for (int i = 0; i < TfrmPrinterStatus::kFrameCount; ++i) {
        // Called directly, the step does not wait for a tick, so 26 calls lead back to the same
        // frame.
        window.Animate();
    }
    EXPECT_EQ(TfrmPrinterStatus::frameNumber(), next(start)) << "26 frames make one turn";
    EXPECT_FALSE(window.findChild<QLabel*>(QStringLiteral("ImgSpin"))->pixmap().isNull());

    window.SetTitle(QStringLiteral("Bitte warten, Diagramm wird gedruckt!"));
    window.setVariable1String(QStringLiteral("Seite 2 von 5"));
    window.setVariable2String(QStringLiteral("Diagramm Halle 3"));
    window.progressBar()->setValue(40);
    window.progressBar()->show();
    window.show();
    dialogs_test::saveScreenshot(&window, QStringLiteral("printer_status"));
    window.SetProgressEnde();
    EXPECT_FALSE(window.progressBar()->isVisible());
}

TEST_F(StatusWindowTest, MissingFramesAreSkippedAndNoneAtAllIsNoFailure) {
    // Only two frames have a picture. Each step has to go on to the next one that exists, so the
    // number is 3 or 7 after every call.
    TfrmPrinterStatus::setFrameSource([](const QString& name) {
        return name == QLatin1String("WORLD3") || name == QLatin1String("WORLD7")
                   ? TfrmPrinterStatus::worldFrame(name)
                   : QPixmap();
    });
    {
        TfrmPrinterStatus window;
        for (int i = 0; i < 4; ++i) {
            window.Animate();
            const int f = TfrmPrinterStatus::frameNumber();
            EXPECT_TRUE(f == 3 || f == 7) << f;
        }
    }
    // With no picture at all the search for the next frame must still end. 30 steps are more than
    // a full turn of 26.
    TfrmPrinterStatus::setFrameSource([](const QString&) { return QPixmap(); });
    TfrmPrinterStatus window;
    for (int i = 0; i < 30; ++i) {
        window.Animate();
    }
    EXPECT_TRUE(window.findChild<QLabel*>(QStringLiteral("ImgSpin"))->pixmap().isNull());
}

TEST_F(StatusWindowTest, WindowsFollowTheCatalogueLanguage) {
    // Catalogue and settings have to be in the program folder before the windows are constructed,
    // because their texts are checked right after that.
    ASSERT_TRUE(QFile::copy(testpaths::qBinary("/bin/LSWITCH.DBF"), folder() + "LSWITCH.DBF"));
    writeFile(foundation::settings::returnIniFile(), "[Language]\nDatabase=LSWITCH\nLanguage=lEnglish\n");
    TfrmPrinterStatus status;
    EXPECT_EQ(status.windowTitle(), QStringLiteral("Printing"));
    EXPECT_EQ(status.findChild<QLabel*>(QStringLiteral("Titel"))->text(),
              QStringLiteral("Please wait, the diagram is being printed!"));
    TfrmTransMeldung transfer;
    EXPECT_EQ(transfer.windowTitle(), QStringLiteral("Data transfer"));
    EXPECT_EQ(transfer.stopButton()->text(), QStringLiteral("Stop scan"));
    EXPECT_EQ(transfer.label(0)->text(), QString()) << "the lines start empty whatever the catalogue holds";
    // The log window is reached through a global function and not owned by the test, so it is
    // closed here to keep it from outliving the test.
    TLogwin* log = getLogwin();
    EXPECT_EQ(log->windowTitle(), QStringLiteral("Log window"));
    EXPECT_EQ(log->findChild<QPushButton*>()->text(), QStringLiteral("Clear list"));
    log->close();
    // Polled, because the window may be gone only after the event loop has run.
    QTRY_VERIFY(openLogwin() == nullptr);
}
