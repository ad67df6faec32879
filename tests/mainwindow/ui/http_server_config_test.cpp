// The web server's configuration dialog and wait window, offscreen, with the real server behind the
// activation.

#include "mainwindow/ui/http_server_config.h"
#include "mainwindow/ui/httpserver_down.h"

#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "mainwindow/web/web_control.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

namespace mainwindow::ui {
namespace {

namespace fs = foundation::settings;

QString webKey(const char* key) {
    return fs::ReadIniString(QStringLiteral("WEBEXT"), QString::fromLatin1(key), QStringLiteral("<none>"));
}

// Runs a real server control on the loopback address. What it reports comes back through two
// callbacks: log lines go to log, and each wait window asked for adds its direction to waits.
class HttpServerConfig : public ProgramDirTest {
protected:
    static void SetUpTestSuite() { dialogs_test::ensureApplication(); }
    void SetUp() override {
        ProgramDirTest::SetUp();
        QDir(folder()).mkdir(QStringLiteral("Web"));
        web::THttpServer::Hooks hooks;
        hooks.log = [this](const QString& line) { log.push_back(line); };
        control = std::make_unique<web::TWebServerControl>(folder() + QStringLiteral("Web"), hooks,
                                                           web::THttpServer::Options{},
                                                           QStringLiteral("127.0.0.1"));
        // The control gets back a function for ending the wait window; here no window was opened,
        // so that function does nothing. True in waits stands for a start, false for a stop.
        control->setWaitWindow([this](bool starting) -> std::function<void()> {
            waits.push_back(starting);
            return [] {};
        });
    }
    void TearDown() override {
        // Members are destroyed in reverse order, so without this reset the control would outlive
        // waits and log, to which its callbacks write.
        control.reset();
        ProgramDirTest::TearDown();
    }
    // The dialog reaches the server through two functions alone: one asks for it to be switched on
    // or off, the other tells whether it really runs. The two can differ, as a start may fail.
    std::unique_ptr<TfrmHttpServerConfig> dialog() {
        auto d = std::make_unique<TfrmHttpServerConfig>([this](bool on) { control->acActivateExecute(on); },
                                                        [this] { return control->active(); });
        d->show();
        return d;
    }
    // The edit loses the focus (the offscreen window is never active, so focus changes send none).
    static void leave(QWidget* edit) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(edit, &out);
    }
    // A free port that fits the 16-bit PORT key (the system's own picks lie above it).
    static int freePort(QTcpServer& holder) {
        // The search begins between 20000 and 29999 and goes up to 32766 at most. The port found
        // stays taken for as long as holder listens; 0 means that none could be had.
        for (quint16 port = 20000 + QRandomGenerator::global()->bounded(10000); port < 32767; ++port) {
            if (holder.listen(QHostAddress::LocalHost, port))
                return port;
        }
        return 0;
    }
    // The probe stops listening when it goes out of scope, which frees the port for the server
    // under test.
    static int freePort() {
        QTcpServer probe;
        return freePort(probe);
    }

