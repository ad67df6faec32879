#pragma once
// TfrmMain: the main window of VRG7, maximised: the catalogue caption, the menu, the picture-screen
// panel with its splitter beside the diagram area, and the status panel with its progress meter.
// Its life, its messages and its rules are TMainCore's; this class shows them.

#include "mainwindow/program/main_core.h"
#include "mainwindow/program/main_window_host.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QAction;
class QColor;
class QLabel;
class QMenu;
class QProgressBar;
class QScrollArea;
class QSplitter;
class QStackedWidget;

namespace diagrams::ui {
class TDiaBasis;
class TDiaScroll;
class TDiaSpeedBar;
class TMultiDia;
}  // namespace diagrams::ui

namespace mainwindow::ui {

class OwnListWindows;
class TDiaTabBar;
class TViewsPanel;

class TfrmMain : public QMainWindow, public MainWindowHost {
    Q_OBJECT
public:
    // parameters: the command line without the program name. Runs the window's creation.
    explicit TfrmMain(const QStringList& parameters = {}, QWidget* parent = nullptr);
    ~TfrmMain() override;

    TMainCore& core() { return *core_; }
    // Called when the splash window is to go (3 s after the start).
    void setSplashRelease(std::function<void()> release) { releaseSplash_ = std::move(release); }

    // An entry of the menu, the window's own or one of the diagram toolbar's.
    QAction* menuAction(const QString& name) const;
    QWidget* pictureScreenPanel() const { return PictureScreenPanel; }
    QSplitter* splitter() const { return Splitter2; }
    diagrams::ui::TDiaScroll* diagramArea() const { return DiaScroll1; }
    // The one diagram manager, foundation::services().diagrams while the window exists.
    diagrams::ui::TMultiDia* multiDia() const { return MultiDia; }
    // The diagram toolbar above the diagram area; its menus stand in the window's menu bar.
    diagrams::ui::TDiaSpeedBar* speedBar() const { return DiaSpeedBar1; }
    QLabel* userPanelLabel() const { return UserPanel; }
    QProgressBar* meter() const { return Meter; }
    // The window's own value list and limit list of all lines: locked while the cycle changes lines
    // (WM_USER+149/+150), rebuilt when the times changed (WM_USER+255).
    OwnListWindows& ownLists() { return *ownLists_; }
    QLabel* meterCaption() const { return MeterCaption; }

    // The views panel (`Panel2`) on the diagram page, its splitter, the notebook and its tab bar.
    TViewsPanel& viewsPanel() const { return *Panel2; }
    QSplitter* viewsSplitter() const { return Splitter1; }
    QStackedWidget* notebook() const { return mDiaNote; }
    TDiaTabBar* tabs() const { return mDiaTabs; }
    // `mDiaTabsClick`: the page of the tab and the toolbar's button set.
    void mDiaTabsClick(int index);
    // `MultiDia1CallSpeedBarFunction`: the toolbar commands the window carries out (handled) before
    // the diagram manager's own; the table of them is views/speed_bar_commands.cpp's.
    void speedBarCommand(std::int32_t tag, bool& handled);
    // `AddBasicView`: display items of a kind (0 display, 1 text, 2 wind rose, 3 bar) on the shown
    // picture screen, when some line exists.
    void AddBasicView(std::uint8_t viewKind);
    // The display items' menu (`svPopup`) and the pop-up displays' menu (`TempPopupMenu`).
    QMenu* itemPopup() const { return svPopup; }
    QMenu* tempItemPopup() const { return TempPopupMenu; }
    // `svPopupPopup`: the clicked item; its entries enabled by the rules.
    void svPopupPopup(diagrams::ui::TDiaBasis& item, QMenu& menu);
    // The layout commands of the views panel and the files (views/layout_commands.cpp).
    void LayoutOeffnenClick();
    void LayoutSpeichernunter();
    void OeffnelayoutFile(const QString& fileName);
    void SaveLayoutFile(const QString& fileName);
    // The layout dialogs (folder, help context); Qt's file dialog of the layout type when empty.
    std::function<QString(const QString& folder, int helpContext)> chooseLayoutToOpen;
    std::function<QString(const QString& folder, int helpContext)> chooseLayoutToSave;

