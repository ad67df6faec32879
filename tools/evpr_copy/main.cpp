// evpr_copy /EVPR <job file>
//
// Stands in for the second copy of the program that runs an event printout job: it reads the job file
// as that copy does, appends what it read to the file named by EVPR_FAKE_LOG (one line "start <Von>
// <Bis> <line handle> <event handle> <file count> <files joined by |>", later "end"), waits
// EVPR_FAKE_WORK_MS (the printing), answers code 20 with the text " " through the instance channel
// named in [Settings] WNDHandle, then lingers EVPR_FAKE_LINGER_MS before it ends.
// Exit code 0; 64 for a wrong command line.

#include "foundation/app/transmit_data.h"
#include "foundation/settings/ini.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <cstdio>

namespace {

void logLine(const QByteArray& line) {
    const QByteArray file = qgetenv("EVPR_FAKE_LOG");
    if (file.isEmpty())
        return;
    QFile f(QFile::decodeName(file));
    if (f.open(QIODevice::Append))
        f.write(line + '\n');
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3 || args.at(1).compare(QLatin1String("/EVPR"), Qt::CaseInsensitive) != 0) {
        std::fputs("usage: evpr_copy /EVPR <job file>\n", stderr);
        return 64;
    }
    using namespace foundation::settings;
    const QString job = args.at(2);
    const auto von = fReadIniLongInt(job, "Settings", "Von", 0);
    const auto bis = fReadIniLongInt(job, "Settings", "Bis", 0);
    const auto line = fReadIniLongInt(job, "Line", "Handle", -1);
    const auto event = fReadIniLongInt(job, "Event", "Handle", -1);
    const auto count = fReadIniLongInt(job, "Files", "Count", 0);
    QStringList files;
    for (int i = 0; i < count; ++i)
        files << fReadIniString(job, "Files", QString::number(i), QString());
    const QString receiver = fReadIniString(job, "Settings", "WNDHandle", "-1");
    logLine(QStringLiteral("start %1 %2 %3 %4 %5 %6")
                .arg(von)
                .arg(bis)
                .arg(line)
                .arg(event)
                .arg(count)
                .arg(files.join(QLatin1Char('|')))
                .toUtf8());
    QThread::msleep(qEnvironmentVariableIntValue("EVPR_FAKE_WORK_MS"));
    const QString sender = QStringLiteral("%1-evpr-%2")
                               .arg(foundation::app::kInstanceChannelPrefix)
                               .arg(QCoreApplication::applicationPid());
    foundation::app::TransmitData(receiver, sender, 20, QStringLiteral(" "));
    QThread::msleep(qEnvironmentVariableIntValue("EVPR_FAKE_LINGER_MS"));
    logLine("end");
    return 0;
}
