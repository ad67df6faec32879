/*
 * Supplies the diagram manager with its pop-up menu and with functions that open windows of other
 * subsystems, so that the manager needs to know none of them. The menu is built from a constant
 * table whose tags serve as command numbers. The value list is the delicate part: an adapter
 * stands between list and diagram, and either of the two may be destroyed first. The functions
 * stored in the manager keep the plain window pointer, so the window has to outlive their use.
 */
#include "mainwindow/ui/diagram_commands_wiring.h"

#include "diagrams/kinds.h"
#include "diagrams/toolbar_rules.h"
#include "diagrams/ui/dialogs/legend_choice_dialog.h"
#include "diagrams/ui/dialogs/line_paras_dialog.h"
#include "diagrams/ui/multi_dia.h"
#include "diagrams/ui/regression_dialogs.h"
#include "diagrams/ui/yt_diag.h"
#include "events/alarms/ui/delay_set.h"
#include "events/alarms/ui/events_unquit.h"
#include "events/users/ui/hr_passwort.h"
#include "events/users/user_verwaltung.h"
#include "foundation/app/lock_rule.h"
#include "foundation/app/ui/window_list_form.h"
#include "foundation/dialogs/options_form.h"
#include "logger/setup/darudezo.h"
#include "mainwindow/program/main_settings.h"
#include "measuring/list/comfort_lines.h"
#include "measuring/ui/editors/pd_wert_vars.h"
#include "mainwindow/ui/diagram_wiring.h"
#include "mainwindow/ui/valuelist/main_list.h"
#include "mainwindow/valuelist/list_diagram.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

#include <array>
#include <memory>

