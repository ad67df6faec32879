// The measurement documents: the block order of each layout, the empty diagram list block, reading
// what is no document or no file, the backup rule, saving and opening with the program's objects, and
// damaged documents.

#include "mainwindow/documents/documents.h"

#include "mainwindow/document_samples_support.h"
#include "mainwindow/program_objects_fixture.h"
#include "mainwindow/recording_document_host.h"

#include "events/store/event_file.h"
#include "events/store/event_file_facade.h"
#include "events/store/event_fixtures.h"
#include "foundation/settings/ini.h"
#include "foundation/text/lang.h"
#include "foundation/time/rlm.h"
#include "foundation/util/log_device.h"
#include "foundation/util/qja_file_stream.h"
#include "logger/images/image_factory.h"
#include "logger/setup/darudezo.h"
#include "logger/tables/systemtabelle.h"
#include "mainwindow/measurement/online_export.h"
#include "mainwindow/program/main_settings.h"
#include "measuring/formula/vars_block.h"
#include "measuring/list/multi_line.h"
#include "measuring/relay/relais.h"
#include "support/full_disk.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>

namespace mainwindow {
namespace {

using mainwindow_test::allSamples;
using mainwindow_test::buildSetUp;

QByteArray le(std::uint32_t v) {
    return QByteArray(reinterpret_cast<const char*>(&v), 4);
}

// Where two files first differ (-1: nowhere), so that a failure says where.
qsizetype firstDifference(const QByteArray& a, const QByteArray& b) {
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] != b[i])
            return i;
    }
    return a.size() == b.size() ? -1 : std::min(a.size(), b.size());
}

template <typename T>
void put(QByteArray& bytes, qsizetype at, T value) {
    std::memcpy(bytes.data() + at, &value, sizeof(T));
}

bool containsTag(const QByteArray& bytes, std::uint32_t tag) {
    return bytes.contains(QByteArray(reinterpret_cast<const char*>(&tag), 4));
}

class Documents : public mainwindow_test::ProgramObjectsTest {
protected:
    void SetUp() override {
        ProgramObjectsTest::SetUp();
        documents = std::make_unique<TDocuments>(host);
        documents->ZustandNeu();
    }
    void TearDown() override {
        documentBlockHooks() = DocumentBlockHooks{};
        documents.reset();
        ProgramObjectsTest::TearDown();
    }

    RecordingDocumentHost host;
    std::unique_ptr<TDocuments> documents;
};

TEST_F(Documents, EachLayoutWritesItsBlocksInOrder) {
    buildSetUp(3);
    struct Case {
        DocumentLayout layout;
        QStringList blocks;
        bool rulesAndVariables;
    };
    const Case cases[] = {
        {DocumentLayout::Whole, {"diagrams", "relays", "evaluation", "visualisation"}, true},
        {DocumentLayout::PeriodPart, {"diagrams", "relays", "evaluation", "visualisation"}, false},
        {DocumentLayout::Partial, {"partial diagrams"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.layout));
        QStringList written;
        qint64 end = -1;
        // Each owner writes a four-byte block right where the one before it ended.
        auto block = [&](const char* name) {
            return [&written, &end, name](QIODevice& stream) {
                EXPECT_TRUE(end < 0 || stream.pos() == end) << name;
                written << QString::fromLatin1(name);
                const bool ok = stream.write("BLK!", 4) == 4;
                end = stream.pos();
                return ok;
            };
        };
        DocumentBlockHooks& hooks = documentBlockHooks();
        hooks.saveDiagramList = block("diagrams");
        hooks.saveDiagramListPart = [&](QIODevice& stream, std::int32_t from, std::int32_t to) {
            EXPECT_EQ(from, 110);
            EXPECT_EQ(to, 120);
            return block("partial diagrams")(stream);
        };
        hooks.saveRelays = block("relays");
        hooks.saveEvaluation = block("evaluation");
        hooks.saveVisualisation = block("visualisation");
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        QString error;
        ASSERT_TRUE(writeDocumentBlocks(buffer, c.layout, 110, 120, &error)) << error.toStdString();
        EXPECT_EQ(written, c.blocks);
        EXPECT_EQ(end, buffer.size());  // the last owner's block ends the file
        EXPECT_EQ(containsTag(buffer.data(), measuring::formula::kVarsMagic), c.rulesAndVariables);
    }
}

