#pragma once
// `TMultiDia`: the one diagram manager. It owns every diagram window of the open measurement, makes
// them by kind (dia_factory.h), keeps them in one ordered list with a name entry each in the diagram
// list menu, tracks the focused diagram, arranges them on the diagram area (tile, cascade, enlarge)
// and is the way the main window reaches diagrams (foundation's DiagramManager).
//
// The main window wires it explicitly: the diagram area (setDiaScroll), the toolbar and the pop-up
// menu when they exist, the diagram list menu the toolbar hands over. Diagrams leave the list when
// they are destroyed (QObject::destroyed).
//
// Files: multi_dia.cpp (list, names, menu, handles), multi_dia_arrange.cpp (area, tile, cascade,
// enlarge, focus moves), multi_dia_store.cpp, multi_dia_cycle.cpp, multi_dia_tools.cpp (buttons,
// pump window), multi_dia_events.cpp (the event log and unacknowledged-alarms windows and the event
// printouts), multi_dia_print.cpp and multi_dia_print_jobs.cpp (the printouts of diagrams and the
// set-up), multi_dia_commands.cpp (the toolbar's commands), multi_dia_popup.cpp (the pop-up menu's
// commands and the view commands), multi_dia_meridian.cpp (statistics companions, regression
// diagrams). Main thread only.

#include "diagrams/arrangement.h"
#include "diagrams/morvenau_params.h"
#include "diagrams/ui/dia_scroll.h"
#include "diagrams/ui/manager_windows.h"
#include "foundation/services.h"

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <atomic>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QAbstractButton;
class QAction;
class QWidget;
class QIODevice;

namespace events::eventlog {
class TfrmEventliste;
}
namespace events::alarms {
class TfrmEventsUnquit;
}
namespace measuring::pumps {
class PumpControl;
}
namespace reports::print {
class tMyVPE;
class PrintJob;
class TfrmAuswerteStatus;
}

namespace diagrams {
struct XAxisSet;
}

namespace diagrams::ui {

class TDiaBasis;
class TDiaWithTop;
class TDiag;

// The diagram toolbar (`TDiaSpeedBar`, dia_speed_bar.h) as the manager reaches it.
class DiagramToolbar {
public:
    virtual ~DiagramToolbar() = default;
    // Re-evaluates which commands are enabled.
    virtual void SetAllSelectable() = 0;
    // Enables or disables the buttons and menu items of a command.
    virtual void SetTagSelectable(std::int32_t tag, bool value) = 0;
    // Checks or unchecks the menu items of a command.
    virtual void SetChecked(std::int32_t tag, bool value) = 0;
    // The button of a command; nullptr when the bar has none.
    virtual QAbstractButton* getSpeed(std::int32_t tag) const = 0;
    // Shows the diagram submenu (0) or the visualisation submenu (1).
    virtual void ChangeTo(int mode) = 0;
};

class TMultiDia : public QObject, public foundation::DiagramManager {
    Q_OBJECT
public:
    // The help context that marks the manager's own menu items.
    static constexpr int kMenuHelpContext = 163;
    static constexpr std::int32_t kNameObjectOffset = 50000;

    // owner: the main window (the parent of diagrams while there is no diagram area).
    explicit TMultiDia(QWidget* owner);
    ~TMultiDia() override;

    // ---- wiring
    void setDiaScroll(TDiaScroll* area);
    TDiaScroll* diaScroll() const { return area_; }
    void setToolbar(DiagramToolbar* toolbar) { toolbar_ = toolbar; }
    DiagramToolbar* toolbar() const { return toolbar_; }
    // The menu's items carry their tag as data; a triggered item runs PopupmenuClick.
    void setPopupMenu(QMenu* menu);
    QMenu* popupMenu() const { return popup_; }
    // Whether the diagrams' pop-up menu opens on a right click (not while the focused Y/t diagram
    // zooms by itself).
    void setPopupAutoPopup(bool value);
    static constexpr char kAutoPopupProperty[] = "AutoPopup";
    // The `Diagrammlist` submenu of the toolbar.
    void setDiagramListMenu(QMenu* menu);
    void setClosing(bool value) { closing_ = value; }
    // The running program fills Diapara, IxonDeleteNotify and makePumpControl (its start-up check
    // names one left empty).
    // `Diapara`: opens the diagram settings of a diagram on a page (the settings dialog's issue).
    std::function<void(TDiaWithTop& diagram, int page)> Diapara;
    // `IxonDeleteNotify`.
    std::function<void()> IxonDeleteNotify;

