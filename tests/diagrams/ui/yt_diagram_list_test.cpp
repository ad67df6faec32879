// The Y/t diagram's stored form in the manager's diagram list: its bytes, several diagrams with their
// focus and tiling, a save killed midway, unknown kinds and wrong tags, its own data files.
#include "yt_diag_fixture.h"
#include "../record_fixture.h"
#include "diagrams/dia_list_block.h"
#include "diagrams/yt/yt_record.h"
#include "foundation/app/message_recorder.h"
#include "foundation/util/qja_file_stream.h"

#include <QFile>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

namespace {

using namespace diagrams;
using namespace diagrams::ui;
using namespace diagrams_test;

// Checks the stored layout from both ends. A single Y/t entry, whose first int32 follows the
// leading int16, takes 4 + 1133 bytes, and the 263-byte tail closes the list, so the file has 1402
// bytes. A changed field size shifts each offset used in the tests below.
TEST_F(YtManagerTest, AListWithOneYtDiagramAgainstItsBytes) {
    TDiag* d = addYt({0});
    d->setAbzissen(kYtT0, kYtT0 + 600);
    const QByteArray bytes = saved();
    // int16 1, int32 1, the window record, the line references, the header, the record, the tail.
    const int block = 291 + 6 + 12 + 523 + 4 + 297;
    ASSERT_EQ(bytes.size(), 2 + 4 + block + 263);
    EXPECT_EQ(bytes.left(6), QByteArray("\x01\x00\x01\x00\x00\x00", 6));
    QByteArray tail(263, '\0');
    // The tail holds a mark at 0, the focused index as an int16 at 4 and the tiling byte at 6.
    // With focus 0 and no tiling, everything after the mark is zero.
    poke32(tail, 0, 0x010101AA);
    poke16(tail, 4, 0);
    EXPECT_EQ(bytes.right(263), tail);
    // These four bytes stand directly before the 297-byte diagram record, at offset 6 + 291 + 6 +
    // 12 + 523 = 838.
    EXPECT_EQ(bytes.mid(6 + 291 + 6 + 12 + 523, 4), QByteArray("\x37\x21\x88\x91", 4));
    // Here 18 joins the 6 and 12 of the line references, and 301 joins the mark and its record,
    // which makes the same 1133 bytes as block.
    EXPECT_EQ(bytes.mid(6, 291 + 18 + 523 + 301), encodedBlock(*d));
}

TEST_F(YtManagerTest, ThreeDiagramsKeepTheirFocusAndTiling) {
    addYt({0});
    addYt({1});
    addYt({2});
    multi->tile();
    multi->SetFocused(1);
    const QByteArray bytes = saved();
    EXPECT_EQ(bytes.right(263).mid(4, 3), QByteArray("\x01\x00\x01", 3)) << "focus 1, tiled";
    ASSERT_TRUE(load(bytes));
    ASSERT_EQ(multi->GetAnzahlDias(), 3);
    EXPECT_EQ(multi->GetFocused(), 1);
    EXPECT_EQ(multi->arrangement(), Arrangement::Tiled);
    // A plain load leaves the document unchanged, unlike the layout stream at the end of this
    // test.
    EXPECT_FALSE(multi->NeedToSave());
    EXPECT_EQ(multi->GetDia(2)->GettDLineList(), std::vector<TDLine*>{lines.line(2)});

    // Without the tail: the last is focused and the stream stands after the last entry.
    const QByteArray noTail = bytes.left(bytes.size() - 263);
    // Receives the stream position after the load. A reader that looks for the tail and finds
    // other bytes, or the end of the data, must go back to the end of the last entry, or the next
    // block would lose its beginning.
    qint64 pos = 0;
    ASSERT_TRUE(load(noTail + QByteArray("RELAY"), &pos));
    EXPECT_EQ(pos, noTail.size()) << "a foreign next block is given back";
    EXPECT_EQ(multi->GetFocused(), 2);
    ASSERT_TRUE(load(noTail, &pos));
    EXPECT_EQ(pos, noTail.size());
    EXPECT_EQ(multi->GetAnzahlDias(), 3);

    // A layout stream replaces everything and marks the document changed.
    addYt({0});
    // Four diagrams exist at this point, so a count of 3 afterwards shows that the stream replaced
    // them; appending would give 7.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    ASSERT_TRUE(multi->LayoutfileStreamIn(&buffer));
    EXPECT_EQ(multi->GetAnzahlDias(), 3);
    EXPECT_TRUE(multi->NeedToSave());
}

// The new bytes must not reach the target path before Commit. A child process starts a save and
// dies before that call, and the parent then compares the file with the bytes read earlier.
TEST_F(YtManagerTest, ASaveKilledMidwayLeavesTheOldFile) {
    addYt({0});
    addYt({1});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("layout.vrl"));
    {
        foundation::util::TQJAFileStream file(path, true, false);
        ASSERT_TRUE(multi->SaveToFile(file));
        ASSERT_TRUE(file.Commit());
    }
    QFile before(path);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray old = before.readAll();
    before.close();
    // Makes the child save three diagrams while the file on disk holds two, so the old and new
    // contents can't be confused.
    addYt({2});
    // The child inherits a copy of the manager with its three diagrams, and its death leaves the
    // parent's objects untouched. SIGKILL can't be caught, so no destructor gets to tidy up or
    // finish the stream.
    const pid_t pid = fork();
    if (pid == 0) {
        foundation::util::TQJAFileStream file(path, true, false);
        multi->SaveToFile(file);
        ::kill(getpid(), SIGKILL);  // before the stream is finished
        // Reached only if the kill failed; the normal exit then makes the WIFSIGNALED check fail.
        _exit(3);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), old);
    QByteArray copy = old;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    // Empties the manager first, so the two diagrams counted below come from the buffer.
    multi->Neu();
    ASSERT_TRUE(multi->LoadFromFile(buffer));
    EXPECT_EQ(multi->GetAnzahlDias(), 2) << "the old layout reads whole";
}

