#include "events/alarms/ui/alert_msg_list.h"

#include "events/alarms/alarm_sound.h"
#include "events/alarms/alert_client.h"
#include "events/alarms/ui/alert_message.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace events::alarms {

int tAlertMsgList::AddAlertMsg(TfrmAlertMessage* window) {
    windows_.emplace_back(window);
    return int(windows_.size()) - 1;
}

void tAlertMsgList::deleteAlertMSG(TfrmAlertMessage* window) {
    const auto it = std::find(windows_.begin(), windows_.end(), window);
    if (it != windows_.end())
        windows_.erase(it);
}

std::vector<QPointer<TfrmAlertMessage>> tAlertMsgList::snapshot() const {
    return windows_;
}

void tAlertMsgList::QuittiereMSGMitHandle(std::int32_t eventHandle) {
    const auto windows = snapshot();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (*it)
            (*it)->Handlequit(eventHandle);
    }
}

void tAlertMsgList::QuittiereAlle(TfrmAlertMessage* except, const QString& text) {
    const auto windows = snapshot();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (*it && *it != except)
            (*it)->AutoQuit(text);
    }
}

void tAlertMsgList::AlertDestroy() {
    for (const auto& window : snapshot()) {
        if (window)
            window->AlertDestroy();
    }
}

int tAlertMsgList::BringForward() {
    int brought = 0;
    for (const auto& window : snapshot()) {
        if (!window || !window->isVisible())
            continue;
        if (window->isMinimized())
            window->showNormal();
        window->raise();
        window->activateWindow();
        ++brought;
    }
    return brought;
}

tAlertMsgList& AlertMsgList() {
    static tAlertMsgList list;
    return list;
}

namespace {

std::function<QRect()>& alarmArea() {
    static std::function<QRect()> area;
    return area;
}

QRect areaForAlarms() {
    if (alarmArea()) {
        if (const QRect area = alarmArea()(); area.isValid())
            return area;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

int shownAlarmWindows() {
    int shown = 0;
    for (int i = 0; i < AlertMsgList().count(); ++i) {
        const TfrmAlertMessage* window = AlertMsgList().at(i);
        shown += window && window->isVisible() ? 1 : 0;
    }
    return shown;
}

}  // namespace

void setAlarmWindowArea(std::function<QRect()> area) {
    alarmArea() = std::move(area);
}

QPoint alarmWindowPlace(const QRect& area, const QSize& window, int open) {
    constexpr int kStep = 30;
    const int roomX = (area.width() - window.width()) / kStep;
    const int roomY = (area.height() - window.height()) / kStep;
    const int places = std::max(1, std::min(roomX, roomY) + 1);
    const int step = (open % places) * kStep;
    return area.topLeft() + QPoint(step, step);
}

void AlertWindowFactory::open(foundation::app::AlertRecord* record, bool show) {
    auto* window = new TfrmAlertMessage;
    window->setAlertEvent(true, record);
    if (!show)
        return;
    const QRect area = areaForAlarms();
    if (area.isValid())
        window->move(alarmWindowPlace(area, window->sizeHint(), shownAlarmWindows()));
    window->show();
}

void AlertWindowFactory::Handlequit(std::int32_t eventHandle) {
    AlertMsgList().QuittiereMSGMitHandle(eventHandle);
}

void AlertWindowFactory::AlertDestroy() {
    AlertMsgList().AlertDestroy();
}

namespace {

struct ProgramAlertClient {
    AplaySound sound;
    AlertWindowFactory windows;
    tAlertClient client{&windows, &sound};
};

std::unique_ptr<ProgramAlertClient>& programClient() {
    static std::unique_ptr<ProgramAlertClient> instance;
    return instance;
}

}  // namespace

tAlertClient* InitAlertClient() {
    if (!programClient())
        programClient() = std::make_unique<ProgramAlertClient>();
    return &programClient()->client;
}

void AlertClientExit() {
    programClient().reset();
}

}  // namespace events::alarms