    // ---- DiagramManager
    void InvalidateAfterDelete() override;
    void InvalidateLineDias() override;
    void FreeDiaByDiaHandle(std::int32_t handle) override;
    void SwapZoom(std::int32_t handle) override;
    void Invisible(std::int32_t handle) override;

    // ---- the list
    TDiaWithTop* AddDia(int creationIndex, bool visible, bool askLines);
    std::int16_t StandardInitialisierung(TDiaWithTop* diagram, bool visible, bool askLines, bool addToList);
    void FreeDia(std::int16_t index);
    void FreeDiaByPointer(TDiaBasis* diagram);
    void FreeListe();
    TDiaBasis* GetDia(std::int16_t index) const;
    std::int16_t GetDiaByPointer(const TDiaBasis* diagram) const;
    bool ExistDia(std::int16_t index) const;
    std::int16_t GetAnzahlDias() const { return static_cast<std::int16_t>(list_.size()); }
    TDiaBasis* FindCallerDia(std::int32_t handle) const;
    std::int32_t ForAll(const std::function<std::int32_t(int index, TDiaBasis& diagram)>& callback) const;
    std::int16_t GetCount(std::int32_t kindCode) const;
    // `Iterate`: every diagram in list order.
    void Iterate(const std::function<void(TDiaBasis& diagram)>& callback) const;
    // `GetHasLines`: some data line exists.
    bool GetHasLines() const;
    bool isLineDia() const;
    // The focused diagram is a Y/t diagram or derives from one.
    bool IsYTDia() const;
    // Of the focused diagram: it has lines; its lines hold data (false without focus).
    bool DiaHasLines() const;
    bool DiaContainsData() const;
    // Of the focused Y/t diagram: autozoom on; a view of the X or Y axis to go back to (false
    // without one).
    bool DiaIsInSmartZoom() const;
    bool DiaCouldRecallX() const;
    bool DiaCouldRecallY() const;
    bool isDiaVisible(std::int32_t handle) const;
    void SetNTS(bool value);
    bool NeedToSave() const;
    std::int16_t GetFocused() const { return focused_; }
    void SetFocused(std::int16_t index);
    void setLoading(bool value) { loading_ = value; }
    void SperreAlle();
    void entSperreAlle();
    void InvalidateAll();
    void AdjustToHighestDiaHandle();
    void Neu();
    void setMeasuring(bool value) { measuring_ = value; }
    // With user accounts: a change of the open state asks the main window to update (WM_USER+211).
    void HangOnUserV();
    static void UserOpenChanged();
    void setReadOut(bool value) { readOut_ = value; }

    // ---- names and the diagram list menu
    void AddDiagrammName(std::int32_t handle, const QString& name);
    void ChangeDiagrammName(std::int32_t handle, const QString& name);
    void DeleteDiagrammName(std::int32_t handle);
    void UpdateDialistMenu();
    void MenuCom(std::int32_t tag);
    const std::vector<std::pair<QString, std::int32_t>>& names() const { return names_; }

    // ---- arrangement (multi_dia_arrange.cpp)
    AreaRect GetArea() const;
    Arrangement arrangement() const { return state_; }
    void setArrangement(Arrangement state) { state_ = state; }
    void tile();
    void Cascade();
    void makeFocusLarge();
    void MakeAllnormal();
    // A diagram still keeps the place it had before one was enlarged: the arrangement is enlarged
    // for the user even when a diagram added since (a statistics diagram) reset the state.
    bool keepsPlacesBeforeEnlarging() const;
    void SetOneLarge(TDiaBasis& diagram);
    void SetBoundCalled(TDiaBasis& diagram);
    void SetOnTop(TDiaBasis& diagram);
    void NextDia();
    void externalNextDia(TDiaBasis& diagram);
    void ExternalFocusDia(std::int16_t index);
    void HeightChanged();
    void ShowAllDias();
    void HideAllDias();
    void AllVisible();

