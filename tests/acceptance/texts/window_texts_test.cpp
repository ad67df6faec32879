// Every window the running program can open, read as a user reads it: in German, in English and in
// German again, each window is judged for cut texts (cut_texts.h) and for texts of the other language
// (language_check.h). The program runs on the demo, so lists and fields hold the demo's lines,
// channels and events. The windows come from every menu entry that opens one ("..."), the tool bar's
// window buttons, the report choices of the views panel, every registered form, and the main window
// itself with the demo's diagrams (an X/Y diagram added, all tiled); a file dialog in its list of names
// and in its detailed view. Findings go to <build>/acceptance/window_texts.txt; the windows the check
// cannot open are named with the reason. Then the same windows once more with a settings file that
// refuses every write, each confirmed.

#include "diagrams/kinds.h"
#include "diagrams/ui/dia_speed_bar.h"
#include "diagrams/ui/multi_dia.h"
#include "foundation/controls/speed_buttons.h"
#include "foundation/services.h"
#include "foundation/settings/program_folder.h"
#include "foundation/text/catalogue_source.h"
#include "foundation/text/lang.h"
#include "foundation/text/ui/cut_texts.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/language_check.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/views/views_panel.h"
#include "mainwindow/ui/views/views_tree.h"
#include "program_rig.h"
#include "support/test_paths_qt.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QStandardItem>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace acceptance {
namespace {

using foundation::text::ALanguage;
using foundation::text::lEnglish;
using foundation::text::lGerman;

// Menu entries that do not open a window of this program, or would end what the check runs in.
const QSet<QString> kNotOpened = {
    QStringLiteral("Backupmodul1"),  // the backup module's window is its own program's
    QStringLiteral("Inhalt"),        // the help pages open in the desktop's browser
    QStringLiteral("Hilfeverwenden"),
};

// The tool bar's buttons that open a window, with the state the demo gives them.
const char* const kWindowButtons[] = {"TagConfDia",  "TagConfLines", "TagEditVars", "TagEditFormula",
                                      "TagMittelWert", "TagSummen",  "TagGlobalErrorList", "TagFenster",
                                      "TagPreview"};

QString languageName(ALanguage language) {
    return language == lGerman ? QStringLiteral("German") : QStringLiteral("English");
}

void showIn(ALanguage language) {
    if (const auto switcher = foundation::text::LangClass().Switcher())
        switcher->SetCurrentLanguage(language);
    QApplication::processEvents();
}

QString nameOf(const QWidget& w) {
    return w.objectName().isEmpty() ? QString::fromLatin1(w.metaObject()->className()) : w.objectName();
}

// The name patterns of a file dialog's chosen filter: "Corvada (*.VRG *.vrg)" gives *.VRG and *.vrg.
QStringList filterPatterns(const QFileDialog& files) {
    const QString filter = files.selectedNameFilter();
    const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
    const qsizetype close = filter.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close <= open)
        return {QStringLiteral("*")};
    return filter.mid(open + 1, close - open - 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

void closeWindow(QWidget* w) {
    if (auto* dialog = qobject_cast<QDialog*>(w))
        dialog->reject();
    else
        w->close();
    if (w->isVisible())
        w->hide();
}

class WindowJudge {
public:
    WindowJudge()
        : finder_(foundation::text::readCatalogueFolder(testpaths::qSource("/data/catalogue")).rows, lGerman,
                  lEnglish),
          list_(testpaths::qBinary("/acceptance/window_texts.txt")) {
        list_.open(QIODevice::WriteOnly | QIODevice::Truncate);
    }

    void setLanguage(ALanguage language) {
        language_ = language;
        showIn(language);
    }

    // The window as it shows now, and every page of its tab controls.
    void judge(QWidget& window, const QString& how) {
        const QString name = how + QStringLiteral(" [") + nameOf(window) + QLatin1Char(']');
        judged_.insert(name);
        ++judgements_;
        QSet<QString> seen;
        auto judgeNow = [&] {
            for (const foundation::text::ui::CutText& cut : foundation::text::ui::cutTexts(window))
                add(seen, name,
                    QStringLiteral("%1 cuts \"%2\" (%3 of %4 px)")
                        .arg(cut.where, cut.text)
                        .arg(cut.needed)
                        .arg(cut.available));
            for (const foundation::text::ui::ShownText& t : finder_.foreignIn(window, language_))
                add(seen, name,
                    QStringLiteral("%1: \"%2\" is %3").arg(t.where, t.text, languageName(other())));
        };
        judgeNow();
        for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
            if (!tabs->isVisible())
                continue;
            const int current = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                if (i == current || !tabs->isTabEnabled(i))
                    continue;
                tabs->setCurrentIndex(i);
                QApplication::processEvents();
                judgeNow();
            }
            tabs->setCurrentIndex(current);
        }
        // A file dialog opens with its list of names; its detailed view is a click away.
        auto* files = qobject_cast<QFileDialog*>(&window);
        if (files && files->viewMode() != QFileDialog::Detail) {
            files->setViewMode(QFileDialog::Detail);
            const auto* details = files->findChild<QTreeView*>(QStringLiteral("treeView"));
            // The folder is read in the background: wait for the rows where its files will show.
            if (details && !files->directory().entryList(filterPatterns(*files), QDir::Files).isEmpty())
                waitFor([details] { return details->model()->rowCount(details->rootIndex()) > 0; });
            QApplication::processEvents();
            judgeNow();
            files->setViewMode(QFileDialog::List);
        }
    }

