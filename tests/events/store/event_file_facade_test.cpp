// The program-wide event store: the choice of store, the need-to-save flag, acknowledgment, the
// notifications and the empty store.

#include "events/store/event_file_facade.h"
#include "events/store/empty_events.h"
#include "events/store/event_file.h"
#include "events/store/file_adapter.h"
#include "foundation/app/global_notify.h"
#include "foundation/util/file_identity.h"
#include "foundation/util/file_sync.h"

#include "events/store/event_fixtures.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <optional>
#include <stdexcept>
#include <vector>

using namespace events;
using namespace events::test;

namespace {

// A file store that counts the brackets of mass updates.
class CountingFileStore : public TFileBasedEventFileAdapter {
public:
    // Counts without calling the base class, so the tests see just how often the facade opens and
    // closes a bracket.
    void StartMassenUpdate() override { ++started; }
    void BeendeMassenUpdate() override { ++ended; }
    int started = 0;
    int ended = 0;
};

// Gives each test a facade over a file store, with the program around it replaced by plain
// members: tests set closing and user, and read hubNeedToSave and told.
class Facade : public ::testing::Test {
protected:
    Facade() {
        auto adapter = std::make_unique<CountingFileStore>();
        // The facade takes ownership of the adapter below; this plain pointer stays usable for as
        // long as the store exists.
        counting = adapter.get();
        EventStoreServices services;
        services.needToSave = [this] { ++hubNeedToSave; };
        services.isClosing = [this] { return closing; };
        services.activeUser = [this] { return user; };
        // A fixed clock, so acknowledgment times can be compared with 4242.
        services.now = [] { return 4242; };
        store = std::make_unique<tEventFile>(std::move(adapter), services);
        // Collects each notification as handle and kind, in the order they arrive.
        store->SetOnRecordAdded([this](tEventFile* sender, std::int32_t h, std::uint8_t k) {
            EXPECT_EQ(sender, store.get());
            told.push_back({h, k});
        });
    }