    // ---- stored form (multi_dia_store.cpp)
    // The diagram list block; clears the change flag. False when the stream refused or a line could
    // not be written.
    bool SaveToFile(QIODevice& stream);
    // Reads a diagram list block into the (empty) manager. False when the block was damaged: the
    // diagrams read before stay, the damage is reported (message and log), nothing after the block
    // may be read, and the document counts as partly read (partlyRead()).
    bool LoadFromFile(QIODevice& stream);
    bool SavePartToFile(QIODevice& stream, std::int32_t from, std::int32_t to);
    // A single-diagram data file of the diagram (the set-up restricted to its lines, its lines, the
    // entry and the tail). False when anything failed.
    bool SaveEinzelDia(QIODevice& stream, TDiaBasis* diagram);
    // Writes the own data file of every diagram that has one (through a temporary file, so a failure
    // leaves the previous file). A path that is not acceptable, or that the user did not allow when
    // the document was opened, is not written. A failure is logged once per path.
    void SaveMorvenauFiles();
    // The own data file paths of the diagrams that are not acceptable (asked about when a document is
    // opened); allowMorvenauPaths(false) stops the automatic writing of every path of the document.
    QStringList refusedMorvenauPaths() const;
    QStringList acceptedMorvenauPaths() const;
    void allowMorvenauPaths(bool allowed) { morvenauAllowed_ = allowed; }
    void LayoutfileStreamOut(QIODevice& stream) { SaveToFile(stream); }
    bool LayoutfileStreamIn(QIODevice* stream);
    bool partlyRead() const { return partlyRead_; }
    std::int16_t diagramKindToCreationIndex(std::int32_t kindCode) const;

    // ---- measuring and fan-out (multi_dia_cycle.cpp)
    void BeforeCycle();
    void AfterCycle();
    void StartMessung();
    void BeendeMessung();
    void StartSpLesen();
    void BeendeSpLesen();
    bool canStartMessung(bool ask);
    bool measuring() const { return measuring_; }
    // Cycle thread: posts one call of the all-added work to the main thread (however many cycles
    // pass before it runs).
    void AllAdded();
    // Main thread: the all-added work of every diagram.
    void runAllAdded();
    std::function<void(TDiaBasis& diagram)> OnAllAddedRun;  // tests: sees each diagram's turn
    void ShowNewLines();
    void ApplyVGHeader(TDiaBasis& diagram);
    void deleteAllDaten();
    void showDiaWithGXXMXX(const QString& channelText, std::int32_t from, std::int32_t to);
    // A visible single-channel diagram (creation index 9); none until that kind exists.
    TDiaWithTop* AddDunmoreDia();
    bool AllDiagrams = true;

    // ---- the diagram dialogs' calls (multi_dia_dialogs.cpp)
    // The focused diagram when it is a Y/t diagram (or one derived from it), else none.
    TDiag* retYTDia() const;
    // The own cycle records of every Y/t diagram, in the list's order.
    std::vector<MorvenauParam> Enumerate() const;
    // The diagram with the record's handle takes it; the document needs saving.
    void MorvenauWeiseZu(const MorvenauParam& param);

    // ---- the event windows (multi_dia_events.cpp)
    // The event log window: shown once; when open, brought up through the window list.
    void ZeigeEvents();
    // The unacknowledged-alarms window, the same way.
    void ZeigeUnquitEvents();
    events::eventlog::TfrmEventliste* eventList() const;
    events::alarms::TfrmEventsUnquit* unquitEvents() const;
    // The event lists printed through the open event log window, or through a hidden one made for
    // the printout and freed after it; both wait while the store loads a filtered view.
    void PrintEvents(bool preview);
    void PrintTimedEvents(std::int32_t from, std::int32_t to);
    // The selected entry of the open event log window; nothing without one.
    void AktivenEventEintragDrucken();
    // ---- buttons and tool windows (multi_dia_tools.cpp)
    // The main window's menu refresh: the toolbar is re-evaluated and every diagram updates its own
    // buttons (a paused Y/t diagram resumes once its pause is over).
    void UpdateVisibles(bool running);
    // The system was opened or closed: every diagram's header buttons and own buttons follow.
    void UpdateAllDias();
    // The pump control the pump window and the start query work through; the program's tables and
    // protocol engine when empty.
    std::function<std::unique_ptr<measuring::pumps::PumpControl>()> makePumpControl;
    // The pump control window, one at a time; when it is open it comes to the front.
    void PumpenSteuerung();
    QWidget* pumpWindow() const { return pumpWindow_; }
    // Button 20 released and 21 pressed.
    void StopDown();
    // A read-out runs (busy): start and stop disabled; afterwards enabled as the rules allow.
    void BrannorUpdateVisibles(bool busy);
    void ChangeTo(int mode);

