/*
 * Turns hot-key values, a key code plus modifier bits, into X11 key grabs and reports presses back
 * through OnHotKeyPressed. The factory chooses between the X11 manager and the refusing one.
 * AddHotKey looks up the keycode, grabs it on the root window and records it in grabbed_; the
 * native event filter compares key presses with that same map, so a value missing there is not
 * reported. The connection belongs to Qt and is not closed here.
 */
#include "mainwindow/ui/hot_keys/x11_hot_key_manager.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xkbcommon/xkbcommon.h>

#include <map>
#include <vector>

namespace mainwindow::ui {

namespace {

using namespace hot_key_value;

constexpr std::uint32_t kFirstFunctionKey = 112;  // F1
constexpr std::uint32_t kLastFunctionKey = 135;   // F24

const QStringList& defaultModifierNames() {
    static const QStringList names{QStringLiteral("Ctrl"), QStringLiteral("Shift"), QStringLiteral("Alt"),
                                   QStringLiteral("Win")};
    return names;
}

// Alt and Win are taken as Mod1 and Mod4, the usual X11 assignment. The lock modifiers are left to
// the callers, which add or strip them.
std::uint16_t x11Modifiers(std::uint32_t value) {
    std::uint16_t mods = 0;
    if (value & kShift)
        mods |= XCB_MOD_MASK_SHIFT;
    if (value & kCtrl)
        mods |= XCB_MOD_MASK_CONTROL;
    if (value & kAlt)
        mods |= XCB_MOD_MASK_1;
    if (value & kWin)
        mods |= XCB_MOD_MASK_4;
    return mods;
}

// The lock modifiers a grab is repeated with: none, Caps Lock, Num Lock and both.
constexpr std::uint16_t kLockVariants[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                           XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};

// Refuses every key: there is no system-wide grab here.
class NoHotKeyManager : public HotKeyManager {
public:
    int AddHotKey(std::uint32_t) override { return 0; }
    void RemoveHotKey(std::uint32_t) override {}
    // Naming works without grabs, so the configuration dialog can still list keys and show
    // bindings.
    QString HotKeyToText(std::uint32_t value, bool) const override { return hotKeyText(value, modifierNames()); }
    QStringList modifierNames() const override { return defaultModifierNames(); }
    bool available() const override { return false; }
};

class X11HotKeyManager : public HotKeyManager, public QAbstractNativeEventFilter {
public:
    X11HotKeyManager(xcb_connection_t* connection, xcb_window_t root)
        : connection_(connection), root_(root), symbols_(xcb_key_symbols_alloc(connection)) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    // The filter goes first, so that no event reaches an object being destroyed. xcb only queues
    // the ungrab requests; the flush sends them.
    ~X11HotKeyManager() override {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
        for (const auto& [value, keycode] : grabbed_)
            ungrab(value, keycode);
        xcb_flush(connection_);
        xcb_key_symbols_free(symbols_);
    }