    void notOpened(const QString& what, const QString& reason) {
        if (!notOpened_.contains(what))
            notOpened_.insert(what, reason);
    }

    int findings() const { return findings_; }
    int windows() const { return int(judged_.size()); }
    int judgements() const { return judgements_; }
    const QMap<QString, QString>& unopened() const { return notOpened_; }

    void summary(const QString& line) {
        std::printf("%s\n", qPrintable(line));
        list_.write(line.toUtf8() + '\n');
        list_.flush();
    }

private:
    ALanguage other() const { return language_ == lGerman ? lEnglish : lGerman; }

    void add(QSet<QString>& seen, const QString& window, const QString& finding) {
        if (seen.contains(finding))
            return;
        seen.insert(finding);
        ++findings_;
        const QString line = QStringLiteral("%1 (%2): %3").arg(window, languageName(language_), finding);
        ADD_FAILURE() << line.toStdString();
        list_.write(line.toUtf8() + '\n');
        list_.flush();
    }

    foundation::text::ui::ForeignTextFinder finder_;
    QFile list_;
    ALanguage language_ = lGerman;
    QSet<QString> judged_;
    int judgements_ = 0;
    int findings_ = 0;
    QMap<QString, QString> notOpened_;
};

// What is done with each window a command opens: the text check judges and closes it, the read-only
// settings check confirms it.
using WindowHandler = std::function<void(QWidget&)>;

// While it lives, every modal window that shows is handed to the handler, which ends it, so that a
// command's window (and a question it asks on closing) never waits for an answer. A window that stays
// open after its turn (a question first, a refused entry) is ended as cancelled.
class ModalTaker {
public:
    explicit ModalTaker(WindowHandler handle) : handle_(std::move(handle)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { take(); });
        timer_.start(10);
    }
    ~ModalTaker() { take(true); }
    int taken() const { return taken_; }

private:
    bool handled(const QWidget* w) const {
        return std::any_of(handled_.begin(), handled_.end(), [w](const QPointer<QWidget>& h) { return h == w; });
    }

    void take(bool now = false) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (handled(modal)) {
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->done(QDialog::Rejected);
            else
                modal->hide();
            return;
        }
        handled_.emplace_back(modal);
        ++taken_;
        if (now)
            handle_(*modal);
        else
            handleSoon(modal);
    }

    // After the timer's call: a handler that opens a window of its own (an OK that asks a question) runs
    // its loop there, and a timer does not fire again while its own call is still running.
    void handleSoon(QWidget* w) {
        QTimer::singleShot(0, &alive_, [this, w = QPointer<QWidget>(w)] {
            if (w && w->isVisible())
                handle_(*w);
        });
    }

    WindowHandler handle_;
    QTimer timer_;
    QObject alive_;  // ends the calls still waiting when the taker goes
    std::vector<QPointer<QWidget>> handled_;
    int taken_ = 0;
};

