// Texts of other instances (the job instances and the value-list instance) reaching the main window.

#include "mainwindow/main_core_support.h"

#include "foundation/app/transmit_data.h"
#include "foundation/services.h"
#include "mainwindow/program/main_services.h"
#include "platform/qt_test_app.h"
#include "support/test_paths_qt.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace mainwindow_test {
namespace {

using namespace mainwindow;
namespace kind = foundation::transmit_kind;

const QString kSender = testpaths::qTools("/instance_sender/instance_sender");

using CopyData = ProgramTest;

TEST_F(CopyData, CodesGoToTheMktProgressWhileItExistsElseToTheEventPrintoutAndTheValueList) {
    bool mktWindow = false;
    std::vector<QString> log;
    WindowServices& w = mainServices().windows;
    // Asked again while messages arrive, so changing mktWindow between rows switches the route
    // without a new start.
    w.mktProgressExists = [&mktWindow] { return mktWindow; };
    w.mktProgressMessage = [&log](std::int32_t code, const QString& text) {
        log.push_back(QString::number(code) + " " + text);
    };
    w.eventPrintoutFinished = [&log] { log.push_back("printout finished"); };
    start();
    auto other = foundation::app::openInstanceChannel();
    ASSERT_NE(other, nullptr);
    // This channel plays the sending instance; a raise request coming back to it lands in the same
    // log, so its order against the progress message is checked too.
    other->setHandler([&log](const platform::ChannelMessage& m) {
        log.push_back(m.kind == kind::kRaiseYourWindow ? "asked to raise" : "other");
    });

    struct Case {
        bool mkt;
        std::int32_t code;
        std::vector<QString> expected;
    };
    // In an expected text the leading number is the code handed on: kBringToTop with the MKT
    // window gives "7 Kanal 3" and then a raise request to the sender, while without the window
    // the same code gives nothing.
    const std::vector<Case> cases = {
        {true, kind::kProgressText, {"1 Kanal 3"}},
        {true, kind::kHideCancel, {"2 Kanal 3"}},
        {true, kind::kErrorText, {"8 Kanal 3"}},
        {true, kind::kBringToTop, {"7 Kanal 3", "asked to raise"}},
        {true, kind::kEventPrintoutDone, {}},  // ignored while the MKT progress window exists
        {true, kind::kValueListShowing, {}},
        {false, kind::kEventPrintoutDone, {"printout finished"}},
        {false, kind::kValueListShowing, {"asked to raise"}},
        {false, kind::kProgressText, {}},
        {false, kind::kBringToTop, {}},
    };
    for (const Case& c : cases) {
        mktWindow = c.mkt;
        log.clear();
        ASSERT_EQ(foundation::app::TransmitData(core->channelName(), other->name(), c.code, "Kanal 3"),
                  platform::SendResult::Delivered);
        // Delivered is answered before the message is acted on; the work waits for the event loop,
        // so the log may fill only in pump().
        EXPECT_TRUE(log.empty()) << "work done before the sender was released, code " << c.code;
        pump();
        EXPECT_EQ(log, c.expected) << "code " << c.code << (c.mkt ? " with" : " without") << " MKT window";
    }

    // Asked by another instance, this one raises its own window.
    ASSERT_EQ(foundation::app::TransmitData(core->channelName(), other->name(), kind::kRaiseYourWindow, ""),
              platform::SendResult::Delivered);
    pump();
    // The recorded host calls are not cleared in this test, so 1 also shows that none of the rows
    // above raised the main window.
    EXPECT_EQ(host.count("raise"), 1);
}

TEST_F(CopyData, ASecondProcessSendingCode30IsReleasedBeforeTheWorkRuns) {
    start();
    auto own = foundation::app::openInstanceChannel();  // stands for the value-list instance's channel
    ASSERT_NE(own, nullptr);
    QProcess sender;
    bool workRan = false;
    bool senderWasDone = false;
    int senderResult = -1;
    // Runs inside pumpUntil. If the sender were held until this work was over, it could not end
    // while the handler waits for it, and waitForFinished would give false after 10 s.
    own->setHandler([&](const platform::ChannelMessage& m) {
        if (m.kind != kind::kRaiseYourWindow)
            return;
        // The work for code 30 runs here. The sender had its answer before: it has ended, delivered.
        workRan = true;
        senderWasDone = sender.waitForFinished(10000);
        senderResult = sender.exitCode();
    });
    // Passing the name of own as the sender brings the raise request back to this test rather than
    // to the short-lived process.
    sender.start(kSender, {core->channelName(), own->name(), QString::number(kind::kValueListShowing), "x"});
    ASSERT_TRUE(sender.waitForStarted(10000));
    ASSERT_TRUE(testsupport::pumpUntil([&] { return workRan; }, 20000));
    EXPECT_TRUE(senderWasDone);
    EXPECT_EQ(senderResult, 0);  // delivered
}

}  // namespace
}  // namespace mainwindow_test
