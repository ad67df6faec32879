#pragma once
// The system-wide key grab of the hot keys on X11: a passive grab on the root window through xcb,
// made also with Caps Lock and Num Lock on so that their state does not matter. The values keep
// the Windows key codes of "HotKeys.hks" (F1 to F12 are 112 to 123), mapped to keysyms here; key
// names come from xkbcommon.
//
// Without an X11 connection (offscreen, Wayland) every registration is refused.

#include "mainwindow/hot_keys/hot_key_registry.h"

#include <memory>

namespace mainwindow::ui {

// The platform's hot-key manager: the X11 grab when the program runs on X11, else one that refuses.
std::unique_ptr<HotKeyManager> createHotKeyManager();

// The keysym of a Windows key code (function keys, letters, digits); 0 for others.
std::uint32_t keysymOfKeyCode(std::uint32_t keyCode);
// "Ctrl+Shift+Alt+Win+" for the set modifiers, then the key's name; empty without a name.
QString hotKeyText(std::uint32_t value, const QStringList& modifierNames);

}  // namespace mainwindow::ui