    // Returns 1 when the key was taken, else 0. A value already held also gives 0, and its grab
    // stays.
    int AddHotKey(std::uint32_t value) override {
        if (grabbed_.count(value))
            return 0;
        const xcb_keycode_t keycode = keycodeOf(value);
        if (keycode == 0)
            return 0;
        std::vector<xcb_void_cookie_t> cookies;
        for (const std::uint16_t lock : kLockVariants)
            cookies.push_back(xcb_grab_key_checked(connection_, 1, root_, x11Modifiers(value) | lock, keycode,
                                                   XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        bool refused = false;
        // No break after a refusal: the remaining cookies must be checked too, so that their
        // errors are fetched and freed.
        for (const xcb_void_cookie_t cookie : cookies) {
            if (xcb_generic_error_t* error = xcb_request_check(connection_, cookie)) {
                refused = true;  // another client holds the combination
                free(error);
            }
        }
        // All or nothing: with only some of the four grabs the key would work or not depending on
        // Caps Lock and Num Lock.
        if (refused) {
            ungrab(value, keycode);
            xcb_flush(connection_);
            return 0;
        }
        grabbed_[value] = keycode;
        return 1;
    }

    void RemoveHotKey(std::uint32_t value) override {
        const auto it = grabbed_.find(value);
        if (it == grabbed_.end())
            return;
        ungrab(value, it->second);
        grabbed_.erase(it);
        xcb_flush(connection_);
    }

    QString HotKeyToText(std::uint32_t value, bool) const override { return hotKeyText(value, modifierNames()); }
    QStringList modifierNames() const override { return defaultModifierNames(); }
    bool available() const override { return true; }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit only marks an event sent by another client, so it is masked off before the
        // type is compared.
        if ((event->response_type & 0x7F) != XCB_KEY_PRESS)
            return false;
        const auto* press = static_cast<const xcb_key_press_event_t*>(message);
        // Grabbed keys are reported on the root window; ordinary key presses in the program's own
        // windows go on to Qt.
        if (press->event != root_)
            return false;
        // Undoes the lock variants of the grab: Ctrl+F5 with Num Lock on arrives as 4 | 16 = 20
        // and becomes 4, the result of x11Modifiers.
        const std::uint16_t mods = press->state & ~(XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2);
        for (const auto& [value, keycode] : grabbed_) {
            if (keycode == press->detail && x11Modifiers(value) == mods) {
                // The handler may change the bindings, so the loop must not go on over grabbed_
                // after it. Returning true keeps the event from Qt.
                if (OnHotKeyPressed)
                    OnHotKeyPressed(value);
                return true;
            }
        }
        return false;
    }

private:
    xcb_keycode_t keycodeOf(std::uint32_t value) const {
        const std::uint32_t keysym = keysymOfKeyCode(value & kKeyMask);
        if (keysym == 0)
            return 0;
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols_, keysym);
        if (!codes)
            return 0;
        // A keysym can sit on several keys; the first is taken. The array belongs to the caller
        // and must be freed.
        const xcb_keycode_t first = codes[0];
        free(codes);
        return first == XCB_NO_SYMBOL ? 0 : first;
    }

    void ungrab(std::uint32_t value, xcb_keycode_t keycode) {
        for (const std::uint16_t lock : kLockVariants)
            xcb_ungrab_key(connection_, keycode, root_, x11Modifiers(value) | lock);
    }

    xcb_connection_t* connection_;
    xcb_window_t root_;
    xcb_key_symbols_t* symbols_;
    std::map<std::uint32_t, xcb_keycode_t> grabbed_;
};

}  // namespace

// Each range is mapped by its offset: 116 gives F1 + 4 = F5, and 67, the code of 'C', gives the
// keysym of the small c. keycodeOf and hotKeyText treat 0 as failure.
std::uint32_t keysymOfKeyCode(std::uint32_t keyCode) {
    if (keyCode >= kFirstFunctionKey && keyCode <= kLastFunctionKey)
        return XKB_KEY_F1 + (keyCode - kFirstFunctionKey);
    if (keyCode >= 'A' && keyCode <= 'Z')
        return XKB_KEY_a + (keyCode - 'A');
    if (keyCode >= '0' && keyCode <= '9')
        return XKB_KEY_0 + (keyCode - '0');
    return 0;
}

// Ctrl and Shift with code 67 give "Ctrl+Shift+C": xkbcommon names the keysym "c", and only the
// first character is raised.
QString hotKeyText(std::uint32_t value, const QStringList& modifierNames) {
    const std::uint32_t keysym = keysymOfKeyCode(value & kKeyMask);
    if (keysym == 0)
        return {};
    char name[64] = {};
    if (xkb_keysym_get_name(keysym, name, sizeof name) <= 0)
        return {};
    QString text;
    // Must keep the order of modifierNames, which is read with the same index.
    const std::uint32_t order[] = {kCtrl, kShift, kAlt, kWin};
    for (int i = 0; i < 4; ++i) {
        if (value & order[i])
            text += modifierNames.value(i) + QLatin1Char('+');
    }
    // Letters are named as the keyboard labels them.
    return text + QString::fromLatin1(name).toUpper().left(1) + QString::fromLatin1(name).mid(1);
}

std::unique_ptr<HotKeyManager> createHotKeyManager() {
    // Null before the application object exists or on another platform, so this must be called
    // after QGuiApplication is created to get grabs.
    auto* app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = app ? app->connection() : nullptr;
    if (!connection)
        return std::make_unique<NoHotKeyManager>();
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
    if (!screen)
        return std::make_unique<NoHotKeyManager>();
    return std::make_unique<X11HotKeyManager>(connection, screen->root);
}

}  // namespace mainwindow::ui