TEST_F(Documents, TheEmptyDiagramListBlockByteForByteAndWithoutItsTail) {
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    ASSERT_TRUE(writeEmptyDiagramListBlock(buffer));
    QByteArray expected("\x00\x00\xAA\x01\x01\x01\x00\x00\x00", 9);
    expected += QByteArray(256, '\0');
    EXPECT_EQ(buffer.data(), expected);

    // Read back; then an older block without the tail leaves the next block's bytes unread.
    for (const QByteArray& bytes : {expected + "NEXT", QByteArray("\x00\x00NEXT", 6)}) {
        QBuffer in;
        in.setData(bytes);
        in.open(QIODevice::ReadOnly);
        ASSERT_TRUE(readEmptyDiagramListBlock(in));
        EXPECT_EQ(in.read(4), "NEXT");
    }
    // A block with diagrams cannot be read without the diagram manager.
    QBuffer withDiagrams;
    withDiagrams.setData(QByteArray("\x01\x00\x01\x00\x00\x00", 6));
    withDiagrams.open(QIODevice::ReadOnly);
    EXPECT_FALSE(readEmptyDiagramListBlock(withDiagrams));
}

TEST_F(Documents, SaveAndOpenGiveTheSameSamplesAndSetUp) {
    buildSetUp(5);
    const auto before = allSamples();
    ASSERT_EQ(before.size(), 10u);
    documents->setName(folder() + "doc.VRG");
    ASSERT_TRUE(documents->SpeichereDatei());
    EXPECT_TRUE(QFileInfo::exists(folder() + "doc.EVT"));
    EXPECT_FALSE(documents->NeedToSave());
    documents->ZustandNeu();
    EXPECT_EQ(measuring::list::MultiLine().GetLineCount(), 0);
    ASSERT_TRUE(documents->OeffneDatei());
    EXPECT_EQ(allSamples(), before);
    EXPECT_EQ(logger::tables::SystemTables().GetCount(), 1);
    EXPECT_TRUE(host.warnings.isEmpty());
    EXPECT_EQ(documents->history().value(0), folder() + "doc.VRG");
}

// A save of the event file that a kill cut off between writing and renaming left its temporary file
// beside the document: opening the document removes it, and only that.
TEST_F(Documents, OpeningRemovesWhatAKilledEventFileSaveLeft) {
    buildSetUp(1);
    documents->setName(folder() + "doc.VRG");
    ASSERT_TRUE(documents->SpeichereDatei());
    const QDateTime hourAgo = QDateTime::currentDateTime().addSecs(-3600);
    for (const char* name : {"doc.EVT.QwErTy", "other.EVT.QwErTy", "doc.EVT.keep"}) {
        writeFile(folder() + name, "left");
        QFile f(folder() + name);
        ASSERT_TRUE(f.open(QIODevice::Append));
        ASSERT_TRUE(f.setFileTime(hourAgo, QFileDevice::FileModificationTime));
    }
    documents->ZustandNeu();
    ASSERT_TRUE(documents->OeffneDatei());
    EXPECT_FALSE(QFileInfo::exists(folder() + "doc.EVT.QwErTy"));
    EXPECT_TRUE(QFileInfo::exists(folder() + "other.EVT.QwErTy"));
    EXPECT_TRUE(QFileInfo::exists(folder() + "doc.EVT.keep"));
    EXPECT_TRUE(QFileInfo::exists(folder() + "doc.EVT"));
}

