#pragma once
// Texts and figures of the main window that follow from the program's state: the caption, the user
// panel, the progress meter and the notice that the settings file cannot be written.

#include <QString>

#include <cstdint>
#include <optional>

namespace mainwindow {

// `MainFormSetCaption`: the catalogue caption, then " - ", the document's file name and "*" while it
// needs saving. An unnamed document that needs saving is called "StResKeinName".
QString mainCaption(const QString& currentDocument, bool needToSave);

// A document has no name when its name is empty or is the text "StResKeinName".
bool documentHasName(const QString& name);

// The notice that the settings file cannot be written: it is read-only or may not be written, or (a
// full or failing disk) why it could not be written, with what to do about it. reason: the system's
// words, empty when the start found the file read-only.
QString refusedSettingsText(const QString& file, const QString& reason);

// The user panel: the user's name followed by ", 1" (administrator), ", 2" (main user) or ", 3"
// (user); no suffix without user accounts (role < 0).
QString userPanelText(const QString& user, int role);

// Percentage of a progress position: capped at the maximum, rounded to the nearest whole number.
int progressPercent(std::int32_t position, std::int32_t maximum);

// The progress bar of the status panel as a state: installed once at a time; it repaints only when
// the percentage changes.
class ProgressMeter {
public:
    // False, and nothing changes, while a bar is shown.
    bool install(std::int32_t maximum);
    // The new percentage when it changed; nothing while no bar is shown or when it stays the same.
    std::optional<int> progress(std::int32_t position);
    void deinstall() { shown_ = false; }
    bool shown() const { return shown_; }
    int percent() const { return percent_; }

private:
    bool shown_ = false;
    std::int32_t maximum_ = 0;
    int percent_ = 0;
};

}  // namespace mainwindow
