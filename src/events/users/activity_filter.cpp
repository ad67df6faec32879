/*
 * Watches the events passing through the application object and calls one callback for each that
 * counts as input. The constructor installs the filter and the destructor removes it; in between,
 * eventFilter asks isActivity and hands the event on.
 */
#include "events/users/activity_filter.h"

#include <QCoreApplication>
#include <QEvent>

namespace events::users {

ActivityFilter::ActivityFilter(std::function<void()> onActivity) : onActivity_(std::move(onActivity)) {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

// The application object may already be gone here, hence the null test.
ActivityFilter::~ActivityFilter() {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool ActivityFilter::isActivity(const QEvent* event) {
    // Press and release both count, so a single click runs the callback twice.
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::Wheel:
            return true;
        default:
            return false;
    }
}

bool ActivityFilter::eventFilter(QObject* watched, QEvent* event) {
    if (onActivity_ && isActivity(event))
        onActivity_();
    // The base class answers false, so the event still reaches its target.
    return QObject::eventFilter(watched, event);
}

}  // namespace events::users