namespace mainwindow::ui {

namespace {

// One row of the menu table. The tag is set for separators too, so they can be found by number
// like the commands.
struct PopupItem {
    const char* name;  // null: a separator
    const char* caption;
    int tag;
};

// Names, captions and tags as the window's translation knows them; separators 153, 154, 25 and 169.
constexpr std::array<PopupItem, 23> kPopupItems = {{
    {"MultiDiaDiagrammparameter", "Diagrammparameter...", 43},
    {"MultiDiaLinienzuordnung", "Messkanalzuordnung...", 48},
    {"MultiDiaAchsenzuordnung", "Achsenzuordnung...", 49},
    {"MultiDiaMesswertliste", "Messdatenliste...", 50},
    {"Einzeldiaspeichern", "Diagramm speichern unter...", 56},
    {"MultiDiaCopyToClipBoard", "Kopieren in Zwischenablage...", 59},
    {nullptr, nullptr, 153},
    {"MultiDiaGitter", "Gitter", 44},
    {"MultiDiaAutoSkalierungXAchse", "Autoskalierung X-Achse", 45},
    {"MultiDiaAutoSkalierungYAchse", "Autoskalierung Y-Achse", 46},
    {"MultiDiaOverViewAn", "Übersichtsdia An/Aus", 53},
    {"MultiDiaLegendeAn", "Legende An/Aus", 54},
    {"MultiDiaMarkerAn", "Datencursor An/Aus", 151},
    {"MultiDiaMarkerAn2", "Zwei Datencursor An/Aus", 162},
    {"MultiDiaLegendeConfig", "Legende konfigurieren", 150},
    {nullptr, nullptr, 154},
    {"MultiDiaLetzterYAusschnitt", "Letzte Ansicht Y-Achse", 47},
    {"MultiDiaLetzterXAusschnitt", "Letzte Ansicht X-Achse", 152},
    {"MultiDiaMeridiaAn", "Statistik-Diagramm", 55},
    {nullptr, nullptr, 25},
    {"MultiDiaRegressionsDia", "Regressionsdiagramm", 24},
    {nullptr, nullptr, 169},
    {"MultiDiaGelmoraAuswert", "Temperaturauswertung", 168},
}};

// The value list's view of the diagram it follows; the list lets go of it before the diagram goes.
class DiagramForList final : public QObject, public valuelist::ListDiagram {
public:
    // The adapter is a child of the diagram and is deleted with it. QObject emits destroyed before
    // it deletes its children, so at that moment the adapter still exists while the diagram's
    // derived parts are already gone. From then on the null pointer keeps the methods below from
    // touching it.
    explicit DiagramForList(diagrams::ui::TDiaBasis& diagram) : QObject(&diagram), diagram_(&diagram) {
        // Connected before the list's own handler: the view knows first that the diagram is going.
        connect(&diagram, &QObject::destroyed, this, [this] { diagram_ = nullptr; });
    }
    bool isYt() const override { return timeDiagram() != nullptr; }
    // Leaves from and to as they were when no time diagram is bound, so the caller must have set
    // them beforehand.
    void timeWindow(std::int32_t& from, std::int32_t& to) const override {
        if (const diagrams::ui::TDiag* yt = timeDiagram())
            yt->getAbzissen(from, to);
    }
    bool zeroBased() const override {
        const diagrams::ui::TDiag* yt = timeDiagram();
        return yt && yt->getZeroBased();
    }
    bool paused() const override { return false; }
    QString headerText() const override { return diagram_ ? diagram_->GetHbText() : QString(); }
    std::vector<measuring::line::TDLine*> lines() const override {
        return diagram_ ? diagram_->GettDLineList() : std::vector<measuring::line::TDLine*>{};
    }
    void setZeroBasedChanged(std::function<void()> handler) override {
        if (!diagram_)
            return;
        // An empty handler is stored as an empty event, not wrapped in a lambda. A wrapper would
        // look set to the diagram and throw std::bad_function_call when it ran.
        diagram_->OnZeroBasedChanged = handler ? [handler](diagrams::ui::TDiaBasis&, bool) { handler(); }
                                               : diagrams::ui::TDiaBasis::ZeroBasedChangedEvent{};
    }
    // Takes the diagram's single slot for a new time window, replacing what was there. The new
    // limits are not passed on; the list can fetch them through timeWindow(). An empty handler
    // clears the slot, as above.
    void setNewTimeWindow(std::function<void()> handler) override {
        if (!diagram_)
            return;
        diagram_->OnNewAbzissen = handler ? [handler](diagrams::ui::TDiaBasis&, std::int32_t, std::int32_t) {
            handler();
        }
                                          : diagrams::ui::TDiaBasis::NewAbzissenEvent{};
    }
    void repaint() override {
        if (diagram_)
            diagram_->update();
    }

private:
    const diagrams::ui::TDiag* timeDiagram() const {
        // The cast alone is not enough: a TDiag whose Kennung() is kXy has no time axis to follow
        // and counts as none. With diagram_ null the cast gives null as well, so callers need one
        // check for all these cases.
        const auto* yt = dynamic_cast<const diagrams::ui::TDiag*>(diagram_);
        return yt && yt->Kennung() != diagrams::kind::kXy ? yt : nullptr;
    }
    diagrams::ui::TDiaBasis* diagram_;
};

// Ties a new list to the diagram so that either may go first. If the diagram goes, its destroyed
// signal makes the list let go and the adapter dies as its child. If the list closes, it lets go
// and then the adapter is deleted while the diagram stays.
QWidget* openValueList(QWidget* owner, diagrams::ui::TDiaBasis& diagram, bool canAcceptTimeSet) {
    auto* list = new TfrmMainList(owner);
    list->setCanAcceptTimeSet(canAcceptTimeSet);
    // Created before the connection below, and Qt calls slots in the order they were connected.
    // When the list lets go of a dying diagram, the adapter therefore already holds null, and its
    // calls do nothing.
    auto* adapter = new DiagramForList(diagram);
    list->setDia(adapter);
    // The diagram may go first: the list lets go of it while the view (its child) still exists.
    QObject::connect(&diagram, &QObject::destroyed, list, [list] { list->setDia(nullptr); });
    // The adapter may already have died with the diagram when the list closes. The guarded pointer
    // is then null and the delete has no effect, where a plain pointer would be deleted twice.
    const QPointer<DiagramForList> guard(adapter);
    list->OnListClosed = [guard](TfrmMainList* closed) {
        // The list has to drop the adapter before the next line deletes it, or it would keep a
        // dangling pointer.
        closed->setDia(nullptr);
        delete guard.data();
    };
    list->show();
    return list;
}

// For windows that nobody owns beyond their parent: closing one deletes it. The returned pointer
// is valid just until then, so a caller that keeps it has to guard it.
template <typename Window>
QWidget* showDeletingOnClose(Window* window) {
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return window;
}

}  // namespace

// The actions are children of the window, not of the menu, so they can be found by object name
// among the window's children and outlive the menu if it is deleted alone.
QMenu* makeDiagramPopup(QWidget* window) {
    auto* menu = new QMenu(window);
    menu->setObjectName(QStringLiteral("DiaPopupMenu"));
    for (const PopupItem& item : kPopupItems) {
        QAction* action = nullptr;
        if (item.name) {
            // The captions hold umlauts and are read as UTF-8. The object names are plain ASCII,
            // for which Latin-1 gives the same text.
            action = new QAction(QString::fromUtf8(item.caption), window);
            action->setObjectName(QString::fromLatin1(item.name));
        } else {
            action = new QAction(window);
            action->setSeparator(true);
        }
        // The number is stored twice, as the action's data and as the property "Tag", so it can be
        // read either way. Both must stay equal.
        action->setData(item.tag);
        action->setProperty("Tag", item.tag);
        // The entries the tool bar shares follow its rules, the lock's exceptions too.
        if (diagrams::toolbar::usableWhileLocked(item.tag))
            foundation::app::markUsableWhileLocked(*action);
        menu->addAction(action);
    }
    return menu;
}

void wireDiagramCommands(diagrams::ui::TMultiDia& multi, QWidget* window) {
    multi.setPopupMenu(makeDiagramPopup(window));
    // Asks the window's own commands first and reports the result in handled. Tag 56 saves the
    // diagram and sets it to true; tag 43, for example, is not the window's and sets it to false.
    multi.CallPopUpFunction = [window](diagrams::ui::TMultiDia& sender, std::int32_t tag,
                                       diagrams::ui::TDiaBasis* diagram, bool& handled) {
        handled = diagramPopUpCommand(sender, tag, diagram, window);
    };
    diagrams::ui::ManagerWindows& w = multi.windows;
    w.windowList = [](QWidget* owner) { return foundation::app::ui::ShowFensterliste(owner); };
    w.password = [](QWidget* owner) { return showDeletingOnClose(new events::users::TfrmHRPasswort(nullptr, owner)); };
    w.readOutEvents = [](QWidget* owner) { return showDeletingOnClose(new events::alarms::TfrmSPEventsUnquit(owner)); };
    // The installation switch is read when the dialog opens, not at wiring time.
    w.options = [window] {
        foundation::dialogs::ShowOptionsDialog(window, readInstallationOptions().isWendrikXML);
    };
    w.alertDelay = [window] {
        events::alarms::TfrmDelaySet dialog(window);
        dialog.exec();
    };
    // Does nothing when there is no user administration.
    w.closeSystem = [] {
        if (events::users::tUserVerwaltung* accounts = events::users::tUserVerwaltung::instance())
            accounts->CloseSystem();
    };
    w.comfortValues = [window] {
        logger::setup::DArudezo& setup = logger::setup::MeasurementSetup();
        // Runs before the dialog opens, so the set-up's lines are also created when the user then
        // cancels.
        setup.createLines();
        measuring::editors::TfrmPdWertVars dialog(window);
        if (dialog.exec() != QDialog::Accepted)
            return;
        // Filled from the dialog after OK, while the dialog object still exists on the stack.
        measuring::line::TPdParams params;
        dialog.getVars(params);
        measuring::list::addComfortLinesToProgram(params);
    };
    // Toolbar command 41: the line parameters of all lines of the measurement.
    w.lineParameters = [window] { diagrams::ui::openLineParameters(nullptr, window); };
    // A diagram that is not a TDiag has no legend choice here, and the command passes without
    // effect.
    w.legendConfig = [window](diagrams::ui::TDiaBasis& diagram) {
        if (auto* yt = dynamic_cast<diagrams::ui::TDiag*>(&diagram))
            diagrams::ui::openLegendChoice(yt, window);
    };
    w.chooseRegressionLine = &diagrams::ui::chooseRegressionLine;
    // The function using this is stored inside the manager itself. The guarded pointer keeps it
    // from calling a manager that has been destroyed in the meantime.
    const QPointer<diagrams::ui::TMultiDia> manager(&multi);
    w.valueList = [manager](QWidget* owner, diagrams::ui::TDiaBasis& diagram, bool canAcceptTimeSet) {
        // openValueList() returns the TfrmMainList it created as a QWidget, so the static cast
        // back is exact.
        auto* list = static_cast<TfrmMainList*>(openValueList(owner, diagram, canAcceptTimeSet));
        // A preview of the manager that closes may free the list's print button.
        const QPointer<TfrmMainList> guard(list);
        if (manager)
            manager->setValueListWindow(list, [guard] {
                if (guard)
                    guard->updateButtonStates();
            });
        return static_cast<QWidget*>(list);
    };
    w.valueListAcceptsTimeSet = [](QWidget* list, bool on) {
        // Only a list that follows a time diagram sets its time window.
        if (auto* mainList = qobject_cast<TfrmMainList*>(list))
            mainList->setCanAcceptTimeSet(on && mainList->boundDiagram() && mainList->boundDiagram()->isYt());
    };
    w.lockValueList = [](QWidget* list, bool lock) {
        if (auto* mainList = qobject_cast<TfrmMainList*>(list))
            mainList->setLock(lock);
    };
    w.valueListTimesChanged = [](QWidget* list) {
        if (auto* mainList = qobject_cast<TfrmMainList*>(list))
            mainList->wmNewLineDatas();
    };
}

}  // namespace mainwindow::ui
