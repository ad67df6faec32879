// The events of a document without a name (logons, the program's start) are in no event file: when
// the store drops them they reach the text log, and never another document's event file; saved under a
// name, they go into that name's event file alone.

#include "mainwindow/documents/documents.h"
#include "mainwindow/documents/event_file_keeper.h"

#include "mainwindow/document_samples_support.h"
#include "mainwindow/program_objects_fixture.h"
#include "mainwindow/recording_document_host.h"

#include "events/eventlog/cell_texts.h"
#include "events/eventlog/text_log_lines.h"
#include "events/store/event_file.h"
#include "events/store/event_file_facade.h"
#include "events/store/event_fixtures.h"
#include "events/users/user_events.h"
#include "foundation/text/lang.h"
#include "foundation/time/rlm.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace mainwindow {
namespace {

using events::users::kLoggedOff;
using events::users::kLoggedOn;
using events::users::userEvent;
using foundation::text::GetText;

class EventsOfNoDocument : public mainwindow_test::ProgramObjectsTest {
protected:
    static constexpr std::int32_t kLogon = 1'100'000'000;

    void SetUp() override {
        ProgramObjectsTest::SetUp();
        documents = std::make_unique<TDocuments>(host);
        documents->ZustandNeu();
        mainwindow_test::buildSetUp(0);
    }
    void TearDown() override {
        documents.reset();
        ProgramObjectsTest::TearDown();
    }

