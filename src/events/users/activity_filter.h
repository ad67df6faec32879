#pragma once
// The user activity that keeps an open system open: an application-wide event filter that reports
// every key, mouse-button and wheel event of the main thread (mouse moves do not count). Qt stacks
// application filters, so an earlier filter still sees every event; this one goes with its owner.

#include <QObject>

#include <functional>

class QEvent;

namespace events::users {

class ActivityFilter : public QObject {
    Q_OBJECT
public:
    // Installs itself on the application when one exists.
    explicit ActivityFilter(std::function<void()> onActivity);
    ~ActivityFilter() override;

    // Whether an event of that type counts as user activity.
    static bool isActivity(const QEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> onActivity_;
};

}  // namespace events::users