    QTemporaryDir dir;
    CountingFileStore* counting = nullptr;
    std::unique_ptr<tEventFile> store;
    std::vector<Told> told;
    int hubNeedToSave = 0;
    bool closing = false;
    QString user;
};

// Another program writes other bytes of the same length, and the clock stamps its write within the
// millisecond of the store's own.
void rewriteWithinTheMillisecond(const QString& path) {
    // Taken before the write, because the write itself gives the file a new time.
    const std::optional<foundation::util::FileIdentity> before = foundation::util::fileIdentity(path);
    ASSERT_TRUE(before);
    QByteArray bytes = fileBytes(path);
    ASSERT_FALSE(bytes.isEmpty());
    // Inverting the bits of the first byte is sure to change the content while the length stays
    // the same.
    bytes[0] = char(~bytes[0]);
    writeBytes(path, bytes);
    const std::int64_t ns = before->modifiedNs;
    // Moves the time by one nanosecond without leaving the millisecond. A remainder of 999999
    // would roll over when raised, so it goes down to 999998; any other, such as 5, goes up to 6.
    // The time therefore differs at full precision but not when compared in milliseconds.
    const std::int64_t stamp = ns % 1'000'000 == 999'999 ? ns - 1 : ns + 1;
    // The access time is left as it is; the new modification time is split into whole seconds and
    // the remaining nanoseconds.
    const timespec times[2] = {{0, UTIME_OMIT}, {time_t(stamp / 1'000'000'000), long(stamp % 1'000'000'000)}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

}  // namespace

// A switch leads to the empty store only when another instance is running, and then it wins over
// the database. It must be the whole parameter: "/MKTX" and a path ending in "/MKT" do not count.
// Without a matching case the database decides between database and file store.
TEST(StoreChoice, SwitchesAreWholeParametersWithoutRegardToCase) {
    struct Case {
        QStringList parameters;
        bool another;
        bool database;
        StoreKind kind;
    };
    const Case cases[] = {
        {{"/MKT"}, true, false, StoreKind::Empty},
        {{"/mkt"}, true, true, StoreKind::Empty},
        {{"doc.vrg", "/Email"}, true, false, StoreKind::Empty},
        {{"/MKTX"}, true, false, StoreKind::File},
        {{"/home/cora/MKT"}, true, false, StoreKind::File},
        {{"/MKT"}, false, false, StoreKind::File},
        {{"/EMAIL"}, false, true, StoreKind::Database},
        {{}, true, true, StoreKind::Database},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameters.join(' ').toStdString());
        EventStoreSetup setup;
        setup.parameters = c.parameters;
        setup.anotherInstanceRunning = c.another;
        setup.hasEventDatabase = c.database;
        EXPECT_EQ(chooseStoreKind(setup), c.kind);
    }
}

// Goes through the ways a start can fail and then succeed, on the same setup. After a failure
// there must be no store at all, so eventFile gives null.
TEST(StoreChoice, StartFailsWithoutAConnectedStore) {
    EventStoreSetup setup;
    setup.hasEventDatabase = true;  // no database store is wired
    EXPECT_FALSE(CreateEventHandler(setup));
    EXPECT_EQ(eventFile(), nullptr);
    // An exception from the factory must not leave CreateEventHandler; it has to come out as a
    // plain false.
    setup.createDatabaseStore = []() -> std::unique_ptr<TEventfileBasisAdapter> {
        throw std::runtime_error("server missing");
    };
    EXPECT_FALSE(CreateEventHandler(setup));
    EXPECT_TRUE(noConnectionMessage().contains(QStringLiteral("\r\n")));

    // The empty store reports itself as database based, so it can serve as a connected database
    // without a server.
    setup.createDatabaseStore = [] { return std::make_unique<TEmptyEvents>(); };
    ASSERT_TRUE(CreateEventHandler(setup));
    ASSERT_NE(eventFile(), nullptr);
    EXPECT_TRUE(eventFile()->isDBBased());
    // The program-wide store is given up before the next one is created, and again at the end, so
    // no later test finds it.
    eventFileExit();
    EXPECT_EQ(eventFile(), nullptr);

    setup.hasEventDatabase = false;
    ASSERT_TRUE(CreateEventHandler(setup));
    EXPECT_FALSE(eventFile()->isDBBased());
    EXPECT_FALSE(eventFile()->NeedToSave());
    eventFileExit();
}

// The steps run on one store, and each begins with the flag the step before left behind, so their
// order is part of the test.
TEST_F(Facade, NeedToSaveFollowsTheOperations) {
    struct Step {
        const char* name;
        std::function<void()> run;
        bool after;
    };
    const QString file = dir.filePath(QStringLiteral("n.EVT"));
    // Naming a file or writing a part file sets the flag; saving, loading, clearing and joining
    // reset it. Adding and acknowledging leave it alone: it stays true after the first add because
    // the file name set it, and stays false after the add that follows the save.
    const Step steps[] = {
        {"set file name", [&] { store->SetFileName(file); }, true},
        {"add", [&] { store->Add(alarm(kSensorBreak, 1, "a")); }, true},
        {"save", [&] { EXPECT_TRUE(store->SaveToFile().ok); }, false},
        {"add", [&] { store->Add(alarm(kSensorBreak, 2, "b")); }, false},
        {"acknowledge", [&] { store->QuittiereEvent(0, "ok"); }, false},
        {"part file", [&] { store->SavePartToFile(0, 10); }, true},
        {"load", [&] { store->LoadFromFile(); }, false},
        {"need to save", [&] { store->SetNTS(true); }, true},
        {"clear", [&] { store->Clear(); }, false},
        {"join",
         [&] {
             // Raised first, because the clear before it left the flag false and the reset by the
             // join would not show.
             store->SetNTS(true);
             store->LadeDatenDazu();
         },
         false},
    };
    for (const auto& s : steps) {
        s.run();
        EXPECT_EQ(store->NeedToSave(), s.after) << s.name;
    }
}

TEST_F(Facade, AFailedSaveKeepsTheNeedToSaveState) {
    store->Add(action(1));
    // The folder does not exist, so the save has to fail. Setting the name is also what raises the
    // flag, since adding an event does not.
    store->SetFileName(dir.filePath(QStringLiteral("no/such/folder/x.EVT")));
    const StoreResult result = store->SaveToFile();
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.contains(QStringLiteral("x.EVT")));
    EXPECT_TRUE(store->NeedToSave());
}

