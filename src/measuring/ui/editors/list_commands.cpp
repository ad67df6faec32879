/*
 * Builds a menu and a set of tool buttons from the same callbacks, with captions put together from
 * the plural and singular. The callbacks are copied into the connections, so the ListCommands may
 * go away afterwards, but whatever they capture has to live as long as the widgets. A callback
 * must not be empty, since calling an empty std::function throws.
 */
#include "measuring/ui/editors/list_commands.h"

#include "foundation/dialogs/help_topic.h"
#include "measuring/ui/editors/editor_widgets.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

namespace measuring::editors {

namespace {

// Makes a caption usable as an object name: "markierte Regel löschen" becomes
// "markierteRegelloeschen". Umlauts other than ö are left as they are.
QString latin(const QString& text) {
    QString out = text;
    out.replace(QStringLiteral("ö"), QStringLiteral("oe"));
    out.remove(QLatin1Char(' '));
    return out;
}

void addMenuEntry(QMenu* menu, const QString& name, const QString& caption,
                  const std::function<void()>& run) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    // With the menu as context object the connection ends when the menu is destroyed.
    QObject::connect(action, &QAction::triggered, menu, [run] { run(); });
}

}  // namespace

QMenuBar* makeListMenu(QWidget* window, const ListCommands& c) {
    auto* bar = new QMenuBar(window);
    bar->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* edit = bar->addMenu(QStringLiteral("Bearbeiten"));
    edit->setObjectName(QStringLiteral("Bearbeiten1"));
    addMenuEntry(edit, QStringLiteral("Neu1"), QStringLiteral("Neu..."), c.clearAll);
    // Refers to the entry just added, so it has to stay directly behind that call.
    edit->actions().constLast()->setStatusTip(QStringLiteral("Löscht alle geladenen ") + c.plural);
    const QString load = c.plural + QStringLiteral(" laden...");
    const QString loadAndAdd = c.plural + QStringLiteral(" dazuladen...");
    const QString save = c.plural + QStringLiteral(" speichern...");
    const QString remove = QStringLiteral("markierte ") + c.singular + QStringLiteral(" löschen");
    for (const auto& [caption, run] : {std::pair{load, c.load}, std::pair{loadAndAdd, c.loadAndAdd},
                                       std::pair{save, c.save}, std::pair{remove, c.deleteSelected}}) {
        // "Variablen dazuladen..." yields the name "Variablendazuladen1"; changing a caption
        // therefore changes the name by which the translator finds the entry.
        addMenuEntry(edit, latin(caption).remove(QStringLiteral("...")) + QLatin1Char('1'), caption, run);
    }
    edit->addSeparator();
    addMenuEntry(edit, QStringLiteral("Ende1"), QStringLiteral("Ende"), c.close);
    return bar;
}

// The bar has to come from makeToolBar, because toolButton counts the places in its grid layout.
void addListButtons(QWidget* bar, const ListCommands& c) {
    const auto add = [bar](const char* name, const QString& caption, const std::function<void()>& run) {
        QObject::connect(toolButton(bar, name, caption), &QToolButton::clicked, bar, [run] { run(); });
    };
    add("SBNeu", QStringLiteral("Alle ") + c.plural + QStringLiteral(" löschen..."), c.clearAll);
    add("SBLaden", c.plural + QStringLiteral(" laden..."), c.load);
    add("SBDazuladen", c.plural + QStringLiteral(" dazuladen..."), c.loadAndAdd);
    add("SBSpeichern", c.plural + QStringLiteral(" in Datei speichern..."), c.save);
    add("SBLoeschen", QStringLiteral("markierte ") + c.singular + QStringLiteral(" löschen"),
        c.deleteSelected);
    add("SBEnde", QStringLiteral("Ende"), c.close);
    add("SBHilfe", QStringLiteral("Hilfe"),
        [help = c.helpContext] { foundation::dialogs::ShowHelpTopic(help); });
}

}  // namespace measuring::editors
