#include "measuring/formula/error_sink.h"

#include "foundation/util/log_device.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace measuring::formula {

QueuedErrorSink& formulaErrorSink() {
    static QueuedErrorSink sink;
    return sink;
}

void QueuedErrorSink::show(const QStringList& lines) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) {
        display(lines);
        return;
    }
    QMetaObject::invokeMethod(
        app, [this, lines] { display(lines); }, Qt::QueuedConnection);
}

void QueuedErrorSink::setDisplay(Display display) {
    std::lock_guard guard(lock_);
    display_ = std::move(display);
}

void QueuedErrorSink::display(const QStringList& lines) {
    Display d;
    {
        std::lock_guard guard(lock_);
        d = display_;
    }
    if (d) {
        d(lines);
        return;
    }
    for (const QString& line : lines) {
        foundation::util::LogDevice().WriteLn(line);
    }
}

}  // namespace measuring::formula