TEST_F(Facade, TheHubIsToldUnlessTheMainWindowIsClosing) {
    // The hub hears of the flag being raised, not of it being lowered, so the count stays at 1
    // after the next call.
    store->SetNTS(true);
    EXPECT_EQ(hubNeedToSave, 1);
    store->SetNTS(false);
    EXPECT_EQ(hubNeedToSave, 1);
    closing = true;
    // While closing, the flag itself is still raised; just the message to the hub is left out.
    store->SetFileName(QStringLiteral("x.EVT"));
    EXPECT_EQ(hubNeedToSave, 1);
    EXPECT_TRUE(store->NeedToSave());
}

// Runs one acknowledgment for each way a kind stores it: alarms and system failures keep time and
// user in separate fields, a user action has no such fields. The text is stored for all four
// records.
TEST_F(Facade, AcknowledgingWritesTimeAndUserWhereTheKindKeepsThem) {
    user = QStringLiteral("Eva");
    struct Case {
        EventRecord record;
        bool countsAsAlarm;
    };
    EventRecord readout = alarm(kLimitViolation, 10, "b");
    // Sets the mark so that its removal by the acknowledgment can be seen.
    readout.set(field::ReadoutMark, kReadoutMarkTag);
    const Case cases[] = {{alarm(kSensorBreak, 10, "a"), true},
                          {readout, true},
                          {alarm(kSystemFailure, 10, "c"), true},
                          {action(10), false}};
    // The store is kept from case to case, so the number of open alarms is compared with the value
    // just before, not with a fixed one.
    for (const auto& c : cases) {
        const std::int32_t handle = store->Add(c.record);
        const std::uint8_t kind = c.record.kind();
        SCOPED_TRACE(int(kind));
        const std::int32_t unacknowledged = store->GetUnquitCount();
        // Adding the record has already sent a notification, which must not be counted with the
        // one from the acknowledgment.
        told.clear();

        EXPECT_TRUE(store->QuittiereEvent(handle, QStringLiteral("Fühler getauscht")));

        const EventRecord* r = store->getItemByHandle(handle);
        ASSERT_NE(r, nullptr);
        // The count falls by one for an alarm and does not move for the user action, which was
        // never counted as open.
        EXPECT_EQ(store->GetUnquitCount(), unacknowledged - (c.countsAsAlarm ? 1 : 0));
        EXPECT_EQ(r->text(field::UserText), QStringLiteral("Fühler getauscht"));
        EXPECT_EQ(r->get(field::ReadoutMark), 0);
        EXPECT_EQ(told, (std::vector<Told>{{handle, kind}}));
        if (kind == kSystemFailure) {
            EXPECT_EQ(r->get(field::FailureAckTime), 4242);
            EXPECT_EQ(r->text(field::FailureAckUser), QStringLiteral("Eva"));
        } else if (kind == kUserAction) {
            EXPECT_EQ(r->get(field::Action), 7);  // no acknowledgment fields to write
            EXPECT_EQ(r->text(field::ActionUser), QString());
        } else {
            EXPECT_EQ(r->get(field::AlarmAckTime), 4242);
            EXPECT_EQ(r->text(field::AlarmAckUser), QStringLiteral("Eva"));
        }
    }
    // A handle the store does not know gives false.
    EXPECT_FALSE(store->QuittiereEvent(999, QStringLiteral("x")));
    EXPECT_FALSE(store->NeedToSave());
}

TEST_F(Facade, LockedChangesGiveExactlyOneNotification) {
    // A new file store numbers its records from 0, so these three get the handles 0, 1 and 2 used
    // below.
    for (int i = 0; i < 3; ++i)
        store->Add(alarm(kSensorBreak, i, "a"));
    int formTold = 0;
    store->AddEventsChanged(GetFormNotifyHandle(), [&](tEventFile*) { ++formTold; });
    // Drops the notifications of the three adds, so that those from the locked stretch stand
    // alone.
    told.clear();

    // While locked, three acknowledgments and one add pass without a notification; unlocking makes
    // up for them with a single one.
    store->LockChanges();
    for (int h = 0; h < 3; ++h)
        store->QuittiereEvent(h, QStringLiteral("ok"));
    store->Add(action(9));
    EXPECT_TRUE(told.empty());
    store->UnLockChanges();

    // The one notification stands for several changes, so it names no record: handle and kind are
    // both 0.
    EXPECT_EQ(told, (std::vector<Told>{{0, 0}}));
    EXPECT_EQ(formTold, 1);
    // The lock also opens exactly one mass update in the store below, and unlocking closes it.
    EXPECT_EQ(counting->started, 1);
    EXPECT_EQ(counting->ended, 1);
}