    std::unique_ptr<web::TWebServerControl> control;
    std::vector<bool> waits;
    std::vector<QString> log;
};

TEST_F(HttpServerConfig, PortTakesDigitsOnlyAndABlankPortBecomes80) {
    auto d = dialog();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Corvada Web Server Extension konfigurieren"));
    EXPECT_EQ(d->edPort->text(), QStringLiteral("80"));
    d->edPort->clear();
    // Typing, pasting and setText are each tried, since each brings text into the edit by another
    // way. The letter is dropped and the digits around it close up, so 8a0 becomes 80.
    QTest::keyClicks(d->edPort, QStringLiteral("8a0"));
    EXPECT_EQ(d->edPort->text(), QStringLiteral("80"));
    d->edPort->clear();
    QApplication::clipboard()->setText(QStringLiteral("8a0"));
    d->edPort->paste();
    EXPECT_EQ(d->edPort->text(), QStringLiteral("80"));
    // Blanks are dropped at once and leave the edit empty; the default 80 comes only when the edit
    // loses the focus.
    d->edPort->setText(QStringLiteral("  "));
    EXPECT_EQ(d->edPort->text(), QString());
    leave(d->edPort);
    EXPECT_EQ(d->edPort->text(), QStringLiteral("80"));
}

TEST_F(HttpServerConfig, TickingStartsTheServerAndUntickingStopsItUntilSchliessenStoresActive) {
    const int port = freePort();
    auto d = dialog();
    EXPECT_FALSE(d->cbActivate->isChecked());
    d->edPort->setText(QString::number(port));
    d->cbActivate->click();
    EXPECT_TRUE(control->active());
    EXPECT_EQ(control->server().port(), port);
    // Ticking the box already stores ACTIVE and the port from the edit, without waiting for the
    // dialog to close.
    EXPECT_EQ(webKey("ACTIVE"), QStringLiteral("1"));
    EXPECT_EQ(webKey("PORT"), QString::number(port));
    EXPECT_TRUE(d->cbActivate->isChecked());
    EXPECT_FALSE(d->edPort->isEnabled());
    EXPECT_FALSE(d->cbLog->isEnabled());

    d->cbActivate->click();
    EXPECT_FALSE(control->active());
    EXPECT_EQ(webKey("ACTIVE"), QStringLiteral("1"));  // kept until "Schliessen"
    EXPECT_TRUE(d->edPort->isEnabled());
    // One wait window for each change of state: first the start, then the stop.
    EXPECT_EQ(waits, (std::vector<bool>{true, false}));

    d->edPageTitle->setText(QStringLiteral("Halle 3"));
    d->btnClose->click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    // Closing stores the state the server has now, together with the fields nobody touched, which
    // go out with their defaults 00:30 and 0.
    EXPECT_EQ(webKey("ACTIVE"), QStringLiteral("0"));
    EXPECT_EQ(webKey("PAGETITLE"), QStringLiteral("Halle 3"));
    EXPECT_EQ(webKey("REFREHSTIME"), QStringLiteral("00:30"));
    EXPECT_EQ(webKey("THUMBS"), QStringLiteral("0"));
}

TEST_F(HttpServerConfig, ActivationFollowsActiveAndATakenPortIsLogged) {
    // ACTIVE off: asking to start leaves the server stopped.
    control->acActivateExecute(true);
    EXPECT_FALSE(control->active());

    // Keeps listening until the test ends, so the server cannot bind the same port.
    QTcpServer taken;
    ASSERT_GT(freePort(taken), 0);
    fs::WriteIniBoolean(QStringLiteral("WEBEXT"), QStringLiteral("ACTIVE"), true);
    // The key holds a signed 16-bit number, which is why freePort stays below 32767: 25000 is kept
    // as it is, while 40000 would turn into -25536.
    fs::WriteIniInteger(QStringLiteral("WEBEXT"), QStringLiteral("PORT"),
                        static_cast<std::int16_t>(taken.serverPort()));
    control->acActivateExecute(true);
    EXPECT_FALSE(control->active());
    // Exactly one line: the earlier request with ACTIVE off was no failure and logged nothing, so
    // this one belongs to the taken port.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log[0].contains(QString::number(taken.serverPort())));
    auto d = dialog();
    EXPECT_FALSE(d->cbActivate->isChecked());  // the dialog shows the server as it is
}

TEST_F(HttpServerConfig, CheckBoxesEnableTheirDependentsAndTheRefreshEditBeepsWhenLeftIncomplete) {
    auto d = dialog();
    EXPECT_FALSE(d->edRefreshTime->isEnabled());
    EXPECT_FALSE(d->cbDrawThumbsAllways->isEnabled());
    d->cbRefreshScript->click();
    d->cbUseThumbs->click();
    EXPECT_TRUE(d->edRefreshTime->isEnabled());
    EXPECT_TRUE(d->cbDrawThumbsAllways->isEnabled());
    EXPECT_EQ(d->edRefreshTime->text(), QStringLiteral("00:30"));

    // The edit's signal stands in for the beep, which a test cannot hear. The count must still be
    // 1 after the complete time 01:05, so only the incomplete one raised it.
    QSignalSpy beeps(d->edRefreshTime, &TQJMaskEdit::validationFailed);
    d->edRefreshTime->setText(QStringLiteral("1:5"));
    leave(d->edRefreshTime);
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_FALSE(d->edRefreshTime->text().isEmpty());  // the text stays as typed
    d->edRefreshTime->setText(QStringLiteral("01:05"));
    leave(d->edRefreshTime);
    EXPECT_EQ(beeps.count(), 1);
    dialogs_test::saveScreenshot(d.get(), QStringLiteral("http_server_config"));
}

TEST(HttpserverDown, ShowsTheLabelOfItsMode) {
    dialogs_test::ensureApplication();
    TfrmHttpserverDown window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Webserver beenden"));
    window.SetAsStart(false);
    // Asks isHidden and not isVisible: the window itself is never shown, so isVisible would be
    // false for both labels whatever the mode.
    EXPECT_TRUE(window.startingLabel()->isHidden());
    EXPECT_FALSE(window.stoppingLabel()->isHidden());
    window.SetAsStart(true);
    EXPECT_FALSE(window.startingLabel()->isHidden());
    EXPECT_TRUE(window.stoppingLabel()->isHidden());
}

}  // namespace
}  // namespace mainwindow::ui
