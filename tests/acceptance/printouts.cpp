/*
 * Turns the program's printing into PDF files in one folder and lets the rows read them back as
 * text. A row counts the files present before it prints; nextPrintout and findPrintout use that
 * count as the index of the first new file in the name-sorted list. Both poll through waitFor, and
 * pdfText answers with an empty text as long as a file cannot be read. printFromThePreview joins
 * the parts: count, print, answer the preview, wait for the file, check its text.
 */
#include "printouts.h"

#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/settings/ini.h"
#include "program_rig.h"
#include "support/test_paths_qt.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <QWidget>

#include <map>
#include <memory>
#include <utility>

#include <gtest/gtest.h>

namespace acceptance {

namespace {

QString pdfFolder() {
    return rig().folder() + QStringLiteral("/pdf");
}

// While it lives, every visible window named `name` is handed to `handle` once (polled, since the
// command that shows it may run its own event loop until the window goes).
class WindowTaker {
public:
    // The state is shared with the pending timer callback, which can fire after this object is
    // gone; it then still finds the state and stops because alive is false.
    WindowTaker(QString name, std::function<void(QWidget*)> handle) : state_(std::make_shared<State>()) {
        state_->name = std::move(name);
        state_->handle = std::move(handle);
        poll(state_);
    }
    ~WindowTaker() { state_->alive = false; }
    int taken() const { return state_->taken; }

private:
    struct State {
        QString name;
        std::function<void(QWidget*)> handle;
        bool alive = true;
        int taken = 0;
        QList<QWidget*> seen;
    };
    static void poll(const std::shared_ptr<State>& state) {
        // The next shot is armed only after the handlers have returned, so a handler that runs its
        // own event loop is not entered a second time.
        QTimer::singleShot(10, [state] {
            if (!state->alive)
                return;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->objectName() == state->name && w->isVisible() && !state->seen.contains(w)) {
                    // Noted before handle runs and kept afterwards, so a window that stays visible
                    // is not taken again at the next poll.
                    state->seen << w;
                    ++state->taken;
                    state->handle(w);
                }
            }
            poll(state);
        });
    }
    std::shared_ptr<State> state_;
};

}  // namespace

QString pdfText(const QString& file) {
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    // A tool that does not start, runs past the limit or rejects the file gives the same empty
    // text, which the polling callers read as "not yet".
    if (!tool.waitForFinished(kPatienceMs) || tool.exitCode() != 0)
        return {};
    return QString::fromUtf8(tool.readAllStandardOutput());
}

void printToPdf() {
    foundation::settings::WriteIniString(QStringLiteral("PRINTER"), QStringLiteral("PdfFolder"), pdfFolder());
}

QStringList printedFiles() {
    // Sorting by name gives the printing order because the numbers are zero-padded: print-0002
    // comes before print-0010.
    return QDir(pdfFolder()).entryList({QStringLiteral("print-*.pdf")}, QDir::Files, QDir::Name);
}

void keepPrintout(const QString& file, const QString& name) {
    const QString copy = testpaths::qBinary("/acceptance/") + name + QStringLiteral(".pdf");
    // QFile::copy does not overwrite, so a copy left by an earlier run has to go first.
    QFile::remove(copy);
    QFile::copy(file, copy);
}

QString nextPrintout(qsizetype before, const QString& name) {
    QString text;
    QString file;
    waitFor([&] {
        const QStringList files = printedFiles();
        // With before = 3 this waits for a fourth file, and files.at(3) is that one.
        if (files.size() <= before)
            return false;
        file = QDir(pdfFolder()).filePath(files.at(before));
        text = pdfText(file);
        return !text.isEmpty();
    });
    // The file name is set as soon as the file exists, so a printout whose text never came is
    // still kept for a look.
    if (!file.isEmpty())
        keepPrintout(file, name);
    return text;
}

QString findPrintout(qsizetype before, const QString& name, const std::function<bool(const QString&)>& wanted) {
    std::map<QString, QString> finished;  // a whole PDF's text does not change any more
    QString file;
    QString text;
    const bool found = waitFor([&] {
        const QStringList files = printedFiles();
        // Each poll starts again at the first new file; texts already read come from the map, so
        // pdftotext runs again only for files that gave no text.
        for (qsizetype i = before; i < files.size(); ++i) {
            const QString path = QDir(pdfFolder()).filePath(files.at(i));
            auto known = finished.find(path);
            if (known == finished.end()) {
                const QString read = pdfText(path);
                if (read.isEmpty())
                    continue;  // still being written
                known = finished.emplace(path, read).first;
            }
            if (wanted(known->second)) {
                file = path;
                text = known->second;
                return true;
            }
        }
        return false;
    });
    if (!found)
        return {};
    keepPrintout(file, name);
    return text;
}

void expectTexts(const QString& text, const QStringList& expected, const char* printout) {
    for (const QString& wanted : expected)
        EXPECT_TRUE(text.contains(wanted)) << printout << " lacks \"" << wanted.toStdString() << "\":\n"
                                           << text.left(2000).toStdString();
}

QString printFromThePreview(const std::function<void()>& print, const QString& name, const QStringList& expected,
                            const char* printout) {
    printToPdf();
    // Counted before print() is called, since the PDF may already be written by the time it
    // returns.
    const qsizetype before = printedFiles().size();
    dialogs_test::BoxAnswerer errors("OK");
    WindowTaker preview(QStringLiteral("PreviewForm"), [name](QWidget* window) {
        screenshot(window, name + QStringLiteral("_preview"));
        if (auto* printIt = window->findChild<QAction*>(QStringLiteral("actPrint")))
            printIt->trigger();
        if (auto* close = window->findChild<QAction*>(QStringLiteral("actClose")))
            close->trigger();
    });
    print();
    EXPECT_TRUE(waitFor([&] { return preview.taken() > 0; })) << "no preview";
    const QString text = nextPrintout(before, name);
    EXPECT_EQ(errors.count(), 0) << errors.lastText().toStdString();
    EXPECT_FALSE(text.isEmpty()) << "no printout";
    expectTexts(text, expected, printout);
    return text;
}

}  // namespace acceptance
