// A start on a port with nobody behind it, given up by the user while the configuration check waits
// for the first device: the real engine on a pseudo-terminal that never answers.

#include "measurement_fixture.h"

#include "events/users/password_hash.h"
#include "events/users/user_verwaltung.h"
#include "foundation/text/lang.h"
#include "logger/protocol/transfer.h"
#include "logger/tables/online_services.h"
#include "platform/tick_clock.h"
#include "support/pty_rig.h"

#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

namespace mainwindow {
namespace {

using namespace measurement_test;

// The shared transfer window as the check uses it; the user presses its cancel button (through the
// event loop, as a click comes) once the window shows the first device's line.
class CancelledWindow final : public logger::tables::SharedTransferWindow {
public:
    void open() override {}
    void setCaption(const QString&) override {}
    void showCentered(const QString& text) override {
        shown << text;
        if (armed && !pressed) {
            pressed = true;
            QTimer::singleShot(0, [this] {
                if (beforeCancel)
                    beforeCancel();
                pressedAt = platform::tickClock().now();
                logger::protocol::Trans().cancelReadout();
            });
        }
    }
    void backUpAndClear() override {}
    void restore() override {}
    void hide() override {}
    void destroy() override {}
    void prepareCancelReadout() override { armed = true; }
    void endPrepareCancelReadout() override {
        armed = false;
        checkEndedAt = platform::tickClock().now();
    }

    // Runs in the wait for the first device, before the user presses cancel.
    std::function<void()> beforeCancel;
    QStringList shown;
    bool armed = false;
    bool pressed = false;
    std::optional<std::int64_t> pressedAt;
    std::int64_t checkEndedAt = -1;
};

class CancelledStart : public Measurement {
protected:
    QByteArray networkJson() const override {
        return R"({"devices": [{"canId": 1, "type": 1}, {"canId": 2, "type": 1}]})";
    }
};

TEST_F(CancelledStart, CancellingTheWaitForTheDevicesEndsTheStartWithoutAnErrorBox) {
    rig::ScratchDir scratch;
    rig::PtyPair nothingAttached(scratch);
    foundation::settings::WriteIniString("COMSETTINGS", "Com", QString::fromStdString(nothingAttached.a()));
    CancelledWindow window;
    logger::tables::onlineServices().window = &window;
    const auto unplug = qScopeGuard([] { logger::tables::onlineServices().window = nullptr; });

    measurement->MessungstartenClick();

    ASSERT_TRUE(window.pressedAt.has_value());
    // The query that waited for device 1 ended on the button, not after its time-out of seconds (the
    // ticks of the test's clock stand while the program has work); device 2 was never asked.
    EXPECT_LT(window.checkEndedAt - *window.pressedAt, platform::secondsToTicks(1));
    EXPECT_EQ(window.shown, QStringList{foundation::text::GetText(2091, "StResCheckCRC").arg(1)});
    EXPECT_FALSE(window.armed);
    // Nothing started, the port is closed, the start button is up, and no device is named as absent.
    EXPECT_FALSE(measurement->measuring());
    EXPECT_FALSE(logger::protocol::Trans().getOpen());
    EXPECT_EQ(host.startButtonUps, 1);
    EXPECT_TRUE(host.errorBoxes.empty());
    QFile log(folder() + "Logfile.txt");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList lines =
        QString::fromLatin1(log.readAll()).split(QRegularExpression(QStringLiteral("[\r\n]+")));
    EXPECT_EQ(linesOf({lines.begin(), lines.end()}, "StResStartCheckCancelled").size(), 1u)
        << lines.join('|').toStdString();
}

// The user watches the box "0 %" without touching a key while the devices are waited for: the program
// does not lock itself meanwhile, and the time without activity counts from the end of the wait.
TEST_F(CancelledStart, TheWaitForTheDevicesDoesNotLockTheProgram) {
    // The program's accounts, on a steady clock the test moves.
    std::int64_t steadyMs = 0;
    events::users::setIterationsForNewHashes(16);
    foundation::UserExit();
    foundation::setUserAccountsFactory([&steadyMs] {
        events::users::tUserVerwaltung::Services s;
        s.steadyMs = [&steadyMs] { return steadyMs; };
        return std::unique_ptr<foundation::UserAccounts>(new events::users::tUserVerwaltung(s));
    });
    const auto noAccounts = qScopeGuard([] {
        foundation::UserExit();
        foundation::setUserAccountsFactory({});
        events::users::setIterationsForNewHashes(events::users::kDefaultIterations);
    });
    foundation::settings::WriteIniString("Zeit", "System", "10");
    foundation::settings::RequeryZeit();
    const std::int64_t period = 10LL * 60 * 1000;
    foundation::InitUserVerwaltung();
    auto* accounts = events::users::tUserVerwaltung::instance();
    ASSERT_NE(accounts, nullptr);
    accounts->LoadUserFile();
    accounts->setSaveStart(true);
    ASSERT_EQ(accounts->AddUser("Wache", "wache-1", "wache-1", events::users::kRoleMainUser, false),
              events::users::result::kDone);
    ASSERT_EQ(accounts->ValidateUser("Wache", "wache-1"), events::users::result::kDone);

    rig::ScratchDir scratch;
    rig::PtyPair nothingAttached(scratch);
    foundation::settings::WriteIniString("COMSETTINGS", "Com", QString::fromStdString(nothingAttached.a()));
    CancelledWindow window;
    std::optional<bool> openWhileWaiting;
    window.beforeCancel = [&] {
        steadyMs += 5 * period;
        openWhileWaiting = foundation::SystemOffen();
    };
    logger::tables::onlineServices().window = &window;
    const auto unplug = qScopeGuard([] { logger::tables::onlineServices().window = nullptr; });

    measurement->MessungstartenClick();

    ASSERT_TRUE(openWhileWaiting.has_value());
    EXPECT_TRUE(*openWhileWaiting) << "no lock during the wait";
    steadyMs += period - 1;
    EXPECT_TRUE(foundation::SystemOffen()) << "the idle time counts from the end of the wait";
    steadyMs += 1;
    EXPECT_FALSE(foundation::SystemOffen());
}

}  // namespace
}  // namespace mainwindow