// Hands every window that shows while it lives and was not shown before to the handler, from a timer:
// a command that waits until the window it opened is closed again (the print preview) waits in a loop
// of its own, where only events reach it.
class NewWindowTaker {
public:
    explicit NewWindowTaker(WindowHandler handle) : handle_(std::move(handle)), before_(programWindows()) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { take(); });
        timer_.start(10);
    }
    // Takes what showed by now; the windows taken in all.
    int taken() {
        take();
        return taken_;
    }

private:
    void take() {
        if (QApplication::activeModalWidget())
            return;  // the modal taker's
        for (QWidget* w : programWindows()) {
            if (std::find(before_.begin(), before_.end(), w) != before_.end())
                continue;
            ++taken_;
            before_.push_back(w);
            handle_(*w);
        }
    }

    WindowHandler handle_;
    std::vector<QWidget*> before_;
    QTimer timer_;
    int taken_ = 0;
};

// Runs the command and hands what it opens to the handler: a modal window (taken inside the command's
// own loop) or windows that were not shown before. Answers how many windows it took.
int takeWhatOpens(const std::function<void()>& command, const WindowHandler& handle) {
    ModalTaker modal(handle);
    NewWindowTaker windows(handle);
    command();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    return modal.taken() + windows.taken();
}

// Runs the command and judges what it opens; each window is closed after its judgement.
void judgeWhatOpens(WindowJudge& judge, const QString& how, const std::function<void()>& command) {
    const int opened = takeWhatOpens(command, [&judge, &how](QWidget& w) {
        judge.judge(w, how);
        closeWindow(&w);
    });
    if (opened == 0)
        judge.notOpened(how, QStringLiteral("opened no window with the demo's state"));
}

void collectMenuEntries(QMenu* menu, const QString& path, std::vector<std::pair<QString, QAction*>>& out) {
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        const QString text = QString(action->text()).remove(QLatin1Char('&'));
        if (action->menu()) {
            collectMenuEntries(action->menu(), path + text + QStringLiteral(" > "), out);
            continue;
        }
        if (text.endsWith(QStringLiteral("...")) || text.endsWith(QChar(0x2026)))
            out.emplace_back(path + text, action);
    }
}

// The entries that open a window, by the path the user follows; found once, in German.
std::vector<std::pair<QString, QPointer<QAction>>> windowEntries() {
    std::vector<std::pair<QString, QAction*>> found;
    for (QAction* top : mainWindow()->menuBar()->actions())
        if (top->menu())
            collectMenuEntries(top->menu(), QString(top->text()).remove(QLatin1Char('&')) + QStringLiteral(" > "),
                               found);
    std::vector<std::pair<QString, QPointer<QAction>>> out;
    for (const auto& [path, action] : found)
        out.emplace_back(path, action);
    return out;
}

QAbstractButton* barButton(const char* name) {
    for (QAbstractButton* button : mainWindow()->speedBar()->buttons())
        if (button->objectName() == QLatin1String(name))
            return button;
    return nullptr;
}

// An X/Y diagram of the demo's first line added through its tool bar button and its set-up, and the
// diagrams tiled, so that the main window shows each kind of diagram side by side.
void addXyDiagramAndTile() {
    auto& multi = *mainWindow()->multiDia();
    const int before = multi.GetAnzahlDias();
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        QWidget* setup = QApplication::activeModalWidget();
        if (setup && setup->isVisible())
            answerDiagramSetup(setup);
    });
    answer.start(10);
    entry(QStringLiteral("Neu"));  // the user's way to the bar
    mainWindow()->speedBar()->SetAllSelectable();
    if (QAbstractButton* xy = barButton("TagAddXYDia"))
        QTimer::singleShot(0, xy, &QAbstractButton::click);
    EXPECT_TRUE(waitFor([&] { return multi.GetAnzahlDias() == before + 1; })) << "no X/Y diagram";
    answer.stop();
    if (QAbstractButton* tile = barButton("TAGFTile"))
        tile->click();
    QApplication::processEvents();
}

