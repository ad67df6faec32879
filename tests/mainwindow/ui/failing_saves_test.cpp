// A disk that no longer takes the day's part file while the measurement writes it every cycle, in the
// program as its entry wires it: the user gets one notice that names the document, and no window opens
// again and again, nor inside another one's event loop.

#include "foundation/text/lang.h"
#include "foundation/util/save_monitor.h"
#include "foundation/util/whole_file.h"
#include "mainwindow/document_samples_support.h"
#include "mainwindow/ui/program_wiring_fixture.h"
#include "support/full_disk.h"
#include "support/small_disk.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace mainwindow::ui {
namespace {

using foundation::text::GetText;

// The program's message boxes as they show and close: their texts, and how many were open at once.
class BoxWatch : public QObject {
public:
    BoxWatch() { qApp->installEventFilter(this); }
    ~BoxWatch() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool show = event->type() == QEvent::Show;
        if ((!show && event->type() != QEvent::Hide) || event->spontaneous())
            return false;
        auto* window = qobject_cast<QWidget*>(watched);
        QLabel* message =
            window && window->isWindow() ? window->findChild<QLabel*>(QStringLiteral("Message")) : nullptr;
        if (!message)
            return false;
        if (show) {
            texts << message->text();
            mostOpen = std::max(mostOpen, ++open);
        } else {
            --open;
            closedTexts << message->text();
        }
        return false;
    }

    QStringList texts;
    QStringList closedTexts;  // what the boxes said when they closed
    int open = 0;
    int mostOpen = 0;
};

// The disk of the day's parts: a small tmpfs where the test may mount one, else the file size limit of
// the process, which stops a write short in the same way.
class PartsDisk {
public:
    explicit PartsDisk(const QString& folder) : small_(QFile::encodeName(folder).toStdString(), 4 << 20) {}
    // Leaves about room bytes free.
    bool fill(std::size_t room) {
        if (small_.ok())
            return small_.fill(room);
        limit_.emplace(rlim_t(room));
        return limit_->ok();
    }
    void makeRoom() {
        if (small_.ok())
            small_.makeRoom();
        limit_.reset();
    }
    // The folder takes no write at all, as on a read-only file system; false where it cannot be made so.
    bool makeReadOnly() { return small_.ok() && small_.makeReadOnly(); }

private:
    testsupport::SmallDisk small_;
    std::optional<testsupport::FullDisk> limit_;
};

// The head of a catalogue text, before its first placeholder.
QString headOf(const char* name) {
    return GetText(0, QString::fromLatin1(name)).section(QLatin1Char('%'), 0, 0);
}

class FailingSaves : public WiredProgramTest {
protected:
    void SetUp() override {
        WiredProgramTest::SetUp();
        openWindow();
        mainwindow_test::buildSetUp(1000);
        data = folder() + "Data/";
        ASSERT_TRUE(QDir().mkpath(data));
        part = data + "26_12_17.VRG";
        disk.emplace(data);
        programDocuments()->setName(part);
        ASSERT_TRUE(programDocuments()->writePartFile(part, 0, kPeriodEnd));
        saved = readFile(part);
        // A document of many blocks of the disk, so that a write of it can stop in the middle.
        ASSERT_GT(saved.size(), 3 * 4096);
        cycle.setInterval(2);
        QObject::connect(&cycle, &QTimer::timeout, [this] { nextCycle(); });
        cycle.start();
    }
    void TearDown() override {
        cycle.stop();
        disk.reset();
        // Saving works again for the next test, also when this one failed half-way, without a notice.
        foundation::util::setSaveStateListener({});
        for (const QString& file : {part, data + "small.txt"})
            foundation::util::noteSaveOutcome(file, true);
        WiredProgramTest::TearDown();
    }

    // Each cycle writes the day's part, as the measurement's part save does, from the event loop of
    // whatever window is open then. Once the cycles are done the user closes each box that is open.
    void nextCycle() {
        if (cyclesLeft > 0) {
            --cyclesLeft;
            programDocuments()->writePartFile(part, 0, kPeriodEnd);
            return;
        }
        if (QWidget* box = QApplication::activeModalWidget()) {
            if (auto* ok = box->findChild<QPushButton*>(QStringLiteral("OK")))
                ok->click();
        }
    }
    void runCycles(int count) {
        cyclesLeft = count;
        ASSERT_TRUE(QTest::qWaitFor([this] { return cyclesLeft == 0; }, 60000));
        // What the last cycle posted is handled; the boxes it opens are closed meanwhile.
        QCoreApplication::sendPostedEvents();
        ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 60000));
    }

    static constexpr std::int32_t kPeriodEnd = 1000000;
    QString data;
    QString part;
    QByteArray saved;
    std::optional<PartsDisk> disk;
    QTimer cycle;
    int cyclesLeft = 0;
};