    // ---- toolbar commands (multi_dia_commands.cpp)
    // The main window's share, asked first: it sets handled for the commands it carried out.
    std::function<void(TMultiDia& sender, std::int32_t tag, bool& handled)> CallSpeedBarFunction;
    std::function<void()> OnMessungStarten;
    std::function<void()> OnMessungStoppen;
    ManagerWindows windows;
    // `CallFromSpeedBar`: the toolbar's OnCommand (sender: the clicked button or menu item, when
    // known). The toolbar is re-evaluated after every command.
    void CallFromSpeedBar(std::int32_t tag, QObject* sender = nullptr);
    // `ApplyDiaSpeedBar`: the all-diagrams button and the day-change item show the manager's flags
    // (read from the settings); a click on the button toggles the flag.
    void ApplyDiaSpeedBar();
    void MultiCMDClick();
    bool dayChange() const { return dayChange_; }
    void setTagesWechsel(bool value);
    void FindAndDiaPara(std::int16_t index, int page);
    void FindDiaToCopyToClip(std::int16_t index);
    void FensterSteuerung();
    void passwortEingabe();
    void verriegeln();
    void Zeitvorgaben();
    void ConfigureAlertDelay();
    void ZeigeSPUnquitEvents();

    // ---- pop-up and view commands (multi_dia_popup.cpp)
    std::function<void(TMultiDia& sender, std::int32_t tag, TDiaBasis* diagram, bool& handled)>
        CallPopUpFunction;
    // `SchaltePopupeintraege` (the pop-up's OnPopup): the diagram is focused and prepares the menu.
    void SchaltePopupeintraege(TDiaBasis& diagram);
    // `PopupmenuClick`: a command of the pop-up for the diagram it was opened on (nothing when that
    // diagram is gone).
    void PopupmenuClick(std::int32_t tag);
    // `Ausfuehren`: 0 grid, 1 AutoX, 2 AutoY, 3 overview, 4 legend, on every diagram with the
    // all-diagrams flag, else on the focused one.
    void Ausfuehren(std::uint8_t command);
    void SwitchSmartZoom();
    void DiaXAchseChanged(TDiag& sender, const XAxisSet& settings);
    // `Diapara`'s command: the settings dialog on a page while the system is open; the diagram's
    // name entry follows its header afterwards.
    void runDiapara(TDiaWithTop& diagram, int page);
    void LegendeConfig(TDiaBasis& diagram);
    void MarkerAn(TDiaBasis* diagram);
    void MarkerAn2(TDiaBasis* diagram);
    void LastYView(TDiaBasis* diagram);
    void LastXView(TDiaBasis* diagram);
    QWidget* valueListWindow() const { return valueList_; }
    void MessListEnde();
    void SetLockValueList(bool lock);
    void MessdatenlistenZeitenanpassen();

    // ---- statistics companions and regression diagrams (multi_dia_meridian.cpp)
    // `CmdForMeridianDia`: every diagram's OnDiaCommand.
    bool CmdForMeridianDia(TDiaWithTop& caller, int command, std::int32_t p4, std::int32_t p5, bool p6);
    void RegresssionsDiaInit(TDiag* source);
    // At the start of a measurement: every pump's state into its device image, without a window.
    void QueryPumpenStatiBeimStartDerMessung();