using MenuEntries = std::vector<std::pair<QString, QPointer<QAction>>>;
// A way to a window: its name and the command that opens it; a way not taken gets its name and why.
using WayTaken = std::function<void(const QString& how, const std::function<void()>& command)>;
using WayNotTaken = std::function<void(const QString& how, const QString& why)>;

// Every way a user has to a window of the program but the registered forms: the menu entries that open
// one, the tool bar's window buttons and the report choices of the views panel, each in the state the
// program offers it.
void forEveryWay(const MenuEntries& entries, const WayTaken& take, const WayNotTaken& notTaken) {
    for (const auto& [path, action] : entries) {
        if (kNotOpened.contains(action ? action->objectName() : QString())) {
            notTaken(path, QStringLiteral("opens no window of this program"));
            continue;
        }
        entry(QStringLiteral("Neu"));  // the menu's state as a user's click into the menu bar sets it
        if (!action || !action->isEnabled()) {
            notTaken(path, QStringLiteral("not offered with the demo's state"));
            continue;
        }
        take(path, [action = action] { action->trigger(); });
    }
    for (const char* name : kWindowButtons) {
        const QString how = QStringLiteral("tool bar: %1").arg(QString::fromLatin1(name));
        mainWindow()->speedBar()->SetAllSelectable();
        QAbstractButton* button = barButton(name);
        if (!button || !button->isEnabled()) {
            notTaken(how, QStringLiteral("not offered with the demo's state"));
            continue;
        }
        take(how, [button] { button->click(); });
    }
    auto& tree = mainWindow()->viewsPanel().tree();
    if (QStandardItem* reports = tree.root(mainwindow::ui::views_node::kReportsRoot)) {
        for (int i = 0; i < reports->rowCount(); ++i) {
            QStandardItem* report = reports->child(i);
            const QString how = QStringLiteral("views panel: report %1").arg(i + 1);
            if (!report->isEnabled()) {
                notTaken(how, QStringLiteral("not offered with the demo's state"));
                continue;
            }
            take(how, [&tree, report] { emit tree.doubleClicked(report->index()); });
        }
    }
}

void judgeEveryWindow(WindowJudge& judge, const MenuEntries& entries) {
    judge.judge(*mainWindow(), QStringLiteral("the main window with the demo's diagrams"));
    forEveryWay(
        entries,
        [&judge](const QString& how, const std::function<void()>& command) { judgeWhatOpens(judge, how, command); },
        [&judge](const QString& how, const QString& why) { judge.notOpened(how, why); });
    for (const foundation::text::ui::RegisteredForm& form : foundation::text::ui::registeredForms()) {
        std::unique_ptr<QWidget> window(form.create());
        const QString className = QString::fromLatin1(window->metaObject()->className());
        if (qobject_cast<mainwindow::ui::TfrmMain*>(window.get())) {
            judge.notOpened(className + QStringLiteral(" (a second one)"),
                            QStringLiteral("the program has one main window, judged as it runs"));
            continue;
        }
        const QString question = QStringLiteral("form ") + className + QStringLiteral(" (its question)");
        const ModalTaker questions([&judge, &question](QWidget& w) {
            judge.judge(w, question);
            closeWindow(&w);
        });
        window->show();
        QApplication::processEvents();
        judge.judge(*window, QStringLiteral("form ") + className);
    }
}

TEST(WindowTexts, NoWindowCutsATextOrShowsOneOfTheOtherLanguage) {
    ASSERT_NE(mainWindow(), nullptr);
    logOnAsMaster();
    addXyDiagramAndTile();
    WindowJudge judge;
    const auto entries = windowEntries();
    for (const ALanguage language : {lGerman, lEnglish, lGerman}) {
        judge.setLanguage(language);
        judgeEveryWindow(judge, entries);
    }
    showIn(lGerman);
    judge.summary(QStringLiteral("%1 windows judged in German, English and German again (%2 judgements): %3 "
                                 "findings")
                      .arg(judge.windows())
                      .arg(judge.judgements())
                      .arg(judge.findings()));
    judge.summary(QStringLiteral("%1 windows the check cannot open:").arg(judge.unopened().size()));
    for (auto it = judge.unopened().begin(); it != judge.unopened().end(); ++it)
        judge.summary(QStringLiteral("  %1: %2").arg(it.key(), it.value()));
    EXPECT_EQ(judge.findings(), 0);
}

