// TfrmMain: the views panel on the diagram page, the tab bar between the pages, the picture-screen
// page's buttons and the menus of the display items on a picture screen.

#include "mainwindow/ui/main_window.h"

#include "diagrams/ui/bitmap_cache.h"
#include "diagrams/ui/dia_basis.h"
#include "diagrams/ui/items/square_row.h"
#include "diagrams/ui/multi_dia.h"
#include "diagrams/ui/visual/visual_prj.h"
#include "foundation/app/global_notify.h"
#include "foundation/app/lock_rule.h"
#include "foundation/app/ui/window_list.h"
#include "foundation/controls/named_widget.h"
#include "foundation/dialogs/help_topic.h"
#include "foundation/services.h"
#include "mainwindow/program/main_services.h"
#include "mainwindow/program/time_report_launcher.h"
#include "mainwindow/ui/valuelist/own_lists.h"
#include "mainwindow/ui/views/views_panel.h"
#include "mainwindow/ui/visual_wiring.h"

#include <QAction>
#include <QGridLayout>
#include <QMenu>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>

#include <array>

namespace mainwindow::ui {

namespace {

using foundation::controls::named;

constexpr int kPageButtonSize = 24;
constexpr int kPictureScreenHelp = 730;

// One button of the picture-screen page. Only the row is given; the column follows from the order
// of the table.
struct PageButton {
    const char* name;
    const char* hint;
    int command;  // 0: the help
    int row;
    // The display-item buttons show the item they add, drawn as the diagram tool bar draws its
    // buttons for the same kinds; the others take the style's standard pictures.
    const char* glyph;
};

// Within a row the buttons stand in the order of this table, four in row 0 and five in row 1. Each
// command other than 0 is looked up in speedBarCommands_, so a new button also needs an entry
// there, or its click does nothing.
constexpr std::array<PageButton, 9> kPageButtons = {{
    {"Win95SpeedButton5", "Projekt löschen...", 129, 0, nullptr},
    {"Win95SpeedButton3", "Aktuelle Zeichnung und Inhalte löschen...", 128, 0, nullptr},
    {"Win95SpeedButton2", "Zeichnung hinzufügen...", 127, 0, nullptr},
    {"visHelp", "", 0, 0, nullptr},
    {"BtnLEDView", "Anzeige hinzufügen...", 130, 1, "adddigi"},
    {"btnBarView", "Balkenanzeige hinzufügen...", 133, 1, "addbardia"},
    {"btnTextView", "Text-Anzeige hinzufügen...", 132, 1, "addtextdia"},
    {"btnRosenView", "Windrosen-Anzeige hinzufügen...", 134, 1, "addrosendia"},
    {"QuellisButton", "Textbox hinzufügen...", 131, 1, "addsquares"},
}};

// The display items' entries by tag.
namespace item_tag {
// These numbers tie the menu table, the enabling and itemCommand together through the action's
// data. They do not set the menu order, which comes from kItemEntries.
constexpr int kValueList = 1;
constexpr int kLines = 2;
constexpr int kClose = 3;
constexpr int kShortNames = 4;
constexpr int kPositionFixed = 5;
}  // namespace item_tag

struct ItemEntry {
    const char* name;
    const char* caption;
    int tag;
};

constexpr std::array<ItemEntry, 5> kItemEntries = {{
    {"svMessdatenliste", "Messdatenliste...", item_tag::kValueList},
    {"svPositionFixiert", "Position fixiert", item_tag::kPositionFixed},
    {"svMesskanalzuordnung", "Messkanalzuordnung...", item_tag::kLines},
    {"svKurzbezeichnung", "Messkanal-Kurzbezeichnung...", item_tag::kShortNames},
    {"svAnsichtSchliessen", "Ansicht schliessen", item_tag::kClose},
}};

// Whether an entry of the items' menu is enabled. allowed: the system is open and no plain user is
// logged on.
bool itemEntryEnabled(int tag, bool allowed, bool valueListOpen, bool squareView) {
    // With allowed true, a value list already open and an item that is no square view, the value
    // list and short name entries are off and the other three stay on. With allowed false all five
    // are off.
    switch (tag) {
        case item_tag::kValueList:
            return allowed && !valueListOpen;
        case item_tag::kShortNames:
            return allowed && squareView;
        default:
            return allowed;
    }
}

// Asked only for buttons without a glyph: 0 gives the help picture, 128 and 129 the trash, and 127
// falls to the default.
QStyle::StandardPixmap iconOfCommand(int command) {
    switch (command) {
        case 0:
            return QStyle::SP_DialogHelpButton;
        case 128:
        case 129:
            return QStyle::SP_TrashIcon;
        default:
            return QStyle::SP_FileDialogNewFolder;
    }
}

}  // namespace

// The hooks are moved into the panel, so all of them must be set before it is made. The panel
// keeps references to MultiDia and Splitter1, which therefore must exist by now and outlive it.
void TfrmMain::buildViews(QWidget* diagramPage) {
    ViewsPanelHooks hooks;
    hooks.openLayout = [this] { LayoutOeffnenClick(); };
    hooks.saveLayout = [this] { LayoutSpeichernunter(); };
    // The background pictures follow the diagram area by themselves.
    hooks.widthChanged = [this] { MultiDia->HeightChanged(); };
    // The services are asked at each run and not once here, so a someLineHoldsData installed later
    // still counts. While none is installed, the report is told that no line holds data.
    hooks.runReport = [](int kind) {
        const MainServices& s = mainServices();
        const auto& holdsData = s.state.someLineHoldsData;
        PrepareAndRun(kind, holdsData && holdsData(), s.runTimeReport);
    };
    hooks.measuring = [] {
        const auto* hub = foundation::app::GlobalNotify();
        return hub && hub->MessungLaeuft();
    };
    Panel2 = new TViewsPanel(*MultiDia, *Splitter1, std::move(hooks), diagramPage);
    if (auto* hub = foundation::app::GlobalNotify()) {
        // The hub keeps this handler on its own and may call it after the panel is gone. The
        // QPointer turns null when the panel is destroyed, where a captured plain pointer would be
        // left dangling. The window list's handler below is guarded in the same way.
        hub->SetChangeDiaStatus([panel = QPointer<TViewsPanel>(Panel2)](QObject* diagram, std::uint8_t change,
                                                                        const QString& text, bool flag) {
            if (panel)
                panel->DiaStatusChanged(diagram, change, text, flag);
        });
    }
    mainServices().windows.windowListChanged = [panel = QPointer<TViewsPanel>(Panel2)](QWidget* window,
                                                                                       const QString& caption,
                                                                                       std::uint8_t change) {
        if (panel)
            panel->allWindowListChanged(window, caption, change);
    };
}

// The tab index is used unchanged as the index of the stacked page and as the argument of
// ChangeTo, so tabs and pages must keep the same order.
void TfrmMain::mDiaTabsClick(int index) {
    mDiaNote->setCurrentIndex(index);
    MultiDia->ChangeTo(index);
}

void TfrmMain::buildPictureScreenPage(QWidget* page) {
    auto* rows = new QGridLayout(page);
    rows->setContentsMargins(2, 2, 2, 2);
    rows->setSpacing(1);
    // The next free column of each row. PageButton::row indexes this array, so only 0 and 1 are
    // valid there; a third row of buttons needs a larger array and another place for the picture
    // screen, which sits in row 2.
    int column[2] = {0, 0};
    for (const PageButton& b : kPageButtons) {
        auto* button = named(new QToolButton(page), b.name);
        button->setAutoRaise(true);
        button->setFixedSize(kPageButtonSize, kPageButtonSize);
        button->setIcon(b.glyph != nullptr ? diagrams::ui::diagramGlyphIcon(QString::fromLatin1(b.glyph))
                                           : style()->standardIcon(iconOfCommand(b.command)));
        button->setToolTip(QString::fromUtf8(b.hint));
        rows->addWidget(button, b.row, column[b.row]++);
        if (b.command == 0)
            foundation::app::markUsableWhileLocked(*button);  // the help; every other button changes the project
        // The command is copied into the handler, which serves all nine buttons. The menu is
        // refreshed after each command except the help, which changes nothing in the project.
        connect(button, &QToolButton::clicked, this, [this, command = b.command] {
            if (command == 0) {
                foundation::dialogs::ShowHelpTopic(kPictureScreenHelp);
                return;
            }
            // speedBarCommand needs this variable for its answer. The page has no second place to
            // offer the command to, so the answer is not used.
            bool handled = false;
            speedBarCommand(command, handled);
            core_->UpdateMenuItems();
        });
    }
    // Row 1 fills columns 0 to 4, so column 5 is empty and takes the spare width, which keeps the
    // buttons together at the left. A sixth button in a row would land in the stretched column
    // unless this number is raised.
    rows->setColumnStretch(5, 1);
    // The picture screen takes the page's whole area below the buttons; its items are placed
    // over the picture inside it.
    rows->addWidget(PictureScreenBox, 2, 0, 1, -1);
    rows->setRowStretch(2, 1);
}

// The entries of both menus act on popupItem_, so svPopupPopup has to run with the clicked item
// before a menu is used.
void TfrmMain::buildItemPopups() {
    svPopup = new QMenu(this);
    svPopup->setObjectName(QStringLiteral("svPopup"));
    for (const ItemEntry& e : kItemEntries) {
        auto* action = new QAction(QString::fromUtf8(e.caption), this);
        action->setObjectName(QString::fromLatin1(e.name));
        action->setData(e.tag);
        // The check mark is only a display: svPopupPopup sets it from the item each time, and
        // itemCommand changes the item without reading the mark.
        action->setCheckable(e.tag == item_tag::kPositionFixed);
        svPopup->addAction(action);
        connect(action, &QAction::triggered, this, [this, tag = e.tag] { itemCommand(tag); });
    }
    TempPopupMenu = new QMenu(this);
    TempPopupMenu->setObjectName(QStringLiteral("TempPopupMenu"));
    auto* close = new QAction(QStringLiteral("Anzeige schliessen"), this);
    close->setObjectName(QStringLiteral("TempAnzeigeSchliessen"));
    TempPopupMenu->addAction(close);
    connect(close, &QAction::triggered, this, [this] {
        diagrams::ui::tVisualPrj* project = visualProject();
        if (!project || !popupItem_)
            return;
        // The handle is read first, so the message posted below does not depend on the item still
        // existing once it has been taken off the project's list.
        const std::int32_t handle = popupItem_->Diahandle;
        project->TempListDeletebyHandle(handle);
        core_->target().post(foundation::main_messages::kCloseDiagram, 0, handle);
    });
}

// Notes the item for either menu, because the entries are triggered later and do not know what was
// clicked. Only svPopup has entries whose state depends on the item, so any other menu is done
// after that.
void TfrmMain::svPopupPopup(diagrams::ui::TDiaBasis& item, QMenu& menu) {
    popupItem_ = &item;
    if (&menu != svPopup)
        return;
    const bool allowed = foundation::SystemOffenAndNotIsUser();
    const bool square = qobject_cast<diagrams::ui::tSquareView*>(&item) != nullptr;
    const bool listOpen = ownLists_->valueList() != nullptr;
    for (QAction* action : svPopup->actions()) {
        const int tag = action->data().toInt();
        action->setEnabled(itemEntryEnabled(tag, allowed, listOpen, square));
        // The entry states the opposite of the field: an item with Moveable false is shown as
        // fixed.
        if (tag == item_tag::kPositionFixed)
            action->setChecked(!item.Moveable);
    }
}

// Carries out an entry of svPopup for the item noted by svPopupPopup; without an item nothing
// happens.
void TfrmMain::itemCommand(int tag) {
    diagrams::ui::TDiaBasis* item = popupItem_.data();
    if (!item)
        return;
    diagrams::ui::tVisualPrj* project = visualProject();
    switch (tag) {
        case item_tag::kValueList:
            // The value list is given a function that fetches the lines, not the lines themselves.
            // The function may be called after the item is closed; the QPointer is null then and
            // it answers with an empty list.
            ownLists_->valueListOf([clicked = QPointer<diagrams::ui::TDiaBasis>(item)] {
                return clicked ? clicked->GettDLineList() : std::vector<measuring::line::TDLine*>{};
            });
            break;
        case item_tag::kPositionFixed:
            item->Moveable = !item->Moveable;
            break;
        case item_tag::kLines:
        case item_tag::kShortNames:
            // Both entries lead to the same call, and the number picks between them: 0 for the
            // channel assignment, 1 for the short names. Without a project neither does anything.
            if (project)
                project->SquarePara(*item, tag == item_tag::kLines ? 0 : 1);
            break;
        case item_tag::kClose:
            // The message carries the handle and not a pointer, so nothing in it can dangle if the
            // item goes before the message is handled.
            core_->target().post(foundation::main_messages::kCloseDiagram, 0, item->Diahandle);
            break;
        default:
            break;
    }
}

}  // namespace mainwindow::ui