TEST_F(FailingSaves, ADocumentThatNoLongerFitsIsNamedInOneNoticeAndNoWindowRepeats) {
    ASSERT_TRUE(disk->fill(2 * 4096));
    EXPECT_TRUE(foundation::util::appendWhole(data + "small.txt", "fits\r\n")) << "room for the small files";
    BoxWatch boxes;
    runCycles(20);
    EXPECT_EQ(readFile(part), saved);
    EXPECT_EQ(boxes.mostOpen, 1) << "a window inside another one's event loop";
    ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join('\n').toStdString();
    EXPECT_TRUE(boxes.texts[0].startsWith(headOf("StResSavingFails"))) << boxes.texts[0].toStdString();
    EXPECT_TRUE(boxes.texts[0].contains(QDir::toNativeSeparators(part))) << boxes.texts[0].toStdString();

    // Room again: the next cycle saves the document, and the user hears so once.
    disk->makeRoom();
    runCycles(3);
    EXPECT_FALSE(foundation::util::savingFails());
    ASSERT_EQ(boxes.texts.size(), 2) << boxes.texts.join('\n').toStdString();
    EXPECT_TRUE(boxes.texts[1].startsWith(headOf("StResSavingWorksAgain"))) << boxes.texts[1].toStdString();
}

// A start on a full disk: a small file fails first, and the document fails while the notice of it is
// still open. The open notice names the document too; no warning of its own comes beside it, neither
// at that cycle nor at the cycles after.
TEST_F(FailingSaves, ADocumentThatFailsWhileTheNoticeIsOpenIsNamedInThatNotice) {
    ASSERT_TRUE(disk->fill(0));
    BoxWatch boxes;
    // The cycles run (and keep the notice open) from the first failure on.
    cyclesLeft = 20;
    EXPECT_FALSE(foundation::util::appendWhole(data + "small.txt", "does not fit\r\n"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.texts.size() == 1 || cyclesLeft == 0; }, 60000));
    ASSERT_EQ(boxes.texts.size(), 1);
    runCycles(20);
    EXPECT_EQ(boxes.mostOpen, 1) << "a box beside the notice";
    ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join('\n').toStdString();
    ASSERT_EQ(boxes.closedTexts.size(), 1);
    const QString notice = boxes.closedTexts[0];
    EXPECT_TRUE(notice.startsWith(headOf("StResSavingFails"))) << notice.toStdString();
    for (const QString& file : {data + "small.txt", part})
        EXPECT_EQ(notice.count(QDir::toNativeSeparators(file)), 1) << notice.toStdString();
}

// A small file failed first and the user has read that notice: the document that fails afterwards is
// named once, by the warning of its failed save, and not again at the cycles after.
TEST_F(FailingSaves, ADocumentThatFailsAfterTheNoticeOfAnotherFileIsNamedOnce) {
    ASSERT_TRUE(disk->fill(0));
    BoxWatch boxes;
    EXPECT_FALSE(foundation::util::appendWhole(data + "small.txt", "does not fit\r\n"));
    runCycles(0);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_FALSE(boxes.texts[0].contains(QDir::toNativeSeparators(part))) << boxes.texts[0].toStdString();
    runCycles(20);
    EXPECT_EQ(boxes.mostOpen, 1) << "a window inside another one's event loop";
    ASSERT_EQ(boxes.texts.size(), 2) << boxes.texts.join('\n').toStdString();
    EXPECT_TRUE(boxes.texts[1].contains(QDir::toNativeSeparators(part))) << boxes.texts[1].toStdString();
    EXPECT_TRUE(
        boxes.texts[1].startsWith(GetText(1862, QStringLiteral("StResCantCreateFile")).section('%', 0, 0)))
        << boxes.texts[1].toStdString();
}

}  // namespace
}  // namespace mainwindow::ui

namespace mainwindow::ui {
namespace {

// The folder of the day's parts refuses every write (a read-only file system): the small file that
// fails first opens the notice, and the part that fails at the next cycle leads it, named once; no
// warning of its own comes beside it. The part stays as it was.
TEST_F(FailingSaves, ADocumentInAReadOnlyFolderLeadsTheNoticeOfTheFailingSaves) {
    if (!disk->makeReadOnly())
        GTEST_SKIP() << "no read-only file system can be made here";
    BoxWatch boxes;
    cyclesLeft = 20;
    EXPECT_FALSE(foundation::util::appendWhole(data + "small.txt", "refused\r\n"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.texts.size() == 1 || cyclesLeft == 0; }, 60000));
    runCycles(20);
    EXPECT_EQ(boxes.mostOpen, 1) << "a box beside the notice";
    ASSERT_EQ(boxes.closedTexts.size(), 1) << boxes.texts.join('\n').toStdString();
    const QString notice = boxes.closedTexts[0];
    EXPECT_TRUE(notice.startsWith(headOf("StResSavingFails"))) << notice.toStdString();
    EXPECT_TRUE(notice.contains(GetText(0, QStringLiteral("StResWriteReadOnly")))) << notice.toStdString();
    const QString partShown = QDir::toNativeSeparators(part);
    const QString smallShown = QDir::toNativeSeparators(data + "small.txt");
    EXPECT_EQ(notice.count(partShown), 1) << notice.toStdString();
    EXPECT_EQ(notice.count(smallShown), 1) << notice.toStdString();
    EXPECT_LT(notice.indexOf(partShown), notice.indexOf(smallShown))
        << "the document first: " << notice.toStdString();
    EXPECT_EQ(readFile(part), saved);
}

}  // namespace
}  // namespace mainwindow::ui
