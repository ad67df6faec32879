// instance_sender <target channel> <sender channel> <kind> <text> [--expect-file <path>]
//
// Sends the text the way a job instance answers the instance that started it (TransmitData).
// Exit code: the send result (0 delivered, 1 refused, 2 no receiver, 3 bad name, 4 too long, 5 wrong
// user); 10 when the send came back before the receiver had created the expected file; 64 for a
// wrong command line.

#include "foundation/app/transmit_data.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    QString expectFile;
    if (const qsizetype at = args.indexOf("--expect-file"); at >= 0 && at + 1 < args.size()) {
        expectFile = args.at(at + 1);
        args.remove(at, 2);
    }
    bool kindOk = false;
    const int kind = args.size() == 4 ? args.at(2).toInt(&kindOk) : 0;
    if (!kindOk) {
        std::fputs("usage: instance_sender <target> <sender> <kind> <text> [--expect-file <path>]\n", stderr);
        return 64;
    }
    const auto result = foundation::app::TransmitData(args.at(0), args.at(1), kind, args.at(3));
    if (result == platform::SendResult::Delivered && !expectFile.isEmpty() &&
        !QFileInfo::exists(expectFile)) {
        return 10;
    }
    return static_cast<int>(result);
}
