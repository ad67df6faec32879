// A second program instance on the event database of a test, started by the tests between instances.
// The server comes from the test environment (VRG_FB_SERVER, VRG_FB_USER, VRG_FB_PASSWORD).
//
//   event_db_peer add <folder> <channel> <time>   adds one alarm, waits until the change was posted to
//                                                 the other instances, prints the handle
//   event_db_peer queue <folder> <count>           prints "ready", waits for a line on standard input,
//                                                 adds count alarms (channels Q1, Q2, ...), prints their
//                                                 handles and ends, whether or not they were written
//
// Exit code 100 when the store cannot connect, as the program does.

#include "events/database/db_adapter.h"
#include "events/store/event_fixtures.h"
#include "events/store/event_record.h"
#include "lsan_suppressions.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

using namespace events;
using namespace events::database;

namespace {

QString env(const char* name) {
    const char* value = std::getenv(name);
    return value ? QString::fromLocal8Bit(value) : QString();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const std::string command = argv[1];
    DatabaseStoreOptions options;
    options.module.connection.server = env("VRG_FB_SERVER");
    options.module.connection.user = env("VRG_FB_USER");
    options.module.connection.password = env("VRG_FB_PASSWORD");
    options.module.connection.folder = QString::fromLocal8Bit(argv[2]);
    options.module.report = [](const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); };
    TdbBasedEventFileAdapter store(options);
    if (!store.getConnected())
        return 100;

    if (command == "add" && argc >= 5) {
        const int posted = store.module().postCount();
        const std::int32_t handle = store.Add(
            events::test::alarm(kLimitViolation, std::atoi(argv[4]), QString::fromLocal8Bit(argv[3])));
        QDeadlineTimer limit(10000);
        while (store.module().postCount() == posted && !limit.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        std::printf("%d\n", handle);
        return store.module().postCount() > posted ? 0 : 1;
    }
    if (command == "queue" && argc >= 4) {
        std::printf("ready\n");
        std::fflush(stdout);
        std::string line;
        std::getline(std::cin, line);
        for (int i = 1; i <= std::atoi(argv[3]); ++i)
            std::printf("%d\n", store.Add(events::test::alarm(kLimitViolation, 1000 + i,
                                                              QStringLiteral("Q%1").arg(i))));
        std::fflush(stdout);
        return 0;
    }
    return 2;
}