    // ---- printing (multi_dia_print.cpp, multi_dia_print_jobs.cpp)
    // Where a finished printout goes: empty means the print layer's printer, or its preview waited
    // for until the user closes it. Tests keep the document (a PDF) instead.
    using PrintOutput = std::function<void(reports::print::tMyVPE& document, bool preview)>;
    PrintOutput printOutput;
    // The focused Y/t diagram on paper; nothing while a print document exists. From a menu item the
    // printer set-up comes first and the printout only follows its OK.
    void PrintFokussiert(QObject* sender, bool preview);
    // The Multi-Plot of the focused diagram (or of every one): the dialog, then its pages.
    void DoAutoAuswertung();
    // Every Y/t diagram on one page each, printed, then the event lists.
    void DoFileChangePrint();
    // One single-channel diagram per active line, [DNMFCP], then the event lists.
    void DNMDoFileChangePrint(std::int32_t from, std::int32_t to);
    void PrintDunmore(TDiaWithTop* diagram);
    // One event entry through a temporary event log window; nothing for -1.
    void PrintDunmoreEvent(std::int32_t handle);
    // Frees every diagram, from the last down.
    void DunmoreFree();
    // An event printout job: every diagram freed, a single-channel diagram of the line (when it
    // exists) over from..to enlarged and scaled, printed, then the event entry.
    void PrintLineAndEvent(std::int32_t lineHandle, std::int32_t from, std::int32_t to, std::int32_t eventHandle);
    // The set-up and the diagram list on paper; nothing while a print document exists.
    void PrintMessAufbau(bool preview);
    std::int16_t PrintDiagramme(std::int16_t x, std::int16_t y);
    // The value list window the main window opened for the manager, told when a preview closes, and
    // freed by DeleteMessListeUndEventListe.
    void setValueListWindow(QWidget* window, std::function<void()> previewClosed);
    void DeleteMessListeUndEventListe();
    void VPEngine1DestroyWindow(QObject* sender);
    void UserCanceledAuswertung(QObject* sender);
    bool printCancelled() const { return cancelled_; }
    bool previewClosed() const { return previewClosed_; }
    // The status window of the running printout (null when none).
    reports::print::TfrmAuswerteStatus* evaluationStatus() const;

private:
    void toolbarSelectable();
    void scrollHome();
    void scrollIntoView(TDiaBasis& diagram);
    void diagramDestroyed(QObject* object);
    void wireCommandEvents(TDiaWithTop& diagram);
    void popupTriggered(QAction* action);
    void openValueList(TDiaBasis& diagram);
    void copyMeridianHeader(TDiaWithTop& caller, TDiaWithTop& companion);
    // A companion still titled as the manager titled it takes the title in the new language.
    void followLanguage(TDiaWithTop& companion);
    static void showSingleWindow(QPointer<QWidget>& window, const std::function<QWidget*(QWidget*)>& make,
                                 QWidget* owner);
    QWidget* diagramParent() const;

    QWidget* owner_;
    // The area may go first when the main window ends (its children go in their order).
    QPointer<TDiaScroll> area_;
    DiagramToolbar* toolbar_ = nullptr;
    QPointer<QMenu> popup_;
    QPointer<QMenu> listMenu_;
    std::vector<TDiaBasis*> list_;
    std::vector<std::pair<QString, std::int32_t>> names_;
    std::int16_t focused_ = -1;
    Arrangement state_ = Arrangement::None;
    bool changed_ = false;
    bool closing_ = false;
    bool freeingAll_ = false;
    bool loading_ = false;
    bool arranging_ = false;
    bool measuring_ = false;
    bool readOut_ = false;
    std::int32_t userKey_ = -1;
    bool partlyRead_ = false;
    bool morvenauAllowed_ = true;
    std::atomic<bool> allAddedPending_{false};
    QStringList morvenauFailuresLogged_;
    TDiaWithTop* filling_ = nullptr;
    QPointer<events::eventlog::TfrmEventliste> eventList_;
    QPointer<events::alarms::TfrmEventsUnquit> unquit_;
    QPointer<QWidget> pumpWindow_;
    bool dayChange_ = false;
    QPointer<TDiaBasis> popupTarget_;
    QPointer<QWidget> windowList_;
    QPointer<QWidget> password_;
    QPointer<QWidget> readOutEvents_;
    // printing
    enum class PageStep { FileChange, Customer, Dunmore, MultiPlot };
    bool runPrintJob(bool preview, const std::function<void()>& pages);
    void deliverPrintout(reports::print::PrintJob& job, bool preview);
    void printDiagramPages(TDiaBasis* diagram, PageStep step);
    void printMultiPlotPages(TDiag& diagram);
    void printPage(TDiaBasis& diagram);
    void setStatusLine(int line, const QString& text);
    bool cancelled_ = false;
    bool previewClosed_ = true;
    std::int32_t pageCounter_ = 1;
    QPointer<reports::print::TfrmAuswerteStatus> status_;
    QPointer<QWidget> valueList_;
    std::function<void()> valueListPreviewClosed_;
};

}  // namespace diagrams::ui