// A document whose diagrams were only partly read is not written back over itself: the first save
// warns and asks for another name; saves after that go to the new name.
TEST_F(Documents, APartlyReadDocumentIsSavedUnderAnotherName) {
    buildSetUp(2);
    const QString original = folder() + "doc.VRG";
    documents->setName(original);
    ASSERT_TRUE(documents->SpeichereDatei());
    const QByteArray originalBytes = readFile(original);
    bool damaged = true;
    documentBlockHooks().loadDiagramList = [&damaged](QIODevice& stream) {
        return readEmptyDiagramListBlock(stream) && !damaged;
    };
    documents->peers().partlyRead = [&damaged] { return damaged; };

    EXPECT_FALSE(documents->OeffneDatei());
    ASSERT_EQ(host.warnings.size(), 1);  // the damage
    EXPECT_TRUE(host.warnings[0].contains(QDir::toNativeSeparators(original))) << "which document is damaged?";
    host.saveAs = folder() + "copy.VRG";
    documents->SpeichernClick();
    ASSERT_EQ(host.warnings.size(), 2);
    EXPECT_EQ(documents->name(), host.saveAs);
    EXPECT_TRUE(QFileInfo::exists(host.saveAs));
    EXPECT_EQ(readFile(original), originalBytes);
    documents->SpeichernClick();
    EXPECT_EQ(host.warnings.size(), 2);

    // A document read whole saves under its own name.
    damaged = false;
    documents->setName(original);
    ASSERT_TRUE(documents->OeffneDatei());
    host.saveAs = folder() + "never.VRG";
    documents->SpeichernClick();
    EXPECT_EQ(host.warnings.size(), 2);
    EXPECT_EQ(documents->name(), original);
    EXPECT_FALSE(QFileInfo::exists(host.saveAs));
}

// Opening a document names the own data files that will not be written and asks once about the others;
// the answer decides whether they are written while measuring.
TEST_F(Documents, OpeningAsksOnceAboutTheDiagramsOwnDataFiles) {
    buildSetUp(2);
    const QString original = folder() + "doc.VRG";
    documents->setName(original);
    ASSERT_TRUE(documents->SpeichereDatei());
    const QStringList accepted{folder() + "a.RLM"};
    QStringList refused{QStringLiteral("relative.RLM")};
    std::optional<bool> allowed;
    documents->peers().ownDataFiles = [&] { return accepted; };
    documents->peers().refusedOwnDataFiles = [&] { return refused; };
    documents->peers().allowOwnDataFiles = [&](bool a) { allowed = a; };

    for (const auto answer : {DocumentHost::Answer::Yes, DocumentHost::Answer::No}) {
        host.warnings.clear();
        host.questions.clear();
        host.answer = answer;
        ASSERT_TRUE(documents->OeffneDatei());
        ASSERT_EQ(host.warnings.size(), 1);
        EXPECT_TRUE(host.warnings[0].contains("relative.RLM"));
        ASSERT_EQ(host.questions.size(), 1);
        EXPECT_TRUE(host.questions[0].contains(accepted[0]));
        EXPECT_EQ(allowed, answer == DocumentHost::Answer::Yes);
    }

    // Nothing refused: no warning.
    refused.clear();
    host.warnings.clear();
    ASSERT_TRUE(documents->OeffneDatei());
    EXPECT_TRUE(host.warnings.isEmpty());
}

// A changed relay table asks for a save like any other part of the document; a new document empties it.
TEST_F(Documents, AChangedRelayTableNeedsSavingUntilANewDocument) {
    documents->ZustandNeu();
    ASSERT_FALSE(documents->NeedToSave());
    measuring::relay::RelaisContainer().SetNTS(true);
    EXPECT_TRUE(documents->NeedToSave());
    documents->ZustandNeu();
    EXPECT_FALSE(documents->NeedToSave());
    EXPECT_EQ(measuring::relay::RelaisContainer().count(), 0);
}

