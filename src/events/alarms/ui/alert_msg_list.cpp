#include "events/alarms/ui/alert_msg_list.h"

#include "events/alarms/alarm_sound.h"
#include "events/alarms/alert_client.h"
#include "events/alarms/ui/alert_message.h"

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

void AlertWindowFactory::open(foundation::app::AlertRecord* record, bool show) {
    auto* window = new TfrmAlertMessage;
    window->setAlertEvent(true, record);
    if (show)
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