    events::tEventFile& store() { return *events::eventFile(); }
    QString textLog() const { return folder() + "Logfile.txt"; }
    QStringList textLogLines() const {
        return QString::fromLatin1(readFile(textLog())).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    static QStringList channelsIn(const QString& eventFile) {
        const events::EventFileContent content = events::readEventFile(eventFile, 1000);
        EXPECT_TRUE(content.result.ok) << content.result.message.toStdString();
        QStringList channels;
        for (const auto& r : content.records)
            channels << r->channel();
        return channels;
    }
    static QStringList textLogLinesOf(const QString& eventFile) {
        QStringList lines;
        for (const auto& r : events::readEventFile(eventFile, 1000).records)
            lines << events::eventlog::textLogLine(*r->record());
        return lines;
    }
    static QStringList userNamesIn(const QString& eventFile) {
        QStringList names;
        for (const auto& r : events::readEventFile(eventFile, 1000).records)
            names << r->record()->text(events::field::UserName);
        return names;
    }
    // The empty document without a name, holding the logon and logoff of "Anna" and nothing else, with
    // nothing in the text log yet.
    void logonsWithoutName() {
        documents->ZustandNeu();
        documents->setName(QString());
        ASSERT_TRUE(store().GetFileName().isEmpty());
        store().Add(userEvent(QStringLiteral("Anna"), 1, kLoggedOn, QStringLiteral("-"), kLogon));
        store().Add(userEvent(QStringLiteral("Anna"), 1, kLoggedOff, QStringLiteral("-"), kLogon + 60));
        QFile::remove(textLog());
    }
    // The line each of them leaves in the text log: time, the event log's tab, user, then level, action
    // and description as the event log shows them.
    static QString expectedLine(std::int32_t time, std::uint8_t action) {
        return GetText(0, QStringLiteral("StResEventInNoFile"))
            .arg(foundation::time::rlm().ReturnDateTimeString(time),
                 GetText(0, QStringLiteral("PageControl1Item4TPageControlTfrmEventliste")), QStringLiteral("Anna"),
                 QStringList{events::eventlog::userLevelText(1), events::eventlog::userActionText(action),
                             QStringLiteral("-")}
                     .join(QStringLiteral(", ")));
    }

    RecordingDocumentHost host;
    std::unique_ptr<TDocuments> documents;
};

TEST_F(EventsOfNoDocument, DroppedTheyReachTheTextLogAndNoOtherDocumentsEventFile) {
    // Another document, with one record of its own in its event file.
    const QString other = folder() + "Other.VRG";
    documents->setName(other);
    ASSERT_TRUE(documents->SpeichereDatei());
    store().Add(events::test::alarm(events::kLimitViolation, kLogon - 600, QStringLiteral("own")));
    ASSERT_TRUE(documents->SpeichereDatei());
    const QStringList otherRecords{"own"};
    ASSERT_EQ(channelsIn(folder() + "Other.EVT"), otherRecords);

    const struct {
        const char* way;
        std::function<void()> drop;
    } cases[] = {
        {"Neu", [this] { documents->NeuClick(); }},
        {"Oeffnen another document",
         [this, other] {
             host.openAs = other;
             documents->OeffnenClick();
         }},
        {"Konfiguration laden",
         [this, other] {
             host.openAs = other;
             documents->KonfigurationladenClick();
         }},
        {"the program's end", [this] { EventFileKeeper keeper(*documents); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        logonsWithoutName();
        // Held in memory only, they ask nobody to save.
        EXPECT_FALSE(documents->NeedToSave());
        host.questions.clear();
        c.drop();
        EXPECT_EQ(textLogLines(),
                  (QStringList{expectedLine(kLogon, kLoggedOn), expectedLine(kLogon + 60, kLoggedOff)}));
        EXPECT_EQ(channelsIn(folder() + "Other.EVT"), otherRecords);
        EXPECT_EQ(host.questions, QStringList{});
    }
}

// "Teilmessung speichern..." writes the events of the chosen range into the part's event file and
// leaves the document without a name empty of events: each of the others, and each the part's file
// could not take, is one line in the text log, and a later drop logs none of them again.
TEST_F(EventsOfNoDocument, APartSavedApartHoldsThoseOfItsRangeAndTheTextLogTheRest) {
    const QString logon = expectedLine(kLogon, kLoggedOn);
    const QString logoff = expectedLine(kLogon + 60, kLoggedOff);
    const struct {
        const char* range;
        std::int32_t from;
        std::int32_t to;
        bool partEventFileWritable;
        QStringList inPart;
        QStringList logged;
    } cases[] = {
        {"both", kLogon, kLogon + 60, true, {logon, logoff}, {}},
        {"the logon alone", kLogon - 30, kLogon + 30, true, {logon}, {logoff}},
        {"the logoff alone", kLogon + 30, kLogon + 90, true, {logoff}, {logon}},
        {"neither", kLogon + 100, kLogon + 200, true, {}, {logon, logoff}},
        {"both, the part's event file not writable", kLogon, kLogon + 60, false, {}, {logon, logoff}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.range);
        const QString part = folder() + "Part.VRG";
        const QString partEvents = folder() + "Part.EVT";
        QFile::remove(part);
        QDir(partEvents).removeRecursively();
        QFile::remove(partEvents);
        if (!c.partEventFileWritable) {
            ASSERT_TRUE(QDir().mkpath(partEvents));  // a folder where the file would go
        }
        logonsWithoutName();
        host.saveAs = part;
        host.partRange = {c.from, c.to};
        documents->TeilmessungspeichernClick();
        ASSERT_TRUE(QFile::exists(part));
        if (c.partEventFileWritable) {
            EXPECT_EQ(textLogLinesOf(partEvents), c.inPart);
        }
        EXPECT_EQ(textLogLines(), c.logged);
        EXPECT_FALSE(documents->hasName());
        documents->NeuClick();
        EXPECT_EQ(textLogLines(), c.logged) << "the held events are logged once";
    }
}

TEST_F(EventsOfNoDocument, APartOfANamedDocumentLeavesItsEventsInItsFileAndTheStore) {
    logonsWithoutName();
    host.saveAs = folder() + "Named.VRG";
    documents->SpeichernClick();
    ASSERT_EQ(documents->name(), host.saveAs);
    host.saveAs = folder() + "Part.VRG";
    host.partRange = {kLogon - 30, kLogon + 30};
    documents->TeilmessungspeichernClick();
    EXPECT_EQ(textLogLinesOf(folder() + "Part.EVT"), QStringList{expectedLine(kLogon, kLoggedOn)});
    EXPECT_EQ(documents->name(), folder() + "Named.VRG");
    EXPECT_EQ(store().GetFileName(), folder() + "Named.EVT");
    EXPECT_EQ(events::eventlog::textLogLines(store()),
              (QStringList{expectedLine(kLogon, kLoggedOn), expectedLine(kLogon + 60, kLoggedOff)}));
    EXPECT_EQ(userNamesIn(folder() + "Named.EVT"), (QStringList{"Anna", "Anna"}));
    EXPECT_FALSE(QFile::exists(textLog()));
}

TEST_F(EventsOfNoDocument, SavedUnderANameTheyAreInItsEventFileAndNotInTheTextLog) {
    logonsWithoutName();
    host.saveAs = folder() + "Named.VRG";
    documents->SpeichernClick();
    ASSERT_EQ(documents->name(), host.saveAs);
    EXPECT_EQ(userNamesIn(folder() + "Named.EVT"), (QStringList{"Anna", "Anna"}));
    documents->NeuClick();
    { EventFileKeeper keeper(*documents); }
    EXPECT_FALSE(QFile::exists(textLog()));
    EXPECT_EQ(userNamesIn(folder() + "Named.EVT"), (QStringList{"Anna", "Anna"}));
}

}  // namespace
}  // namespace mainwindow