// A document without samples whose event file holds records (a measurement start and log-ons write
// there): each save, the scheduler's "Starten" and a scheduled read-out save this way, and "Speichern
// unter" under its own name keeps every record of the file and the session's own event. Saved as a
// configuration under a new name it starts with an empty event file while the document's keeps its
// records; an event of the session that no file holds yet goes to the document's event file, not
// into the configuration's. Only events that no file can hold (of a document without name) go with
// the configuration.
TEST_F(Documents, SavingADocumentWithoutSamplesKeepsEveryEventRecord) {
    const QString document = folder() + "Demo.VRG";
    const auto recordsIn = [](const QString& file) {
        const events::EventFileContent content = events::readEventFile(file, 1000);
        EXPECT_TRUE(content.result.ok) << content.result.message.toStdString();
        QStringList channels;
        for (const auto& r : content.records)
            channels << r->channel();
        return channels.join(QLatin1Char('|')).toStdString();
    };
    const auto joined = [](const QStringList& channels) { return channels.join(QLatin1Char('|')).toStdString(); };
    buildSetUp(0);
    ASSERT_FALSE(measuring::list::MultiLine().HasDatas());
    documents->setName(document);
    ASSERT_TRUE(documents->SpeichereDatei());
    QStringList expected{"r1", "r2", "r3", "r4"};
    {
        events::EventFileWriter writer(folder() + "Demo.EVT");
        for (int i = 0; i < expected.size(); ++i)
            writer.write(events::test::withHandle(events::test::alarm(events::kLimitViolation, 100 + i, expected[i]), i));
        ASSERT_TRUE(writer.commit().ok);
    }
    struct Case {
        const char* name;
        std::function<void()> save;
    };
    const Case cases[] = {
        {"Speichern", [this] { documents->SpeichernClick(); }},
        {"Speichern unter under its own name",
         [this, document] {
             host.saveAs = document;
             documents->SpeichernunterClick();
         }},
    };
    events::tEventFile& store = *events::eventFile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        documents->setName(document);
        ASSERT_TRUE(documents->OeffneDatei());
        ASSERT_EQ(store.GetCount(), expected.size());
        const QString session = QStringLiteral("logon %1").arg(expected.size());
        store.Add(events::test::alarm(events::kUserEvent, 500, session));
        expected << session;
        c.save();
        EXPECT_EQ(recordsIn(folder() + "Demo.EVT"), joined(expected));
        EXPECT_EQ(store.GetCount(), expected.size());
    }

    // Saved as a configuration under a name without an event file: it starts empty.
    host.saveAs = folder() + "Konfig.VRG";
    documents->KonfigurationspeichernClick();
    ASSERT_TRUE(QFileInfo::exists(folder() + "Konfig.VRG"));
    EXPECT_EQ(recordsIn(folder() + "Konfig.EVT"), "");
    EXPECT_EQ(recordsIn(folder() + "Demo.EVT"), joined(expected));
    // An event that no file holds yet goes to the document's event file.
    documents->setName(document);
    ASSERT_TRUE(documents->OeffneDatei());
    store.Add(events::test::alarm(events::kUserEvent, 600, QStringLiteral("unsaved")));
    host.saveAs = folder() + "Konfig2.VRG";
    documents->KonfigurationspeichernClick();
    EXPECT_EQ(recordsIn(folder() + "Konfig2.EVT"), "");
    EXPECT_EQ(recordsIn(folder() + "Demo.EVT"), joined(expected + QStringList{"unsaved"}));
    // A document without name has no event file: its events go with the configuration.
    documents->ZustandNeu();
    buildSetUp(0);
    documents->setName(QString());
    store.Add(events::test::alarm(events::kUserEvent, 700, QStringLiteral("nameless")));
    host.saveAs = folder() + "Konfig3.VRG";
    documents->KonfigurationspeichernClick();
    EXPECT_EQ(recordsIn(folder() + "Konfig3.EVT"), "nameless");
}