// Entries before the unknown one are kept. The load returns false, the document counts as partly
// read, and the user gets one error beside one log entry.
TEST_F(YtManagerTest, AnUnknownKindStopsTheListAndMarksTheDocumentPartlyRead) {
    addYt({0});
    addYt({1});
    QByteArray bytes = saved();
    // The second entry's kind becomes one no class reads.
    const int second = 2 + 4 + 291 + 18 + 523 + 301;
    // An entry begins with its kind as an int32. The second entry starts at 6 + 1133 = 1139, right
    // behind the first block.
    poke32(bytes, second, 5);
    const foundation::app::MessageRecorder messages;
    EXPECT_FALSE(load(bytes));
    const QStringList damage = messages.texts(foundation::app::MessageKind::Error);
    const QStringList logged = messages.texts(foundation::app::MessageKind::Log);
    EXPECT_EQ(multi->GetAnzahlDias(), 1);
    EXPECT_TRUE(multi->partlyRead());
    ASSERT_EQ(damage.size(), 1);
    EXPECT_TRUE(damage[0].contains(QStringLiteral("unknown kind 5"))) << qPrintable(damage[0]);
    EXPECT_EQ(logged.size(), 1);
}

TEST_F(YtManagerTest, YtRecordWithAWrongInnerTagKeepsTheAxes) {
    TDiag* d = addYt({1});
    // Puts the line on axis 2 for this diagram, which leaves axis 1 unused; the checks after the
    // load tell the two apart.
    lines.line(1)->setAchse(d->Diahandle, 2);
    YAxisSet s;
    s.lower = -5;
    s.upper = 45;
    d->getTYAchse(2).setYAxisSet(s);
    const QByteArray bytes = saved();
    ASSERT_TRUE(load(bytes));
    auto* back = dynamic_cast<TDiag*>(multi->GetDia(0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getTYAchse(2).getOrdinata1(), -5) << "axis 2 carries its settings";
    EXPECT_EQ(back->getTYAchse(1).getYAxisSet(), YAxisSet{}) << "unused axis 1 stays as it was";

    QByteArray wrong = bytes;
    // Offset 906, which is 64 bytes into the record behind its four-byte mark at 838.
    const int inner = 2 + 4 + 291 + 18 + 523 + 4 + 64;
    poke32(wrong, inner, 0);
    // A wrong inner tag is no load error: the diagram is still made, but axis 2 has default
    // settings instead of -5 to 45.
    ASSERT_TRUE(load(wrong));
    // The load built new diagrams, so the pointer has to be fetched again.
    back = dynamic_cast<TDiag*>(multi->GetDia(0));
    EXPECT_EQ(back->getTYAchse(2).getYAxisSet(), YAxisSet{});

    // A cut record keeps the diagram's values and reports the damage.
    const foundation::app::MessageRecorder messages;
    // Leaves 100 of the 301 bytes that mark and record need.
    EXPECT_FALSE(load(bytes.left(2 + 4 + 291 + 18 + 523 + 100)));
    EXPECT_FALSE(messages.texts(foundation::app::MessageKind::Error).isEmpty());
}

TEST_F(YtManagerTest, OwnDataFilesGoThroughATemporaryFileAndFailuresAreLoggedOnce) {
    QTemporaryDir dir;
    TDiag* d = addYt({0});
    d->MorvenauPath = dir.filePath(QStringLiteral("OWN.RLM"));
    TDiag* e = addYt({1});
    e->MorvenauPath = QStringLiteral("/etc/passwd");
    QFile old(d->MorvenauPath);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("OLD");
    old.close();
    const foundation::app::MessageRecorder messages;
    // A set-up that fails: the old file stays whole.
    services().saveSetupForLines = [](QIODevice& s, const std::vector<TDLine*>&) {
        // Bytes are written before the failure is returned, so the check for "OLD" proves that
        // partial output stays out of the target file.
        s.write("SETUP");
        return false;
    };
    multi->SaveMorvenauFiles();
    multi->SaveMorvenauFiles();
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("OLD"));
    old.close();
    const QStringList logged = messages.texts(foundation::app::MessageKind::Log);
    // Two passes over two paths yield two entries, one for the failed set-up and one for the
    // refused path; the second pass adds nothing.
    EXPECT_EQ(logged.size(), 2) << "once per path: " << qPrintable(logged.join('\n'));
    EXPECT_EQ(multi->refusedMorvenauPaths(), QStringList{QStringLiteral("/etc/passwd")});

    services().saveSetupForLines = [](QIODevice& s, const std::vector<TDLine*>& ls) {
        s.write("SETUP");
        // Succeeds only when exactly one line is handed over, the one line that the diagram shows.
        return ls.size() == 1;
    };
    multi->SaveMorvenauFiles();
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    const QByteArray written = old.readAll();
    EXPECT_TRUE(written.startsWith("SETUP"));
    QByteArray tail(263, '\0');
    poke32(tail, 0, 0x010101AA);
    // A diagram's own file ends with the same 263-byte tail as a saved list, here with focus 0 and
    // no tiling.
    EXPECT_EQ(written.right(263), tail);
}

}  // namespace
