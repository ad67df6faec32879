// TDiaSpeedBar: the five submenus, their merging into the host window's menu bar, the switch
// between the diagram and the visualisation submenu, and the buttons' texts.

#include "diagrams/toolbar_commands.h"
#include "diagrams/toolbar_rules.h"
#include "diagrams/ui/dia_speed_bar.h"
#include "foundation/app/lock_rule.h"
#include "foundation/controls/speed_buttons.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace diagrams::ui {

namespace {

constexpr char kGroupIndex[] = "GroupIndex";
constexpr char kButtonClass[] = "TMultiDiaSpeedButton";

// The properties go on the menu's action, because that action is what a menu bar lists: DoMerge
// reads GroupIndex from it to find the menu's place.
void nameMenu(QMenu* menu, const char* name, std::int32_t tag, int groupIndex) {
    menu->setObjectName(QString::fromLatin1(name));
    QAction* action = menu->menuAction();
    action->setObjectName(menu->objectName());
    action->setProperty("Tag", tag);
    action->setProperty(kGroupIndex, groupIndex);
    action->setProperty("helpContext", 0);
}

}  // namespace

// Entries can be null: a menu belongs to the host window and dies with it, and DoMerge skips such
// an entry.
std::vector<QMenu*> TDiaSpeedBar::submenus() const {
    std::vector<QMenu*> out;
    for (const QPointer<QMenu>& menu : submenus_)
        out.push_back(menu.data());
    return out;
}

// The submenus are built at the first call that finds a manager and a host other than the bar
// itself; later calls reuse them, and DoMerge returns at once if they are merged already.
void TDiaSpeedBar::MakeAppendMenu() {
    if (!MultiDia || !host() || host() == this)
        return;
    if (submenus_.empty())
        buildMenu();
    DoMerge(true);
}

// The submenus have to exist, in the order of toolbar::barSubmenus(), before the items are made,
// since an item uses its submenu's enum value as the index into submenus_. The host window owns
// the menus and actions.
void TDiaSpeedBar::buildMenu() {
    QWidget* h = host();
    for (const toolbar::SubmenuSpec& spec : toolbar::barSubmenus()) {
        auto* menu = new QMenu(QString::fromUtf8(spec.caption), h);
        nameMenu(menu, spec.name, 0, spec.groupIndex);
        submenus_.push_back(menu);
    }
    auto groupOf = [](toolbar::Submenu menu) {
        for (const toolbar::SubmenuSpec& spec : toolbar::barSubmenus())
            if (spec.menu == menu)
                return spec.groupIndex;
        return toolbar::barSubmenus().front().groupIndex;  // the diagram list is under "Diagramme"
    };
    for (const toolbar::MenuItemSpec& spec : toolbar::barMenuItems()) {
        // The diagram list's items go into diagramList_, which this loop sets on reaching the
        // entry with holdsDiagramList; that entry has to stand before them in the table.
        QMenu* into = spec.menu == toolbar::Submenu::DiagramList
                          ? diagramList_.data()
                          : submenus_[static_cast<std::size_t>(spec.menu)].data();
        const int group = groupOf(spec.menu);
        if (spec.holdsDiagramList) {
            auto* list = new QMenu(QString::fromUtf8(spec.caption), h);
            nameMenu(list, spec.name, spec.tag, group);
            into->addMenu(list);
            diagramList_ = list;
            continue;
        }
        auto* item = new QAction(h);
        item->setObjectName(QString::fromLatin1(spec.name));
        item->setProperty("Tag", spec.tag);
        item->setProperty(kGroupIndex, group);
        item->setProperty("helpContext", 0);
        if (toolbar::isSeparator(spec)) {
            item->setSeparator(true);
        } else {
            item->setText(QString::fromUtf8(spec.caption));
            if (toolbar::usableWhileLocked(spec.tag))
                foundation::app::markUsableWhileLocked(*item);
            connect(item, &QAction::triggered, this, [this, item] { TagCom(item); });
        }
        into->addAction(item);
        items_.emplace_back(item);
    }
}

// mergedInto_ is the whole state: set means merged. A call that asks for the state already held
// changes nothing.
void TDiaSpeedBar::DoMerge(bool merge) {
    if (merge == !mergedInto_.isNull())
        return;
    QMenuBar* bar = mergedInto_;
    if (merge) {
        // The window's menu bar, found while the window stands; unmerging uses the one merged into.
        QWidget* h = host();
        bar = h && h != this ? h->findChild<QMenuBar*>() : nullptr;
        if (!bar)
            return;
        mergedInto_ = bar;
    } else {
        mergedInto_ = nullptr;
    }
    for (QMenu* menu : submenus()) {
        if (!menu)
            continue;
        QAction* own = menu->menuAction();
        if (!merge) {
            bar->removeAction(own);
            continue;
        }
        // Entries of the window keep their place by group: the bar's menus stand before the
        // first entry of a higher group.
        const int group = own->property(kGroupIndex).toInt();
        // With a menu of group 3 and window entries of groups 0, 2 and 5, the menu goes before the
        // 5. Equal groups are passed over, so submenus that share a group keep their order.
        // Without a higher group, before stays null and insertAction appends. An entry without the
        // property counts as group 0.
        QAction* before = nullptr;
        for (QAction* entry : bar->actions()) {
            if (entry->property(kGroupIndex).toInt() > group) {
                before = entry;
                break;
            }
        }
        bar->insertAction(before, own);
    }
}

// Mode 0 shows the first submenu and hides the second, mode 1 the reverse; another value leaves
// their visibility as it is. The menus are merged again in each case.
void TDiaSpeedBar::ChangeTo(int mode) {
    DoMerge(false);
    if (submenus_.size() >= 2 && submenus_[0] && submenus_[1] && (mode == 0 || mode == 1)) {
        submenus_[0]->menuAction()->setVisible(mode == 0);
        submenus_[1]->menuAction()->setVisible(mode == 1);
    }
    DoMerge(true);
}

// Texts are keyed by object name: a button named "A" has its caption under "A" and its tool tip
// under "AHint". Collect writes the present texts to the wizard, other modes read from it.
void TDiaSpeedBar::Language(foundation::text::ui::TLanguageWizard& wizard,
                            foundation::text::ui::WizardMode mode) {
    using foundation::text::ui::WizardMode;
    const QString cls = QString::fromLatin1(kButtonClass);
    for (SpeedButton* b : buttons_) {
        const QString name = b->objectName();
        if (mode == WizardMode::Collect) {
            wizard.DoWrite(name, cls, b->text());
            wizard.DoWrite(name + QStringLiteral("Hint"), cls, b->toolTip());
            continue;
        }
        // A key without a text keeps what the button shows.
        QString text;
        if (wizard.Doread(name, cls, text))
            b->setText(text);
        if (wizard.Doread(name + QStringLiteral("Hint"), cls, text))
            b->setToolTip(text);
    }
}

}  // namespace diagrams::ui