TEST_F(Documents, WhatIsNoDocumentOrNoFileLeavesAnEmptyDocumentWithoutName) {
    writeFile(folder() + "text.VRG", "This is a text, not a measurement document.\n");
    struct Case {
        QString file;
        int text;
        const char* name;
        bool named;
    };
    const Case cases[] = {
        {folder() + "text.VRG", 1390, "StResFileNotCompatible", true},
        {folder() + "missing.VRG", 1391, "StResFileNotFound", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        buildSetUp(2);
        host.warnings.clear();
        documents->setName(c.file);
        EXPECT_FALSE(documents->OeffneDatei());
        EXPECT_EQ(documents->name(), QString());
        EXPECT_EQ(measuring::list::MultiLine().GetLineCount(), 0);
        EXPECT_EQ(logger::tables::SystemTables().GetCount(), 0);
        ASSERT_EQ(host.warnings.size(), 1);
        QString expected = foundation::text::GetText(c.text, QString::fromLatin1(c.name));
        if (c.named)
            expected = expected.arg(c.file);
        EXPECT_EQ(host.warnings[0], expected);
    }
}

// Datei > Öffnen or a recent-file entry naming a file that is no document (the event file beside a
// document, a text) or that is gone: only the warning says so. The open document, its name, the
// recent list and [Lastopened] stay as they were.
TEST_F(Documents, AnOpenThatFailsChangesNothing) {
    buildSetUp(2);
    const QString open = folder() + "doc.VRG";
    documents->setName(open);
    ASSERT_TRUE(documents->SpeichereDatei());
    ASSERT_TRUE(QFileInfo::exists(folder() + "doc.EVT"));
    writeFile(folder() + "text.VRG", "This is a text, not a measurement document.\n");
    const QStringList history = documents->history();
    ASSERT_EQ(history, QStringList{open});
    const auto samples = allSamples();
    enum class Way { Menu, Recent };
    const struct {
        Way way;
        QString file;
        int text;
        const char* name;
    } cases[] = {
        {Way::Menu, folder() + "doc.EVT", 1390, "StResFileNotCompatible"},
        {Way::Menu, folder() + "text.VRG", 1390, "StResFileNotCompatible"},
        {Way::Menu, folder() + "missing.VRG", 1391, "StResFileNotFound"},
        {Way::Recent, folder() + "text.VRG", 1390, "StResFileNotCompatible"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        host.warnings.clear();
        host.openAs = c.file;
        if (c.way == Way::Menu)
            documents->OeffnenClick();
        else
            documents->DateiHistoryClick(c.file);
        ASSERT_EQ(host.warnings.size(), 1);
        EXPECT_TRUE(host.warnings[0].startsWith(
            foundation::text::GetText(c.text, QString::fromLatin1(c.name)).section(QLatin1Char('%'), 0, 0)));
        EXPECT_EQ(documents->name(), open);
        EXPECT_EQ(documents->history(), history);
        EXPECT_EQ(readDocumentHistory(), history) << "[Lastopened]";
        EXPECT_EQ(allSamples(), samples) << "the open document stays";
        EXPECT_EQ(logger::tables::SystemTables().GetCount(), 1);
    }
    // A document opens as before, and enters the list.
    host.openAs = open;
    documents->ZustandNeu();
    documents->OeffnenClick();
    EXPECT_EQ(allSamples(), samples);
    EXPECT_EQ(readDocumentHistory(), QStringList{open});
}

TEST_F(Documents, WithBakfileTwoSavesLeaveOneBackupHoldingThePreviousVersion) {
    foundation::settings::WriteIniBoolean("SYSTEM", "bakfile", true);
    buildSetUp(2);
    documents->setName(folder() + "doc.VRG");
    ASSERT_TRUE(documents->SpeichereDatei());
    const QByteArray first = readFile(folder() + "doc.VRG");
    EXPECT_FALSE(QFileInfo::exists(folder() + "doc.BAK"));
    measuring::line::TWertRecord r;
    measuring::line::BelegeWertRecord(r, 500, 0, 7.0);
    measuring::list::MultiLine().FindALineByNumber(0)->AddDatenNoAction(3, r);
    ASSERT_TRUE(documents->SpeichereDatei());
    EXPECT_EQ(readFile(folder() + "doc.BAK"), first);
    EXPECT_NE(readFile(folder() + "doc.VRG"), first);
    EXPECT_EQ(QDir(folder()).entryList({"*.BAK"}, QDir::Files).size(), 1);
}

TEST_F(Documents, AWriteThatFailsKeepsThePreviousFileAndTellsTheWindow) {
    buildSetUp(2);
    documents->setName(folder() + "doc.VRG");
    ASSERT_TRUE(documents->SpeichereDatei());
    const QByteArray saved = readFile(folder() + "doc.VRG");
    // The diagram owner's block fails half-way.
    documentBlockHooks().saveDiagramList = [](QIODevice& stream) {
        stream.write("half", 4);
        return false;
    };
    QString error;
    EXPECT_FALSE(writeDocumentFile(folder() + "doc.VRG", DocumentLayout::Whole, 0, 0, false, &error));
    EXPECT_EQ(readFile(folder() + "doc.VRG"), saved);
    EXPECT_FALSE(error.isEmpty());
    // A folder that does not exist: nothing is written, the program goes on.
    EXPECT_FALSE(writeDocumentFile(folder() + "no/such/doc.VRG", DocumentLayout::Whole, 0, 0, false, &error));
}

// The online text export: the first row after a start carries the head, also into a file that exists;
// later rows are appended without it; a part switch appends a new head.
TEST_F(Documents, TheFirstOnlineExportRowAfterAStartCarriesTheHead) {
    buildSetUp(1);
    const QString document = folder() + "online.VRG";
    const QString target = OnlineTextExport::targetOf(document);
    EXPECT_EQ(QFileInfo(target).fileName(), "online.TXT");
    writeFile(target, "earlier;row\r\n");
    measuring::list::tMultiLine& lines = measuring::list::MultiLine();
    lines.StartMessung();
    OnlineTextExport onlineExport;
    onlineExport.forgetLastFile();
    onlineExport.PrepareOnlineAscii(document, QString(), false);
    onlineExport.PrepareOnlineAscii(document, QString(), false);
    QList<QByteArray> rows = readFile(target).trimmed().split('\n');
    ASSERT_EQ(rows.size(), 1 + 3 + 2);
    EXPECT_EQ(rows[0].trimmed(), "earlier;row");
    for (int r = 1; r <= 3; ++r)
        EXPECT_TRUE(rows[r].startsWith(';')) << r;  // the head: line texts
    for (int r = 4; r <= 5; ++r)
        EXPECT_FALSE(rows[r].startsWith(';')) << r;  // date and time first
    // A part switch to a file that exists (a new start in the same document) puts a new head after
    // the rows written so far; none is lost.
    onlineExport.PrepareOnlineAscii(document, QString(), true);
    const QList<QByteArray> before = rows;
    rows = readFile(target).trimmed().split('\n');
    ASSERT_EQ(rows.size(), 1 + 3 + 2 + 3 + 1);
    for (qsizetype r = 0; r < before.size(); ++r)
        EXPECT_EQ(rows[r].trimmed(), before[r].trimmed()) << r;
    EXPECT_TRUE(rows[6].startsWith(';'));
    EXPECT_FALSE(rows[9].startsWith(';'));
    lines.BeendeMessung();
}

// The installation's fixed online file holds the latest row alone; the document's file is not written.
TEST_F(Documents, TheFixedOnlineFileHoldsTheLatestRowAlone) {
    buildSetUp(1);
    const QString document = folder() + "online.VRG";
    EXPECT_EQ(QFileInfo(OnlineTextExport::fixedFileName()).fileName(), "Export.TXT");
    EXPECT_EQ(QFileInfo(OnlineTextExport::fixedFileName()).absolutePath(),
              QFileInfo(folder()).absolutePath());
    writeFile(OnlineTextExport::fixedFileName(), "earlier;row\r\n");
    measuring::list::tMultiLine& lines = measuring::list::MultiLine();
    lines.StartMessung();
    OnlineTextExport onlineExport;
    onlineExport.setFixedFile(true);
    onlineExport.forgetLastFile();
    onlineExport.PrepareOnlineAscii(document, QString(), true);
    onlineExport.PrepareOnlineAscii(document, QString(), false);
    const QList<QByteArray> rows = readFile(OnlineTextExport::fixedFileName()).trimmed().split('\n');
    ASSERT_EQ(rows.size(), 1);
    EXPECT_FALSE(rows[0].startsWith(';') || rows[0].startsWith("earlier"));  // date and time first
    EXPECT_FALSE(QFileInfo::exists(OnlineTextExport::targetOf(document)));
    lines.BeendeMessung();
}

// While the disk is full the rows of the cycles wait; once the file takes them again they are written
// in their order before the next cycle's row. Beyond the limit of waiting rows the oldest are given up
// (a head among them goes on with the next rows), and the log names the first and the last of them.
TEST_F(Documents, TheOnlineExportWritesTheRowsOfAFullDiskOnceThereIsRoom) {
    buildSetUp(1);
    const QString document = folder() + "online.VRG";
    const QString target = OnlineTextExport::targetOf(document);
    measuring::list::tMultiLine& lines = measuring::list::MultiLine();
    const std::int32_t start = foundation::time::rlm().GMD();
    const auto timeOf = [start](int cycle) {
        return foundation::time::rlm().ReturnDateTimeString(start + 10 * cycle);
    };
    const auto rowTimes = [&target] {
        QStringList times;
        for (const QByteArray& row : readFile(target).split('\n')) {
            if (!row.trimmed().isEmpty() && !row.startsWith(';'))
                times << QString::fromLatin1(row).section(QLatin1Char(';'), 0, 0);
        }
        return times;
    };
    // The sizes of the head and of one row.
    lines.StartMessung();
    OnlineTextExport measure;
    measure.PrepareOnlineAscii(document, QString(), false, start);
    const qsizetype headAndRow = QFileInfo(target).size();
    measure.PrepareOnlineAscii(document, QString(), false, start + 10);
    const qsizetype row = QFileInfo(target).size() - headAndRow;
    const qsizetype headLines = readFile(target).count('\n') - 2;
    lines.BeendeMessung();

    struct Case {
        int failFrom;  // cycles 1 to 7; these cannot be written
        int failTo;
        qsizetype limit;
        std::vector<int> missing;
    };
    for (const Case& c :
         {Case{3, 6, 100 * row, {}}, Case{3, 6, 2 * row, {3, 4}}, Case{1, 4, headAndRow + row, {1, 2}}}) {
        SCOPED_TRACE(testing::Message() << c.failFrom << "-" << c.failTo << ", " << c.limit << " bytes");
        QFile::remove(target);
        lines.StartMessung();
        OnlineTextExport onlineExport;
        QStringList logged;
        onlineExport.setLog([&logged](const QString& text) { logged << text; });
        onlineExport.setWaitingLimit(c.limit);
        QStringList expected;
        for (int cycle = 1; cycle <= 7; ++cycle) {
            const qint64 before = QFileInfo(target).size();
            const bool full = cycle >= c.failFrom && cycle <= c.failTo;
            {
                std::optional<testsupport::FullDisk> disk;
                if (full)
                    disk.emplace(rlim_t(before));
                onlineExport.PrepareOnlineAscii(document, QString(), false, start + 10 * cycle);
            }
            EXPECT_TRUE(!full || QFileInfo(target).size() == before) << cycle << ": a row on a full disk";
            if (std::find(c.missing.begin(), c.missing.end(), cycle) == c.missing.end())
                expected << timeOf(cycle);
        }
        lines.BeendeMessung();
        EXPECT_EQ(rowTimes(), expected);
        const QList<QByteArray> rows = readFile(target).split('\n');
        for (qsizetype r = 0; r < rows.size(); ++r)
            EXPECT_EQ(rows[r].startsWith(';'), r < headLines) << r << ": the head, once, at the top";
        // The log line of given-up rows, in the program's words, with any file and times.
        QString missingLine =
            QRegularExpression::escape(foundation::text::GetText(0, "StResOnlineExportRowsMissing"));
        for (const char* place : {"\\%1", "\\%2", "\\%3"})
            missingLine.replace(QString::fromLatin1(place), QStringLiteral(".*"));
        const QStringList missingNamed =
            logged.filter(QRegularExpression(QLatin1Char('^') + missingLine + QLatin1Char('$')));
        if (c.missing.empty()) {
            EXPECT_TRUE(missingNamed.isEmpty()) << logged.join('\n').toStdString();
            continue;
        }
        ASSERT_EQ(missingNamed.size(), 1) << logged.join('\n').toStdString();
        EXPECT_TRUE(missingNamed[0].contains(timeOf(c.missing.front())) &&
                    missingNamed[0].contains(timeOf(c.missing.back())))
            << missingNamed[0].toStdString();
    }
}

// Documents whose records break their layouts: opening one names every damaged record in the log
// window and reads it within its layout; saving it again writes no damage back, so that the saved file
// opens without a word. An undamaged document saves byte for byte as it came.
class DamagedDocuments : public Documents {
protected:
    void SetUp() override {
        Documents::SetUp();
        foundation::util::LogDevice().Assign([this](const QString& line) { log << line; });
    }
    void TearDown() override {
        foundation::util::LogDevice().Close();
        Documents::TearDown();
    }

    // Opens path (logging what it names) and saves it as saved; answers the log of the opening.
    QString openAndSaveAs(const QString& path, const QString& saved) {
        log.clear();
        documents->setName(path);
        EXPECT_TRUE(documents->OeffneDatei());
        const QString opened = log.join(QString());  // long lines reach the log in pieces
        documents->setName(saved);
        EXPECT_TRUE(documents->SpeichereDatei());
        return opened;
    }

    QStringList log;
};

TEST_F(DamagedDocuments, EachDamageIsNamedReadWithinItsLayoutAndNeverWrittenBack) {
    mainwindow_test::buildSetUp(5);
    const QString original = folder() + "doc.VRG";
    documents->setName(original);
    ASSERT_TRUE(documents->SpeichereDatei());
    // A first load sets the tags the set-up leaves out of new records; from then on the document
    // reads and writes itself byte for byte.
    openAndSaveAs(original, folder() + "tagged.VRG");
    const QByteArray good = readFile(folder() + "tagged.VRG");
    // The channel records follow the first FA145BC2h tag and their count; the first line's sample
    // blocks follow its sample tag and their count.
    const qsizetype channels = good.indexOf(le(0xFA145BC2)) + 6;
    const qsizetype samples = good.indexOf(le(0x323898AA) + le(0xDAA20002)) + 10;
    ASSERT_GT(channels, 6);
    ASSERT_GT(samples, channels);
    const qsizetype record2 = channels + 416;
    const qsizetype entry3 = samples + 2 * 20;

    struct Case {
        const char* what;
        std::function<void(QByteArray&)> damage;
        QStringList named;                         // in the log of the opening
        std::function<void(QByteArray&)> readAs;  // the damaged bytes as saved again; none: as before
    };
    const Case cases[] = {
        {"undamaged", [](QByteArray&) {}, {}, nullptr},
        {"layout mark", [&](QByteArray& b) { put<std::int16_t>(b, record2 + 414, 0x1234); },
         {"2 (", "layout mark", "4660", "-7718"}, nullptr},
        {"unusable mark", [&](QByteArray& b) { b[channels] = 7; }, {"1 (", "unusable mark", ": 7"}, nullptr},
        {"length beyond the capacity", [&](QByteArray& b) { b[record2 + 160] = char(200); },
         {"2 (", "formula text", "200", "50"}, [&](QByteArray& b) { b[record2 + 160] = 50; }},
        {"short name length", [&](QByteArray& b) { b[channels + 51] = 11; }, {"1 (", "short name", "11", "10"},
         [&](QByteArray& b) { b[channels + 51] = 10; }},
        {"time tag of no kind", [&](QByteArray& b) { put<std::uint16_t>(b, entry3 + 9, 0x1234); },
         {"ZeitTag", "0x1234", "0x0", " 3,"}, nullptr},
        {"milliseconds beyond a second",
         [&](QByteArray& b) {
             put<std::uint16_t>(b, entry3 + 9, 0xCDF0);
             put<std::int32_t>(b, entry3 + 11, 5000);
         },
         {"Zeit2", "5000", "-2145830400"},
         [&](QByteArray& b) {
             put<std::uint16_t>(b, entry3 + 9, 0xCDF0);
             put<std::int32_t>(b, entry3 + 11, -2145830400);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray damaged = good;
        c.damage(damaged);
        writeFile(folder() + "damaged.VRG", damaged);
        const QString opened = openAndSaveAs(folder() + "damaged.VRG", folder() + "saved.VRG");
        EXPECT_EQ(opened.isEmpty(), c.named.isEmpty()) << opened.toStdString();
        for (const QString& part : c.named)
            EXPECT_TRUE(opened.contains(part)) << part.toStdString() << " in " << opened.toStdString();

        QByteArray expected = good;
        if (c.readAs)
            c.readAs(expected);
        EXPECT_EQ(firstDifference(readFile(folder() + "saved.VRG"), expected), -1);
        // The program's own readers find nothing to name in what it wrote.
        EXPECT_TRUE(openAndSaveAs(folder() + "saved.VRG", folder() + "again.VRG").isEmpty());
        EXPECT_EQ(firstDifference(readFile(folder() + "again.VRG"), expected), -1);
    }
    EXPECT_TRUE(host.warnings.isEmpty()) << host.warnings.join('\n').toStdString();
}

}  // namespace
}  // namespace mainwindow
