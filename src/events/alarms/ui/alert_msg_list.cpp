/*
 * Tracks the open alarm windows through weak pointers, passes acknowledging, closing and raising
 * on to them, and opens new ones in a cascade. An alarm comes in through AlertWindowFactory::open,
 * which fills a window and, when it is to be shown, places it by the number of alarm windows
 * visible already; keepFrameAt then corrects the place once the frame is known. The list, the area
 * callback, the last frame and the client live in function-local statics, so each is created on
 * first use.
 */
#include "events/alarms/ui/alert_msg_list.h"

#include "events/alarms/alarm_sound.h"
#include "events/alarms/alert_client.h"
#include "events/alarms/ui/alert_message.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace events::alarms {

// The returned index holds only until a window before it leaves the list, since deleteAlertMSG
// closes the gap and moves later entries down.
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
    // The walk uses a copy because a window that closes meanwhile may be erased from windows_,
    // which would invalidate iterators into it. The copied QPointers turn null when their window
    // is destroyed, hence the test before each call.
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

int tAlertMsgList::shownCount() const {
    return int(std::count_if(windows_.begin(), windows_.end(),
                             [](const QPointer<TfrmAlertMessage>& window) { return window && window->isVisible(); }));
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
    // A callback that gives an invalid rectangle counts as none, and the primary screen steps in.
    // Without a screen the result is an invalid QRect, which open() answers by showing the window
    // unplaced.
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

// The frame (title bar and borders) the window manager gave the last alarm window.
QMargins& lastFrame() {
    static QMargins frame;
    return frame;
}

// Until the window manager has framed a new window, Qt places its client area where its frame should
// go, so the title bar would stand above the place, over the tool bar. Once the frame is known (within
// a few seconds at most) the window is moved so that its frame stands at the place; the frame is kept
// for the next window, which then opens at its place at once.
void keepFrameAt(TfrmAlertMessage* window, QPoint place) {
    auto* watch = new QTimer(window);
    auto tries = std::make_shared<int>(0);
    QObject::connect(watch, &QTimer::timeout, window, [window, watch, place, tries] {
        const QRect frame = window->frameGeometry();
        const QRect client = window->geometry();
        if (frame != client) {
            // With the client's top left at (108, 131) and the frame's at (100, 100), the left
            // margin is 8 and the top margin 31.
            lastFrame() = QMargins(client.left() - frame.left(), client.top() - frame.top(),
                                   frame.right() - client.right(), frame.bottom() - client.bottom());
            if (frame.topLeft() != place)
                window->move(place);
            watch->deleteLater();
        } else if (++*tries >= 60) {
            // 60 ticks of 50 ms end the watch after about 3 seconds.
            watch->deleteLater();  // a window system without frames
        }
    });
    watch->start(50);
}

}  // namespace

void setAlarmWindowArea(std::function<QRect()> area) {
    alarmArea() = std::move(area);
}

QPoint alarmWindowPlace(const QRect& area, const QSize& window, int open) {
    constexpr int kStep = 30;
    // An area of 1000 x 700 and a window of 400 x 300 give roomX 20 and roomY 13, so 14 places:
    // open = 3 is shifted by 90 pixels, open = 14 starts at the corner again. A window larger than
    // the area makes the room negative; max keeps one place, the corner, and the modulo below
    // never divides by zero.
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
    if (!area.isValid()) {
        window->show();
        return;
    }
    // The new window is still hidden here and so does not count itself.
    const QPoint place = alarmWindowPlace(area, window->sizeHint(), shownAlarmWindows());
    window->move(place + QPoint(lastFrame().left(), lastFrame().top()));
    window->show();
    keepFrameAt(window, place);
}

void AlertWindowFactory::Handlequit(std::int32_t eventHandle) {
    AlertMsgList().QuittiereMSGMitHandle(eventHandle);
}

void AlertWindowFactory::AlertDestroy() {
    AlertMsgList().AlertDestroy();
}

namespace {

// The client takes the addresses of the two members above it; declared last, it is built after
// them and destroyed before them.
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
    // Pointers handed out by InitAlertClient dangle from here on; a later call there builds a new
    // client.
    programClient().reset();
}

}  // namespace events::alarms
