// Every window the running program can open, read as a user reads it: in German, in English and in
// German again, each window is judged for cut texts (cut_texts.h) and for texts of the other language
// (language_check.h). The program runs on the demo, so lists and fields hold the demo's lines,
// channels and events. The windows come from every menu entry that opens one ("..."), the tool bar's
// window buttons, the report choices of the views panel, every registered form, and the main window
// itself with the demo's diagrams (an X/Y diagram added, all tiled); a file dialog in its list of names
// and in its detailed view. Findings go to <build>/acceptance/window_texts.txt; the windows the check
// cannot open are named with the reason.

#include "diagrams/kinds.h"
#include "diagrams/ui/dia_speed_bar.h"
#include "diagrams/ui/multi_dia.h"
#include "foundation/controls/speed_buttons.h"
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
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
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

// While it lives, every modal window that shows is judged and closed, so that a command's window (and
// a question it asks on closing) never waits for an answer. A window that stays open when it is
// closed (a question first) is ended as cancelled.
class ModalJudge {
public:
    ModalJudge(WindowJudge& judge, QString how) : judge_(judge), how_(std::move(how)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { take(); });
        timer_.start(10);
    }
    ~ModalJudge() { take(); }
    int taken() const { return taken_; }

private:
    bool handled(const QWidget* w) const {
        return std::any_of(handled_.begin(), handled_.end(), [w](const QPointer<QWidget>& h) { return h == w; });
    }

    void take() {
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
        judge_.judge(*modal, how_);
        closeWindow(modal);
    }

    WindowJudge& judge_;
    QString how_;
    QTimer timer_;
    std::vector<QPointer<QWidget>> handled_;
    int taken_ = 0;
};

// Judges and closes every window that shows while it lives and was not shown before, from a timer:
// a command that waits until the window it opened is closed again (the print preview) waits in a loop
// of its own, where only events reach it.
class NewWindowJudge {
public:
    NewWindowJudge(WindowJudge& judge, QString how) : judge_(judge), how_(std::move(how)), before_(programWindows()) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { take(); });
        timer_.start(10);
    }
    // Judges what showed by now; the windows judged in all.
    int taken() {
        take();
        return taken_;
    }

private:
    void take() {
        if (QApplication::activeModalWidget())
            return;  // the modal judge's
        for (QWidget* w : programWindows()) {
            if (std::find(before_.begin(), before_.end(), w) != before_.end())
                continue;
            ++taken_;
            before_.push_back(w);
            judge_.judge(*w, how_);
            closeWindow(w);
        }
    }

    WindowJudge& judge_;
    QString how_;
    std::vector<QWidget*> before_;
    QTimer timer_;
    int taken_ = 0;
};

// Runs the command and judges what it opens: a modal window (taken inside the command's own loop) or
// windows that were not shown before, which are closed again.
void judgeWhatOpens(WindowJudge& judge, const QString& how, const std::function<void()>& command) {
    int opened = 0;
    {
        ModalJudge modal(judge, how);
        NewWindowJudge windows(judge, how);
        command();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        opened = modal.taken() + windows.taken();
    }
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

void judgeEveryWindow(WindowJudge& judge, const std::vector<std::pair<QString, QPointer<QAction>>>& entries) {
    judge.judge(*mainWindow(), QStringLiteral("the main window with the demo's diagrams"));
    for (const auto& [path, action] : entries) {
        if (kNotOpened.contains(action ? action->objectName() : QString())) {
            judge.notOpened(path, QStringLiteral("opens no window of this program"));
            continue;
        }
        entry(QStringLiteral("Neu"));  // the menu's state as a user's click into the menu bar sets it
        if (!action || !action->isEnabled()) {
            judge.notOpened(path, QStringLiteral("not offered with the demo's state"));
            continue;
        }
        judgeWhatOpens(judge, path, [action = action] { action->trigger(); });
    }
    for (const char* name : kWindowButtons) {
        const QString how = QStringLiteral("tool bar: %1").arg(QString::fromLatin1(name));
        mainWindow()->speedBar()->SetAllSelectable();
        QAbstractButton* button = barButton(name);
        if (!button || !button->isEnabled()) {
            judge.notOpened(how, QStringLiteral("not offered with the demo's state"));
            continue;
        }
        judgeWhatOpens(judge, how, [button] { button->click(); });
    }
    auto& tree = mainWindow()->viewsPanel().tree();
    if (QStandardItem* reports = tree.root(mainwindow::ui::views_node::kReportsRoot)) {
        for (int i = 0; i < reports->rowCount(); ++i) {
            QStandardItem* report = reports->child(i);
            const QString how = QStringLiteral("views panel: report %1").arg(i + 1);
            if (!report->isEnabled()) {
                judge.notOpened(how, QStringLiteral("not offered with the demo's state"));
                continue;
            }
            judgeWhatOpens(judge, how, [&tree, report] { emit tree.doubleClicked(report->index()); });
        }
    }
    for (const foundation::text::ui::RegisteredForm& form : foundation::text::ui::registeredForms()) {
        std::unique_ptr<QWidget> window(form.create());
        const QString className = QString::fromLatin1(window->metaObject()->className());
        if (qobject_cast<mainwindow::ui::TfrmMain*>(window.get())) {
            judge.notOpened(className + QStringLiteral(" (a second one)"),
                            QStringLiteral("the program has one main window, judged as it runs"));
            continue;
        }
        const ModalJudge questions(judge, QStringLiteral("form ") + className + QStringLiteral(" (its question)"));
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

}  // namespace
}  // namespace acceptance