// Each form registers under its own key, and registering again under the same key replaces the
// function instead of adding a second one. An empty function removes the entry.
TEST_F(Facade, FormNotificationsByKey) {
    std::vector<std::string> calls;
    const std::int32_t a = GetFormNotifyHandle();
    const std::int32_t b = GetFormNotifyHandle();
    const std::int32_t c = GetFormNotifyHandle();
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(c, b + 1);
    store->AddEventsChanged(a, [&](tEventFile*) { calls.push_back("a-old"); });
    store->AddEventsChanged(b, [&](tEventFile*) { calls.push_back("b"); });
    store->AddEventsChanged(a, [&](tEventFile*) { calls.push_back("a"); });  // replaces, keeps its place
    // An entry that removes itself and another one while it is told.
    store->AddEventsChanged(c, [&](tEventFile*) {
        calls.push_back("c");
        // Removes entries while the list is being walked, which the walk has to survive: its own
        // entry and one whose turn has not come yet.
        store->AddEventsChanged(c, nullptr);
        store->AddEventsChanged(b, nullptr);
    });

    store->RunFormNotify();
    // The last registered is told first. By the time the walk gets to b, c has removed it, so it
    // is not called; a is called once, with its newer function.
    EXPECT_EQ(calls, (std::vector<std::string>{"c", "a"}));
    calls.clear();
    // Adding an event tells the forms too, without a call to RunFormNotify.
    store->Add(action(1));
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    store->AddEventsChanged(a, nullptr);
    calls.clear();
    store->RunFormNotify();
    EXPECT_TRUE(calls.empty());
}

// Calls the operations of the facade on the store that holds nothing: each must give a harmless
// answer, and no notification may go out, not even on unlocking.
TEST(EmptyStore, KeepsNothingAndTellsNobody) {
    // A second store, of the file kind, used at the end: its first record must still get handle 0,
    // which shows that the five refused adds took no number.
    TFileBasedEventFileAdapter files;
    files.GetLargestHandle();
    auto adapter = std::make_unique<TEmptyEvents>();
    tEventFile store(std::move(adapter));
    int told = 0;
    store.SetOnRecordAdded([&](tEventFile*, std::int32_t, std::uint8_t) { ++told; });
    // A result of -1 means that no record was stored and there is no handle.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(store.Add(alarm(kSensorBreak, i, "a")), -1);
    store.LockChanges();
    store.UnLockChanges();
    store.BackupPendingEvents();
    store.RestorePendingEvents();
    EXPECT_EQ(store.GetCount(), 0);
    EXPECT_EQ(store.GetUnquitCount(), 0);
    EXPECT_FALSE(store.HasUnquitEvents());
    EXPECT_FALSE(store.QuittiereEvent(0, QStringLiteral("x")));
    EXPECT_EQ(store.getItemByHandle(0), nullptr);
    EXPECT_TRUE(store.isDBBased());
    EXPECT_TRUE(store.MayCloseAlthoughUnquited());
    EXPECT_EQ(store.adapter().FirstEntrydate(), -1);
    // Starts with a leftover line, because the function has to empty the list even when it has
    // nothing to put in.
    QStringList lines{QStringLiteral("stale")};
    store.FillStringsWithUnquit(lines, false);
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_EQ(told, 0);

    // No handle was used up.
    EXPECT_EQ(files.Add(action(1)), 0);
}

TEST(FacadeHub, WithoutASlotTheNotificationHubIsTold) {
    foundation::app::CreateGlobalNotify();
    int told = 0;
    foundation::app::GlobalNotify()->SetOnNeedToSave([&] { ++told; });
    // Made without services, so the facade turns to the program-wide hub, which has to exist
    // before the name is set.
    tEventFile store(std::make_unique<TFileBasedEventFileAdapter>());
    store.SetFileName(QStringLiteral("x.EVT"));
    EXPECT_EQ(told, 1);
    foundation::app::GlobalExit();
    store.SetNTS(true);  // no hub any more: nobody to tell, nothing breaks
    EXPECT_EQ(told, 1);
}