// --- a settings file that refuses every write ------------------------------------------------------

// The window's answer as Return gives it: its default button, else the accepting button of its button
// box, else its OK as the dialog's own; a window that is not a dialog is closed.
void confirm(QWidget& w) {
    auto* dialog = qobject_cast<QDialog*>(&w);
    if (!dialog) {
        w.close();
        return;
    }
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->isDefault() && button->isVisible() && button->isEnabled()) {
            button->click();
            return;
        }
    for (QDialogButtonBox* box : dialog->findChildren<QDialogButtonBox*>())
        for (QAbstractButton* button : box->buttons())
            if (box->buttonRole(button) == QDialogButtonBox::AcceptRole && button->isEnabled()) {
                button->click();
                return;
            }
    dialog->accept();
}

bool showsText(const QWidget& w, const QString& text) {
    const QList<QLabel*> labels = w.findChildren<QLabel*>();
    return std::any_of(labels.begin(), labels.end(), [&text](const QLabel* l) { return l->text() == text; });
}

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// With the settings file read-only (mode 444) and then unreadable too (mode 000), every window the
// program opens is confirmed as the user confirms it (Return, a question it asks answered the same
// way), windows that are not modal closed: each writes what it keeps in the settings. The program lives
// through all of it, says once that its settings cannot be saved, and the file stays byte for byte.
TEST(ReadOnlySettings, EveryWindowConfirmedLeavesTheFileAndTheProgramAndIsToldOnce) {
    ASSERT_NE(mainWindow(), nullptr);
    if (!foundation::SystemOffen())
        logOnAsMaster();
    const QString ini = foundation::settings::returnIniFile();
    const QByteArray settings = bytesOf(ini);
    ASSERT_FALSE(settings.isEmpty());
    const QString notice = foundation::text::GetText(0, QStringLiteral("StResSettingsReadOnly"))
                               .arg(QDir::toNativeSeparators(ini));
    const auto writable = qScopeGuard([&ini] {
        QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    });
    int notices = 0;
    int confirmed = 0;
    const WindowHandler confirmAndCount = [&](QWidget& w) {
        if (showsText(w, notice))
            ++notices;
        ++confirmed;
        confirm(w);
    };
    const auto entries = windowEntries();
    const std::pair<const char*, QFile::Permissions> modes[] = {
        {"mode 444", QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther},
        {"mode 000", {}},
    };
    for (const auto& [mode, permissions] : modes) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(QFile::setPermissions(ini, permissions));
        forEveryWay(
            entries,
            [&](const QString& how, const std::function<void()>& command) {
                SCOPED_TRACE(how.toStdString());
                takeWhatOpens(command, confirmAndCount);
            },
            [](const QString&, const QString&) {});
        for (const foundation::text::ui::RegisteredForm& form : foundation::text::ui::registeredForms()) {
            // A form that deletes itself when it closes is gone afterwards.
            const QPointer<QWidget> window(form.create());
            if (qobject_cast<mainwindow::ui::TfrmMain*>(window.data())) {
                delete window.data();
                continue;
            }
            SCOPED_TRACE(window->metaObject()->className());
            {
                const ModalTaker questions(confirmAndCount);
                window->show();
                QApplication::processEvents();
                if (window && window->isVisible())
                    confirmAndCount(*window);
                QApplication::processEvents();
            }
            delete window.data();
        }
        // The notice comes queued after the first refused write: it is taken like any other box.
        takeWhatOpens([] {}, confirmAndCount);
        ASSERT_NE(mainWindow(), nullptr);
        ASSERT_TRUE(QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner));
        EXPECT_EQ(bytesOf(ini), settings);
    }
    EXPECT_EQ(notices, 1);
    std::printf("%d windows and questions confirmed with a read-only settings file\n", confirmed);
}

}  // namespace
}  // namespace acceptance
