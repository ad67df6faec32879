// Event rows in the database: every byte of a record travels unchanged, the ASCII channel column, and
// what a mass insert commits and posts (seen by a listener on an attachment of its own).

#include "db_fixture.h"

#include <QDeadlineTimer>

#include <atomic>
#include <cstring>

using namespace events;
using namespace events::database;
using namespace events::database::test;

namespace {

class Records : public DbTest {};

// A record holding every byte value 0x00-0xFF (several times over), with a valid kind and time.
EventRecord everyByte(std::uint8_t salt) {
    EventRecord r;
    // 7 and 256 share no factor, so each run of 256 bytes holds every value once; 893 bytes make
    // three full runs and 125 bytes more. With salt 3 the record starts 3, 10, 17. Another salt
    // changes every byte of the pattern.
    for (std::size_t i = 0; i < kEventRecordSize; ++i)
        r.bytes()[i] = static_cast<std::uint8_t>((i * 7 + salt) & 0xFF);
    // Kind and time are set after the fill, which would otherwise overwrite them.
    r.set(field::Kind, std::uint8_t{kLimitViolation});
    r.set(field::Time, 1000);
    return r;
}

QByteArray bytesOf(const EventRecord& r) {
    return QByteArray(reinterpret_cast<const char*>(r.bytes().data()), qsizetype(kEventRecordSize));
}

// Counts the posts of the change event that reach an attachment of its own.
class Listener {
public:
    explicit Listener(const ConnectionSettings& settings) {
        db_.attach(settings.params());
        watch_ =
            std::make_unique<fb::EventWatch>(db_, "NEWORCHANGEDROW", [this](std::vector<unsigned char> u) {
                // The notification only stores its data under the lock; counting is left to
                // posts(), so posts_ and take() are used on the test's thread alone.
                std::lock_guard lock(lock_);
                arrived_.push_back(std::move(u));
            });
        watch_->start();
    }
    // Takes what arrived (on the test's thread) and answers the posts counted so far.
    int posts() {
        std::vector<std::vector<unsigned char>> arrived;
        {
            std::lock_guard lock(lock_);
            // Swapping empties the shared list in one short step, so take() runs without the lock
            // and a notification arriving meanwhile waits for the next call.
            arrived.swap(arrived_);
        }
        for (const auto& u : arrived)
            posts_ += static_cast<int>(watch_->take(u));
        // The total is never reset: after one post and then another, the calls answer 1 and 2.
        return posts_;
    }

private:
    fb::Attachment db_;
    std::unique_ptr<fb::EventWatch> watch_;
    std::mutex lock_;
    std::vector<std::vector<unsigned char>> arrived_;
    int posts_ = 0;
};

}  // namespace

TEST_F(Records, InsertChangeAndLoadByHandleKeepEveryByte) {
    TdmEventsModul module(moduleOptions());
    ASSERT_TRUE(module.connected());
    EventRecord record = everyByte(3);
    // The fill has put pattern bytes into the handle field too, so the real handle must be set
    // before storing.
    record.set(field::Handle, module.GetNextEventHandle());
    module.StoreInDataBase(record);
    EventRecord loaded;
    ASSERT_TRUE(module.LoadFromDBByHandle(record.handle(), loaded));
    EXPECT_EQ(bytesOf(loaded), bytesOf(record));
    EXPECT_EQ(rows().at(record.handle()).data, bytesOf(record));

    EventRecord changed = everyByte(101);
    // The same handle makes this a change of the existing row; the row count of 1 below shows that
    // no second row was added.
    changed.set(field::Handle, record.handle());
    module.ChangeInDataBase(changed);
    ASSERT_TRUE(module.LoadFromDBByHandle(record.handle(), loaded));
    EXPECT_EQ(bytesOf(loaded), bytesOf(changed));
    EXPECT_EQ(rows().size(), 1u);
    // The next handle has not been given out, so loading it must answer false.
    EXPECT_FALSE(module.LoadFromDBByHandle(record.handle() + 1, loaded));
}

