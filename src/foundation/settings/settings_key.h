#pragma once
// A key of the program settings file, named for code that handles keys as a whole (a dialog's Cancel
// that writes back what it found); each library's settings file names its own keys.

#include <QString>

namespace foundation::settings {

// One key, or with an empty key every key of the section.
struct SettingsKey {
    QString section;
    QString key;
};

}  // namespace foundation::settings