    // Shows the window maximised over the screen's available area, also where no window manager
    // maximises it.
    void showMaximisedOnScreen();
    // Runs a menu command as the menu would (then asks for a menu refresh).
    void runCommand(const QString& name);
    // `HotKeyPressed`: the window to the front, then the hot-key procedure of id.
    void HotKeyPressed(std::int32_t id);
    // After a change of the interface language: the help folder, the diagram list menu, the backup
    // module's language, the hot-key procedures' texts; a menu refresh.
    void LanguageWizard1AfterChange(int language);

    // MainWindowHost
    void setDiagramAreaColour(std::uint32_t colorref) override;
    void installApplicationHandlers() override;
    void registerWindowListHandler() override;
    void removeWindowListHandler() override;
    void acceptDrops() override;
    void installHelpHandler() override;
    void setBackgroundVisible(bool visible) override;
    void setHintsShown(bool on) override;
    void minimise() override;
    void layoutForShow(std::int16_t splitPos) override;
    void layoutForResize() override;
    std::int16_t pictureScreenPanelWidth(std::int16_t stored) const override;
    void applyMenuState(const MenuState& state, bool followSizeRule) override;
    void setCaption(const QString& caption) override;
    void setUserPanel(const QString& text) override;
    void setEventBlink(bool on) override;
    // `SetPanelColor`: the status bar's colour, repainted at once.
    void SetPanelColor(const QColor& colour);
    void installProgressBar(const QString& caption) override;
    void showProgress(int percent) override;
    void deinstallProgressBar() override;
    void warning(const QString& text, bool beep) override;
    bool warningYesNo(const QString& text) override;
    void notice(const QString& text) override;
    void releaseSplash() override;
    void raiseWindow() override;
    void closeForJob(int exitCode) override;
    // The exit code of closeForJob once the window has closed for it: an end that came before the
    // program's event loop ran (the loop would not hear of it).
    std::optional<int> endedWith() const { return endedWith_; }
    QWidget* mainWidget() override { return this; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildCentralArea();
    void wireDiagramManager();
    void wireOwnLists();
    void buildStatusPanel();
    void buildMenu();
    QMenu* addMenu(QMenu* parent, const char* name, const char* caption);
    QAction* addEntry(QMenu* menu, const char* name, const char* caption);
    void installOwnCommands();
    void wireSpeedBar();
    void installSpeedBarCommands();
    void buildViews(QWidget* diagramPage);
    void buildPictureScreenPage(QWidget* page);
    void buildItemPopups();
    void itemCommand(int tag);
    void registerHotKeyProcs();
    bool hasCommand(const QString& name) const;
    bool commandOffered(const QString& name) const;
    void menuShown(bool open);
    bool eventFilter(QObject* watched, QEvent* event) override;

    std::unique_ptr<TMainCore> core_;
    // Before the lists go with the window's children, they stop reporting to it.
    std::unique_ptr<OwnListWindows> ownLists_;
    std::map<QString, QAction*> actions_;
    std::map<QString, std::function<void()>> ownCommands_;
    // Own commands that can run only while another part is in the program.
    std::map<QString, std::function<bool()>> ownCommandAvailable_;
    std::map<std::int32_t, std::function<void()>> speedBarCommands_;
    QPointer<diagrams::ui::TDiaBasis> popupItem_;
    std::function<void()> releaseSplash_;
    bool shown_ = false;
    std::optional<int> endedWith_;
    bool meterShown_ = false;
    int openMenus_ = 0;

    QSplitter* Splitter2;
    QWidget* PictureScreenPanel;
    QLabel* Panel3;
    QScrollArea* PictureScreenBox;
    TDiaTabBar* mDiaTabs;
    QStackedWidget* mDiaNote;
    QSplitter* Splitter1;
    TViewsPanel* Panel2;
    QMenu* svPopup;
    QMenu* TempPopupMenu;
    diagrams::ui::TDiaScroll* DiaScroll1;
    diagrams::ui::TMultiDia* MultiDia;
    diagrams::ui::TDiaSpeedBar* DiaSpeedBar1;
    QLabel* Hinweis;
    QLabel* Zeit;
    QLabel* AktZeit;
    QLabel* UserPanel;
    QLabel* ZAStatusPanel;
    QLabel* MeterCaption;
    QProgressBar* Meter;
};

}  // namespace mainwindow::ui
