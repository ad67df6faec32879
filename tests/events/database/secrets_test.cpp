// The database password never shows: not in error texts, reports, log lines, Qt messages or the queue
// file.

#include "db_fixture.h"

#include "foundation/util/log_device.h"

#include <QDirIterator>
#include <QFile>

#include <mutex>

using namespace events;
using namespace events::database;
using namespace events::database::test;

namespace {

// Qt calls the message handler on whichever thread logs, so the list is guarded by a lock.
std::mutex gMessagesLock;
QStringList gMessages;

void captureMessage(QtMsgType, const QMessageLogContext&, const QString& text) {
    std::lock_guard lock(gMessagesLock);
    gMessages.append(text);
}

class Secrets : public DbTest {};

}  // namespace

TEST_F(Secrets, ThePasswordAppearsInNoLogReportOrErrorText) {
    const QString password = QString::fromStdString(server.password);
    const QString wrong = QStringLiteral("Wr0ngSecret4711");
    QStringList texts;
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    // The log device writes into a local list, so it has to be closed before this test returns.
    foundation::util::LogDevice().Assign([&texts](const QString& line) { texts.append(line); });

    // Logging on with a wrong password, and with the right one to a database that is not there.
    ModuleOptions badPassword = moduleOptions();
    badPassword.connection.password = wrong;
    badPassword.report = nullptr;  // reports go to the log
    TdmEventsModul refused(badPassword);
    EXPECT_FALSE(refused.connected());
    // Two paths with two passwords give four attempts; each one that throws adds its error text to
    // the list.
    for (const QString& path : {settings().databasePath(), QStringLiteral("/nonexistent/Events.gdb")}) {
        for (const QString& secret : {password, wrong}) {
            fb::ConnectParams p = settings().params();
            p.database = settings().server + QLatin1Char(':') + path;
            p.password = secret;
            fb::Attachment db;
            try {
                db.attach(p);
            } catch (const fb::Error& e) {
                texts.append(QString::fromStdString(e.what()));
            }
        }
    }

    // Writes the server refuses are reported with the server's error text.
    ModuleOptions good = moduleOptions();
    good.report = nullptr;
    // This start creates the database with EVENTTABLE, which the trigger below needs.
    TdmEventsModul module(good);
    ASSERT_TRUE(module.connected());
    execute("CREATE EXCEPTION NO_WRITE 'refused'");
    execute(
        "CREATE TRIGGER REFUSE_WRITE FOR EVENTTABLE ACTIVE BEFORE INSERT POSITION 0 AS BEGIN EXCEPTION "
        "NO_WRITE; END");
    EventRecord r = alarm(kLimitViolation, 1, QStringLiteral("X"));
    r.set(field::Handle, module.GetNextEventHandle());
    TdmEventsModul writer(good);
    writer.StoreInDataBase(r);
    // The insert was refused, so this change concerns a handle that has no row.
    writer.ChangeInDataBase(r);

    // Flushing before closing brings lines still held by the log device into texts, ahead of the
    // search below.
    foundation::util::LogDevice().Flush();
    foundation::util::LogDevice().Close();
    qInstallMessageHandler(previous);
    {
        std::lock_guard lock(gMessagesLock);
        texts += gMessages;
    }
    // Hidden files are included, and files ending in .gdb are skipped as databases. The others, a
    // queue file among them, are searched as text.
    QDirIterator files(QString::fromStdString(folder), QDir::Files | QDir::Hidden);
    while (files.hasNext()) {
        QFile f(files.next());
        if (!f.fileName().endsWith(QLatin1String(".gdb")) && f.open(QIODevice::ReadOnly))
            texts.append(QString::fromLatin1(f.readAll()));
    }
    // Without any collected text the loop below would pass without having checked anything.
    EXPECT_FALSE(texts.isEmpty());
    for (const QString& text : texts) {
        EXPECT_FALSE(text.contains(password)) << text.toStdString();
        EXPECT_FALSE(text.contains(wrong)) << text.toStdString();
    }
}
