#pragma once
// What the main window's logic (TMainCore) asks of the window that shows it. Every operation has an
// empty default, so the same start and shutdown runs without widgets (a job of the tests).

#include "mainwindow/program/menu_rules.h"

#include <QString>

#include <cstdint>

class QWidget;

namespace mainwindow {

class MainWindowHost {
public:
    virtual ~MainWindowHost() = default;

    // Start-up.
    virtual void setDiagramAreaColour(std::uint32_t /*colorref*/) {}
    virtual void installApplicationHandlers() {}  // activation, hint pauses and hint texts
    virtual void registerWindowListHandler() {}
    virtual void acceptDrops() {}
    virtual void installHelpHandler() {}
    virtual void setBackgroundVisible(bool /*visible*/) {}
    virtual void setHintsShown(bool /*on*/) {}
    virtual void minimise() {}
    // FormShow of an ordinary instance: the picture-screen panel takes its stored width.
    virtual void layoutForShow(std::int16_t /*splitPos*/) {}
    virtual void layoutForResize() {}
    // The width of the picture-screen panel, written at the end; the stored one without widgets.
    virtual std::int16_t pictureScreenPanelWidth(std::int16_t stored) const { return stored; }
    virtual void removeWindowListHandler() {}

    // Refresh.
    virtual void applyMenuState(const MenuState& /*state*/, bool /*followSizeRule*/) {}
    virtual void setCaption(const QString& /*caption*/) {}
    virtual void setUserPanel(const QString& /*text*/) {}
    virtual void setEventBlink(bool /*on*/) {}

    // Progress bar of the status panel.
    virtual void installProgressBar(const QString& /*caption*/) {}
    virtual void showProgress(int /*percent*/) {}
    virtual void deinstallProgressBar() {}

    // Messages.
    virtual void warning(const QString& /*text*/, bool /*beep*/) {}
    // A warning with Yes and No; true for Yes (no window: No).
    virtual bool warningYesNo(const QString& /*text*/) { return false; }
    // A warning box that waits for nobody: an unattended program goes on behind it.
    virtual void notice(const QString& /*text*/) {}
    virtual void releaseSplash() {}
    virtual void raiseWindow() {}
    // A job instance is done: the window closes and the program ends with this exit code.
    virtual void closeForJob(int /*exitCode*/) {}
    // The window itself (parent of the plug-ins' windows); none without widgets.
    virtual QWidget* mainWidget() { return nullptr; }
};

}  // namespace mainwindow
