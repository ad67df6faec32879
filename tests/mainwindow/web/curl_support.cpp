/*
 * Runs the curl program as a child process and cuts its printed output into status, headers and
 * body; a failed run leaves the status at 0.
 */
#include "mainwindow/web/curl_support.h"

#include <QProcess>

namespace web_test {

QByteArray CurlAnswer::header(const QByteArray& name) const {
    for (const QByteArray& line : headers.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        // Trimming also drops the "\r" that splitting at "\n" leaves on a value.
        if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
            return line.mid(colon + 1).trimmed();
    }
    return QByteArray();
}

CurlAnswer curl(int port, const QByteArray& path, const QStringList& arguments) {
    QProcess process;
    QStringList args{QStringLiteral("-s"), QStringLiteral("-i"), QStringLiteral("--path-as-is"),
                     QStringLiteral("--max-time"), QStringLiteral("30")};
    args += arguments;
    args += QStringLiteral("http://127.0.0.1:%1").arg(port) + QString::fromLatin1(path);
    process.start(QStringLiteral("curl"), args);
    // Longer than curl's own limit of 30 s, so curl normally gives up first.
    process.waitForFinished(60000);
    const QByteArray out = process.readAllStandardOutput();
    CurlAnswer answer;
    const qsizetype end = out.indexOf("\r\n\r\n");
    answer.headers = end < 0 ? out : out.left(end);
    answer.body = end < 0 ? QByteArray() : out.mid(end + 4);
    const QList<QByteArray> first = answer.headers.split('\n').value(0).split(' ');
    // "HTTP/1.1 200 OK" gives 200; value() yields an empty default when nothing came.
    answer.status = first.value(1).toInt();
    return answer;
}

}  // namespace web_test
