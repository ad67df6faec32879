#pragma once
// The user hears that the settings file held no text and was set aside (foundation's
// settings/damaged_settings.h): in the text log, on the error output and in a box that waits for
// nobody, so that an unattended restart goes on.

#include <QString>

namespace mainwindow::ui {

// file: the settings file; keptAs: the name its bytes are kept under.
void noticeDamagedSettings(const QString& file, const QString& keptAs);

}  // namespace mainwindow::ui