TEST_F(Records, TheChannelColumnIsAsciiAndTheRecordKeepsTheOriginal) {
    struct Case {
        QString channel;
        std::uint8_t kind;
        QByteArray column;
    };
    // Umlauts and ß become two letters, so "Kühlung" grows from 7 to 8 characters, while another
    // character outside ASCII becomes a single question mark. A user action gets an empty column
    // even when its record carries a channel.
    const Case cases[] = {
        {QStringLiteral("Kühlung"), kLimitViolation, "Kuehlung"},
        {QStringLiteral("ÄÖÜäöüß"), kSensorBreak, "AEOEUEaeoeuess"},
        {QStringLiteral("Temp °C"), kLimitViolation, "Temp ?C"},
        {QStringLiteral("µ-Sonde é"), kSensorBreak, "?-Sonde ?"},
        {QStringLiteral("Kühlung"), kUserAction, ""},
    };
    TdmEventsModul module(moduleOptions());
    ASSERT_TRUE(module.connected());
    std::vector<EventRecord> stored;
    for (const Case& c : cases) {
        EventRecord r = c.kind == kUserAction ? action(5) : alarm(c.kind, 5, c.channel);
        // Set for the user action as well, so that its empty column comes from the kind and not
        // from a missing channel.
        r.setText(field::Channel, c.channel);
        r.set(field::Handle, module.GetNextEventHandle());
        module.StoreInDataBase(r);
        stored.push_back(r);
    }
    const auto db = rows();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].channel.toStdString());
        ASSERT_TRUE(db.count(stored[i].handle()));
        EXPECT_EQ(db.at(stored[i].handle()).channel, cases[i].column);
        EXPECT_EQ(db.at(stored[i].handle()).data, bytesOf(stored[i]));
    }
    EXPECT_EQ(module.pendingWrites(), 0u);
    QStringList channels;
    module.LadeAlleChannelsAusEventsDB(&channels);
    // The list comes in byte order, the question mark (0x3F) before the letters, and leaves out
    // the user action's empty channel.
    EXPECT_EQ(channels, (QStringList{"?-Sonde ?", "AEOEUEaeoeuess", "Kuehlung", "Temp ?C"}));
}

TEST_F(Records, AMassInsertCommitsOnceAndPostsOnceAndABurstPostsOnce) {
    TdmEventsModul module(moduleOptions());
    ASSERT_TRUE(module.connected());
    Listener listener(settings());
    pumpFor(200);
    // Takes in whatever arrived while the listener was starting. The total is kept, so the later
    // check for 1 also requires that nothing was counted here.
    listener.posts();

    // Connecting may have committed already, so only the difference is checked.
    const int commits = module.commitCount();
    module.StartMassenInsert();
    for (int i = 0; i < 100; ++i) {
        EventRecord r = alarm(kLimitViolation, 100 + i, QStringLiteral("M%1").arg(i));
        r.set(field::Handle, module.GetNextEventHandle());
        module.StoreInDataBase(r);
    }
    module.BeendeMassenInsert();
    EXPECT_EQ(module.commitCount() - commits, 1);
    EXPECT_EQ(rows().size(), 100u);
    // Two seconds cover the one second the post waits after the last write, with room for the
    // notification to arrive.
    pumpFor(2000);
    EXPECT_EQ(listener.posts(), 1);
    EXPECT_EQ(module.postCount(), 1);

    // Ten single inserts, each well within a second of the one before: one post, after the last.
    for (int i = 0; i < 10; ++i) {
        EventRecord r = alarm(kSensorBreak, 500 + i, QStringLiteral("B%1").arg(i));
        r.set(field::Handle, module.GetNextEventHandle());
        module.StoreInDataBase(r);
        // Ten pauses of 50 ms keep the burst near half a second; a gap of over a second would let
        // the post go out early and fail the check below, where 1 is still the mass insert's post.
        pumpFor(50);
        EXPECT_EQ(module.postCount(), 1) << "posted before the burst ended";
    }
    pumpFor(2000);
    EXPECT_EQ(module.postCount(), 2);
    EXPECT_EQ(listener.posts(), 2);
}
