/*
 * Judges a library in a throw-away process and carries the verdict back as one line of text.
 * probeLibrary and probeLine serve the probe process; runProbe starts that process, handles a
 * failed start, a hang or a crash itself, and leaves an answer line to parseProbeLine. A fresh
 * ProbeVerdict is not accepted, so an early return only has to fill in the reason.
 * unsafeLibraryReason works without the probe, from file modes and owners alone.
 */
#include "events/plugin_host/probe.h"

#include "events/plugin_host/plugin_library.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <sys/stat.h>
#include <unistd.h>

namespace events::plugin_host {

ProbeVerdict probeLibrary(const QString& path) {
    ProbeVerdict verdict;
    QString error;
    LibHandle library = LoadLib(path, &error);
    if (!library) {
        verdict.reason = QStringLiteral("does not load: %1").arg(error);
        return verdict;
    }
    const bool hasName = exportOf(library, NOTIFY_SYM_MENU_NAME) != nullptr;
    const bool hasVersion = EventGetVersionInfo(library, verdict.version);
    if (!hasName) {
        verdict.reason = QStringLiteral("no export %1").arg(QLatin1String(NOTIFY_SYM_MENU_NAME));
    } else if (!hasVersion) {
        verdict.reason = QStringLiteral("no export %1").arg(QLatin1String(NOTIFY_SYM_GET_VERSION));
    } else if (verdict.version < NOTIFY_API_VERSION) {
        verdict.reason =
            QStringLiteral("interface version %1, %2 needed").arg(verdict.version).arg(NOTIFY_API_VERSION);
    } else {
        // Reading the name calls plug-in code too, so a crash in it ends only the probe process
        // and leads to a refusal.
        EventNotifyMenuName(library, verdict.menuName);
        verdict.accepted = true;
    }
    if (!verdict.accepted)
        freeLib(library);
    // An accepted library stays loaded until the process ends: the probe only asks.
    return verdict;
}

QString probeLine(const ProbeVerdict& verdict) {
    // The reader splits the output at line feeds, so one inside a name or reason would cut the
    // answer short.
    QString name = verdict.menuName;
    name.replace(QLatin1Char('\n'), QLatin1Char(' '));
    QString reason = verdict.reason;
    reason.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return verdict.accepted ? QStringLiteral("ACCEPT %1 %2").arg(verdict.version).arg(name)
                            : QStringLiteral("REFUSE %1").arg(reason);
}

ProbeVerdict parseProbeLine(const QString& line) {
    ProbeVerdict verdict;
    if (line.startsWith(QLatin1String("ACCEPT "))) {
        // Only the first blank divides: "ACCEPT 20 Mail out" leaves "20 Mail out", which gives
        // version 20 and the name "Mail out". A number that cannot be read turns the answer into a
        // refusal.
        const QString rest = line.mid(7);
        const qsizetype blank = rest.indexOf(QLatin1Char(' '));
        bool ok = false;
        verdict.version = rest.left(blank < 0 ? rest.size() : blank).toInt(&ok);
        verdict.menuName = blank < 0 ? QString() : rest.mid(blank + 1);
        verdict.accepted = ok;
        if (!ok)
            verdict.reason = QStringLiteral("unreadable probe answer");
    } else if (line.startsWith(QLatin1String("REFUSE "))) {
        verdict.reason = line.mid(7);
    } else {
        verdict.reason = QStringLiteral("unreadable probe answer");
    }
    return verdict;
}

ProbeVerdict runProbe(const QString& probeProgram, const QString& library, int timeoutMs) {
    ProbeVerdict verdict;
    QProcess probe;
    // Keeps what the library writes to standard error out of the answer.
    probe.setProcessChannelMode(QProcess::SeparateChannels);
    probe.start(probeProgram, {library});
    if (!probe.waitForStarted(timeoutMs)) {
        verdict.reason = QStringLiteral("the probe program %1 does not start").arg(probeProgram);
        return verdict;
    }
    if (!probe.waitForFinished(timeoutMs)) {
        probe.kill();
        probe.waitForFinished(2000);
        verdict.reason =
            QStringLiteral("hangs while loading (no answer within %1 s)").arg(double(timeoutMs) / 1000.0);
        return verdict;
    }
    // Checked before the output is read, so a process that printed ACCEPT and then crashed is
    // still refused.
    if (probe.exitStatus() == QProcess::CrashExit) {
        verdict.reason = QStringLiteral("crashes while loading");
        return verdict;
    }
    const QList<QByteArray> lines = probe.readAllStandardOutput().split('\n');
    QString answer;
    // The library may print lines of its own while loading; these are passed over, and the last
    // line with a known start word counts.
    for (const QByteArray& line : lines) {
        if (line.startsWith("ACCEPT ") || line.startsWith("REFUSE "))
            answer = QString::fromUtf8(line);
    }
    if (answer.isEmpty()) {
        verdict.reason = probe.exitCode() != 0
                             ? QStringLiteral("crashes while loading (exit code %1)").arg(probe.exitCode())
                             : QStringLiteral("unreadable probe answer");
        return verdict;
    }
    return parseProbeLine(answer);
}

namespace {
QString writableByOthers(const QString& path, const char* what) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return QStringLiteral("%1 cannot be examined").arg(QLatin1String(what));
    // Mode 0664 is refused for its group write bit, while 0644 passes.
    if (info.st_mode & (S_IWGRP | S_IWOTH))
        return QStringLiteral("%1 may be written by other users").arg(QLatin1String(what));
    if (info.st_uid != ::getuid() && info.st_uid != 0)
        return QStringLiteral("%1 belongs to another user").arg(QLatin1String(what));
    return {};
}
}  // namespace

QString unsafeLibraryReason(const QString& path) {
    if (QString reason = writableByOthers(path, "the file"); !reason.isEmpty())
        return reason;
    // Whoever may write the folder can replace the file, whatever the file's own mode is.
    return writableByOthers(QFileInfo(path).absolutePath(), "its folder");
}

}  // namespace events::plugin_host
