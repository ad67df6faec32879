// Layout files in the wired program: two diagrams and a picture screen saved and loaded back byte for
// byte, the layouts folder and the backup copy, the refusals that change nothing, a damaged block,
// the conditions of both buttons and the layout type of the dialogs.

#include "diagrams/ui/visual/visual_prj.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/settings/folders.h"
#include "foundation/settings/ini.h"
#include "foundation/text/lang.h"
#include "mainwindow/document_samples_support.h"
#include "mainwindow/documents/document_blocks.h"
#include "mainwindow/ui/visual_wiring.h"
#include "measuring/list/multi_line.h"
#include "views_window_fixture.h"

#include <QFile>
#include <QFileDialog>

namespace mainwindow::ui {
namespace {

// The folder number passed to welcherPfad. The path behind it is not constant: the first test
// saves a layout elsewhere and then reads the new folder back under the same number.
constexpr int kLayoutFolder = 17;

// A file that cannot be opened gives an empty array, not a failure, so a comparison proves
// something only when the expected bytes are known to be there.
QByteArray bytesOf(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// WriteOnly truncates, so a shorter array leaves no old tail behind. The file is flushed and
// closed when f goes out of scope. A failed ASSERT leaves only this helper, and the calling test
// runs on.
void writeBytes(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Replaces the two file choosers of the window by one that answers with the preset name and
// records each question, so the button handlers run without a modal dialog.
class LayoutWindow : public ViewsWindow {
protected:
    // A set-up with lines, two diagrams and a picture screen with one display.
    void openWithViews() {
        // The set-up has to come before the display is added below, because front() needs at least
        // one line in the snapshot.
        mainwindow_test::buildSetUp(3);
        openWindow();
        addDiagram(QStringLiteral("Kessel"));
        addDiagram(QStringLiteral("Halle"));
        diagrams::ui::tVisualPrj* project = visualProject();
        project->AddDrawing(QStringLiteral("/nowhere/hall.bmp"), QStringLiteral("Halle"));
        project->setVisual(0);
        project->addSimpleView(measuring::list::MultiLine().snapshot().front().get(), false);
        // The lambda reads chosen when it is called, not when it is installed, so save and load
        // can name a different file each time.
        window->chooseLayoutToSave = [this](const QString& folder, int help) {
            asked.push_back({folder, help});
            return chosen;
        };
        // Both choosers share one record; the help number tells them apart, 2020 for saving and
        // 2010 for opening.
        window->chooseLayoutToOpen = window->chooseLayoutToSave;
    }
    QStringList headers() const {
        QStringList texts;
        window->multiDia()->Iterate([&texts](diagrams::ui::TDiaBasis& d) { texts << d.GetHbText(); });
        return texts;
    }
    void save(const QString& file) {
        chosen = file;
        window->LayoutSpeichernunter();
    }
    void load(const QString& file) {
        chosen = file;
        window->LayoutOeffnenClick();
    }

    QString chosen;
    std::vector<std::pair<QString, int>> asked;
};

TEST_F(LayoutWindow, TwoDiagramsAndAScreenComeBackByteForByte) {
    openWithViews();
    foundation::settings::WriteIniBoolean(QStringLiteral("SYSTEM"), QStringLiteral("bakfile"), true);
    const QString layouts = foundation::settings::welcherPfad(kLayoutFolder, false);
    const QString first = layouts + QStringLiteral("/views.lof");
    save(first);
    ASSERT_TRUE(QFile::exists(first));
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_EQ(asked[0], (std::pair<QString, int>{layouts, 2020}));

    // Diagrams and screens are emptied first, so whatever appears after the load can only have
    // come from the file.
    window->multiDia()->Neu();
    visualProject()->Neu();
    ASSERT_TRUE(headers().isEmpty());
    load(first);
    EXPECT_EQ(asked.back().second, 2010);
    EXPECT_EQ(headers(), (QStringList{QStringLiteral("Kessel"), QStringLiteral("Halle")}));
    EXPECT_EQ(childTexts(views_node::kDiagramsRoot), headers());
    ASSERT_EQ(visualProject()->getScreenCount(), 1);
    EXPECT_EQ(visualProject()->getVisualScreenInfo(0)->GetCount(), 1);

    // Saved again over the first: the same bytes, the previous file kept as .BAK.
    const QByteArray bytes = bytesOf(first);
    // The bytes were read before this second save, so one array serves for both checks: the new
    // file and the backup of the old one.
    save(first);
    EXPECT_EQ(bytesOf(first), bytes);
    EXPECT_EQ(bytesOf(layouts + QStringLiteral("/views.BAK")), bytes);

    // The folder of the last chosen file becomes the layouts folder.
    QDir(folder()).mkdir(QStringLiteral("elsewhere"));
    // The folder must exist before the save. folder() already ends with a slash, while the layouts
    // path above needs one added.
    save(folder() + QStringLiteral("elsewhere/other.lof"));
    EXPECT_EQ(foundation::settings::welcherPfad(kLayoutFolder, false),
              folder() + QStringLiteral("elsewhere"));
}

TEST_F(LayoutWindow, AFileOfAnotherKindOrOfOtherDevicesIsRefusedAndChangesNothing) {
    openWithViews();
    const QString good = folder() + QStringLiteral("views.lof");
    window->SaveLayoutFile(good);
    QByteArray other = bytesOf(good);
    // Flipping the lowest bit changes the byte whatever it holds, 0x40 to 0x41 or 0x41 to 0x40,
    // and leaves the file length as it was.
    other[51] = static_cast<char>(other[51] ^ 0x01);
    writeBytes(folder() + QStringLiteral("other.lof"), other);
    QString error;
    // A whole document under the layout extension: the name fits, so only the content can give it
    // away.
    ASSERT_TRUE(writeDocumentFile(folder() + QStringLiteral("document.lof"), DocumentLayout::Whole, 0, 0,
                                  false, &error));

    const QStringList before = headers();
    dialogs_test::BoxAnswerer ok("OK");
    window->OeffnelayoutFile(folder() + QStringLiteral("other.lof"));
    window->OeffnelayoutFile(folder() + QStringLiteral("document.lof"));
    window->OeffnelayoutFile(folder() + QStringLiteral("missing.lof"));  // silently nothing
    // The texts are compared in the order of the calls: other.lof gives 1834, document.lof gives
    // 1833, and the missing file adds no third text.
    EXPECT_EQ(ok.texts(), (QStringList{foundation::text::GetText(1834, QStringLiteral("StResViewsTree8")),
                                       foundation::text::GetText(1833, QStringLiteral("StResViewsTree7"))}));
    EXPECT_EQ(headers(), before);
    EXPECT_EQ(visualProject()->getScreenCount(), 1);
    // A widget with updates disabled no longer repaints, so a load that stops early must leave
    // them enabled.
    EXPECT_TRUE(window->updatesEnabled());
}

TEST_F(LayoutWindow, ACutFileKeepsTheDiagramsReadBeforeTheDamage) {
    openWithViews();
    const QString file = folder() + QStringLiteral("views.lof");
    window->SaveLayoutFile(file);
    const QByteArray whole = bytesOf(file);
    window->multiDia()->Neu();
    // Only the diagrams are gone here and the picture screen is still saved, so the size
    // difference between the two files is what the diagrams take.
    window->SaveLayoutFile(folder() + QStringLiteral("none.lof"));
    // What the two diagrams take; cut inside the second: the first was read whole.
    const qsizetype diagramBytes = whole.size() - bytesOf(folder() + QStringLiteral("none.lof")).size();
    // Three quarters of the diagram bytes end about halfway through the second of two similar
    // diagrams: with 400 bytes, 300 are kept, 200 for the first and 100 of the second.
    writeBytes(file, whole.left(55 + diagramBytes * 3 / 4));

    dialogs_test::BoxAnswerer ok("OK");
    load(file);
    EXPECT_GE(ok.count(), 1);
    // The diagrams were cleared before the load, so this one was read from the cut file and is not
    // left over.
    EXPECT_EQ(headers(), QStringList{QStringLiteral("Kessel")});
    EXPECT_EQ(childTexts(views_node::kDiagramsRoot), headers());
    EXPECT_TRUE(window->updatesEnabled());
}

TEST_F(LayoutWindow, BothButtonsDoNothingWhileMeasuringOrWithoutLines) {
    // The window opens without a set-up, so the first two clicks meet a program that has no lines.
    openWindow();
    window->chooseLayoutToSave = [this](const QString& f, int help) {
        asked.push_back({f, help});
        return QString();
    };
    window->chooseLayoutToOpen = window->chooseLayoutToSave;
    window->LayoutSpeichernunter();
    window->LayoutOeffnenClick();
    EXPECT_TRUE(asked.empty());

    mainwindow_test::buildSetUp(3);
    foundation::app::GlobalNotify()->setMessungLaeuft(true);
    window->LayoutSpeichernunter();
    window->LayoutOeffnenClick();
    EXPECT_TRUE(asked.empty());

    // With lines present and no measurement running, each button asks once. This also shows that
    // the empty record before came from the conditions and not from choosers that were never
    // reached.
    foundation::app::GlobalNotify()->setMessungLaeuft(false);
    window->LayoutSpeichernunter();
    window->LayoutOeffnenClick();
    EXPECT_EQ(asked.size(), 2U);
}

TEST_F(LayoutWindow, TheDialogsAreOfTheLayoutTypeInTheLayoutsFolder) {
    mainwindow_test::buildSetUp(3);
    openWindow();
    QStringList filters;
    QString suffix;
    QString start;
    // The choosers are left alone here, so the real file dialog opens. The handler must be
    // registered before the click, because a modal dialog holds the call until it is closed.
    dialogs_test::whenModal([&](QWidget* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        ASSERT_NE(files, nullptr);
        // The values are copied out while the dialog is still open; the checks run after it has
        // been rejected.
        filters = files->nameFilters();
        suffix = files->defaultSuffix();
        start = files->directory().absolutePath();
        files->reject();
    });
    window->LayoutSpeichernunter();
    EXPECT_EQ(filters, QStringList{QStringLiteral("Corvada (*.LOF *.lof)")});
    EXPECT_EQ(suffix, QStringLiteral("lof"));
    EXPECT_EQ(start, foundation::settings::welcherPfad(kLayoutFolder, false));
}

}  // namespace
}  // namespace mainwindow::ui