// The main window's change of the periodic data file: open alarms move aside, the old file is saved
// without them, the new file's events come in, the open alarms come back marked as carried over, and
// the part file of the new period keeps them although they lie before its range.
TEST_F(Facade, OpenAlarmsFollowIntoTheNextDataFile) {
    EventRecord acknowledged = alarm(kLimitViolation, 100, "done");
    // An acknowledgment time makes this alarm a finished one, so it stays in the old file.
    acknowledged.set(field::AlarmAckTime, 120);
    store->Add(acknowledged);
    store->Add(alarm(kSensorBreak, 110, "open"));
    const QString oldFile = dir.filePath(QStringLiteral("old.EVT"));
    const QString newFile = dir.filePath(QStringLiteral("new.EVT"));

    store->SetFileName(oldFile);
    // Takes the open alarm out of the store, and must come before the save: otherwise the old file
    // would hold it as well.
    store->BackupPendingEvents();
    ASSERT_TRUE(store->SaveToFile().ok);
    store->SetFileName(newFile);
    // Empties the store for the new period. The alarm that was set aside is not affected, and
    // comes back with RestorePendingEvents.
    store->Clear();
    store->Add(action(1000));
    store->RestorePendingEvents();
    // The range is 900 to 2000. The action at 1000 lies inside; the alarm at 110 lies before it
    // and is written because it was carried over.
    ASSERT_TRUE(store->SavePartToFile(900, 2000).ok);

    // A separate store reads the files back, so the checks see what is on disk and not what the
    // first store still holds.
    tEventFile reader(std::make_unique<TFileBasedEventFileAdapter>());
    reader.SetFileName(oldFile);
    ASSERT_TRUE(reader.LoadFromFile().ok);
    EXPECT_EQ(reader.GetCount(), 1);
    EXPECT_EQ(reader.GetUnquitCount(), 0);

    reader.SetFileName(newFile);
    ASSERT_TRUE(reader.LoadFromFile().ok);
    EXPECT_EQ(reader.GetCount(), 2);
    // The alarm stands in row 1 although it came back into the store after the action was added.
    const EventRecord* open = reader.getNamedItem(1, kSensorBreak);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->channel(), QStringLiteral("open"));
    EXPECT_EQ(open->get(field::CarriedOver), 1);
    EXPECT_TRUE(open->isUnacknowledged());
}

// The event file is rewritten only when the held events changed since this store wrote that file, or
// the file is no longer as the store left it; each write is seen where the disk is asked to keep it.
TEST_F(Facade, ASaveRewritesTheEventFileOnlyWhenTheEventsOrTheFileChanged) {
    const QString file = dir.filePath(QStringLiteral("w.EVT"));
    const QString other = dir.filePath(QStringLiteral("other.EVT"));
    int writes = 0;
    // Counts requests to sync this one file, which is how a write becomes visible; syncs of
    // another kind or path, such as that of the second file, are left out.
    const auto previous = foundation::util::setSyncObserver([&](foundation::util::SyncKind kind, const QString& path) {
        if (kind == foundation::util::SyncKind::File && path == file)
            ++writes;
    });
    struct Step {
        const char* name;
        std::function<void()> before;
        bool written;
    };
    const Step steps[] = {
        {"the first save", [&] { store->Add(action(1)); }, true},
        {"nothing changed", [] {}, false},
        {"nothing changed again", [] {}, false},
        {"an event came", [&] { store->Add(alarm(kSensorBreak, 2, "a")); }, true},
        {"an alarm was acknowledged", [&] { ASSERT_TRUE(store->QuittiereEvent(1, "ok")); }, true},
        {"saved under another name and back", [&] {
             // The store goes by the file it wrote last. After a save under the other name the
             // first file counts as unknown again and is written, although no event changed.
             store->SetFileName(other);
             ASSERT_TRUE(store->SaveToFile().ok);
             store->SetFileName(file);
         }, true},
        {"the file rewritten at its size within the millisecond", [&] { rewriteWithinTheMillisecond(file); }, true},
        {"the file was removed", [&] { ASSERT_TRUE(QFile::remove(file)); }, true},
        {"the file was replaced", [&] { writeBytes(file, QByteArray(893, 'x')); }, true},
        {"the file was read again", [&] { ASSERT_TRUE(store->LoadFromFile().ok); }, true},
        {"cleared", [&] { store->Clear(); }, true},
        {"nothing changed after the clear", [] {}, false},
    };
    store->SetFileName(file);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.before();
        // Reset after the step's own actions, so that just the save below is counted.
        writes = 0;
        ASSERT_TRUE(store->SaveToFile().ok);
        // A needed save syncs the file once. One that is not needed still succeeds and leaves the
        // flag lowered.
        EXPECT_EQ(writes, s.written ? 1 : 0);
        EXPECT_FALSE(store->NeedToSave());
    }
    // The observer refers to variables of this test, so the previous one is put back before they
    // go out of scope.
    foundation::util::setSyncObserver(previous);
}

