// The program's message channel as the entry wires it: what a library reports, on any thread, reaches
// the log window on the main thread, warnings and errors as a box too, log lines in the text log.

#include "foundation/app/user_messages.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/dialogs/logwin.h"
#include "logger/connect/connection_manager.h"
#include "mainwindow/ui/program_wiring_fixture.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

#include <thread>

namespace mainwindow::ui {
namespace {

namespace fd = foundation::dialogs;
using foundation::app::MessageKind;

class ProgramMessages : public WiredProgramTest {
protected:
    void SetUp() override {
        WiredProgramTest::SetUp();
        openWindow();
        logwin = fd::getLogwin();
    }
    QString logged() const { return logwin->memo()->toPlainText(); }
    QString textLog() const {
        QFile file(folder() + QStringLiteral("Logfile.txt"));
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }

    fd::TLogwin* logwin = nullptr;
};

TEST_F(ProgramMessages, AConnectionErrorOfTheLoggerOnTheCycleThreadReachesTheLogWindowAndABox) {
    // A port that refuses: a listener that has closed again.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    logger::connect::TConnectionManager& manager = logger::connect::ConnectionManager();
    bool created = false;
    manager.AddTcpIp(QStringLiteral("127.0.0.1,%1").arg(port), created);

    dialogs_test::BoxAnswerer ok("OK");
    std::thread cycle([&manager] { manager.SetOpen(true); });  // as the cycle thread opens at a start
    cycle.join();
    const QString report = manager.lastErrorText().trimmed();
    ASSERT_FALSE(report.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ok.count() == 1; }, 20000)) << "no box on the main thread";
    EXPECT_TRUE(ok.lastText().contains(report)) << ok.lastText().toStdString();
    EXPECT_TRUE(logged().contains(report)) << logged().toStdString();
    dialogs_test::saveScreenshot(logwin, QStringLiteral("program_messages_log_window"));
}

TEST_F(ProgramMessages, EachKindReachesItsPlacesFromAnyThread) {
    struct Case {
        MessageKind kind;
        const char* text;
        int boxes;
        bool inTextLog;
    };
    for (const Case c : {Case{MessageKind::Log, "Zeile fuer das Protokoll", 0, true},
                         Case{MessageKind::Warning, "Aufloesung weicht ab", 1, false},
                         Case{MessageKind::Error, "Verbindung verweigert", 1, false}}) {
        SCOPED_TRACE(c.text);
        dialogs_test::BoxAnswerer ok("OK");
        const QString text = QString::fromLatin1(c.text);
        std::thread worker([&] { foundation::app::reportMessage(c.kind, text); });
        worker.join();
        ASSERT_TRUE(QTest::qWaitFor([&] { return logged().contains(text); }, 20000)) << "not in the log window";
        QApplication::processEvents();
        EXPECT_EQ(ok.count(), c.boxes);
        EXPECT_EQ(textLog().contains(text), c.inTextLog);
    }
}

}  // namespace
}  // namespace mainwindow::ui
