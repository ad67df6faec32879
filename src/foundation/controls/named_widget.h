#pragma once

#include <QString>

namespace foundation::controls {

// Gives a child its object name where it is made, so forms read as one expression per control and
// tests find every control by the name the form file uses.
template <typename T>
T* named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

}  // namespace foundation::controls