// A change between saves of the document reaches the event file at once, but only a file that is as
// this store last read or wrote it, or that is not there: a file someone else changed or that was read
// only in part is left to the document's save, which decides over it.
TEST_F(Facade, ChangesBetweenSavesReachOnlyAFileAsTheStoreLastSawIt) {
    const QString file = dir.filePath(QStringLiteral("k.EVT"));
    // Reads the file from disk and gives the number of records in it, independent of what the
    // store holds in memory.
    const auto held = [&] { return readEventFile(file, 100).records.size(); };
    // Set by the step that adds the alarm and used by later ones, so those steps depend on it
    // having run.
    std::int32_t alarmHandle = -1;
    struct Step {
        const char* name;
        std::function<void()> change;
        bool written;
    };
    const Step steps[] = {
        {"an event and no file yet", [&] { store->Add(action(1)); }, true},
        {"nothing changed", [] {}, false},
        {"an alarm came", [&] { alarmHandle = store->Add(alarm(kSensorBreak, 2, "a")); }, true},
        {"the alarm acknowledged", [&] { ASSERT_TRUE(store->QuittiereEvent(alarmHandle, "ok")); }, true},
        {"the file read again: the acknowledgement is in it",
         [&] {
             // The alarm is found under the same handle after reading, and brings back its text
             // and the fixed time 4242. As the file was just read, there is nothing to write.
             ASSERT_TRUE(store->LoadFromFile().ok);
             const EventRecord* read = store->getItemByHandle(alarmHandle);
             ASSERT_NE(read, nullptr);
             EXPECT_EQ(read->text(field::UserText), QStringLiteral("ok"));
             EXPECT_EQ(read->ackTime(), 4242);
         },
         false},
        {"someone else rewrote the file, then an event came",
         [&] {
             // The file now differs from what the store last saw, so the event added next stays in
             // memory and the foreign bytes are left alone.
             rewriteWithinTheMillisecond(file);
             store->Add(action(3));
         },
         false},
        {"the file removed, then an event came",
         [&] {
             // With no file there, nothing of anyone else's can be lost, so it is written anew,
             // including the event held back in the step before.
             ASSERT_TRUE(QFile::remove(file));
             store->Add(action(4));
         },
         true},
        {"a damaged file read in part, then an event came",
         [&] {
             // The bytes appended behind the good content make the load fail. Writing now would
             // replace a file that the store did not read whole, so the new event waits.
             writeBytes(file, fileBytes(file) + QByteArray(100, 'x'));
             ASSERT_FALSE(store->LoadFromFile().ok);
             store->Add(action(5));
         },
         false},
    };
    store->SetFileName(file);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.change();
        // Taken after the step has made its own changes to the file, so a difference can come from
        // the call below alone.
        const QByteArray before = fileBytes(file);
        // Leaving the file alone is not an error: the result is true in those steps as well.
        ASSERT_TRUE(store->SaveChangesToFile());
        EXPECT_EQ(fileBytes(file) != before, s.written);
        if (s.written) {
            // A write puts the whole store into the file, not just the latest change, so the two
            // counts must agree.
            EXPECT_EQ(held(), std::size_t(store->GetCount()));
        }
    }
}
