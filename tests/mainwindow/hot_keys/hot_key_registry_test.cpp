/*
 * Drives the hot key registry through a fake system manager and a real file in a temporary folder:
 * binding and refusing keys, activation, a key press, restarts and damaged files. A typical test
 * opens a registry, registers procedures, binds keys by row, then checks the records, the reported
 * warnings and changes, and the set of grabbed keys the fake shares with the test. Destroying a
 * registry writes its file and constructing one loads it, so a restart is both steps, in that
 * order, on the same path.
 */
#include "mainwindow/hot_keys/hot_key_registry.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <vector>

namespace mainwindow {
namespace {

// A system whose refused combinations a test chooses; it records what is grabbed.
class FakeHotKeyManager : public HotKeyManager {
public:
    // The grabbed set is held by reference because the registry takes ownership of the manager;
    // the test still sees the grabs and can look at them after the registry is gone. The refused
    // set is the fake's own copy.
    explicit FakeHotKeyManager(std::set<std::uint32_t>& grabbed, std::set<std::uint32_t> refused = {})
        : grabbed_(grabbed), refused_(std::move(refused)) {}
    int AddHotKey(std::uint32_t value) override {
        // Zero is the refusal the registry has to handle; a refused value never enters the grabbed
        // set.
        if (refused_.count(value))
            return 0;
        grabbed_.insert(value);
        return 1;
    }
    void RemoveHotKey(std::uint32_t value) override { grabbed_.erase(value); }
    QString HotKeyToText(std::uint32_t value, bool) const override { return QString::number(value); }
    QStringList modifierNames() const override { return {}; }
    bool available() const override { return true; }

private:
    std::set<std::uint32_t>& grabbed_;
    std::set<std::uint32_t> refused_;
};

// A key value is modifier bits combined with a key code: Ctrl is 0x4000 and 116 is 0x74, which
// gives 0x4074.
constexpr std::uint32_t kCtrlF5 = hot_key_value::kCtrl | 116;
constexpr std::uint32_t kShiftF2 = hot_key_value::kShift | 113;

// Holds what must outlive a registry: the folder with its file, the grabbed keys and the recorded
// callbacks. One Registry can therefore open several registries in turn on the same file.
struct Registry {
    QTemporaryDir dir;
    std::set<std::uint32_t> grabbed;
    std::vector<int> warnings;
    std::vector<int> changes;
    // Declared last so that it is destroyed first: its destructor still writes into dir and
    // releases keys from grabbed.
    std::unique_ptr<TCVHotKeyProcs> procs;

    QString file() const { return dir.filePath(QStringLiteral("HotKeys.hks")); }
    void open(bool dunmore = true, std::set<std::uint32_t> refused = {}) {
        // The old registry must be gone before the new one is built. Assigning over it would
        // construct the new one first, which would load the file before the old one had saved its
        // state.
        procs.reset();
        TCVHotKeyProcs::Host host;
        host.file = file();
        host.dunmoreVariant = dunmore;
        host.warn = [this](int id, const QString&) { warnings.push_back(id); };
        procs = std::make_unique<TCVHotKeyProcs>(std::make_unique<FakeHotKeyManager>(grabbed, std::move(refused)),
                                                 std::move(host));
        // Set after construction, so a change reported while the file loads would not be recorded.
        procs->SetChange([this](int index) { changes.push_back(index); });
    }
    void registerProgramProcs() {
        // Rows follow this order, not the ids: rows 0 to 3 hold ids 1 to 4, but row 4 holds id 7,
        // row 5 id 5 and row 6 id 6.
        for (const std::int32_t id : {1, 2, 3, 4, 7, 5, 6})
            procs->registerHotKeyProc(QStringLiteral("proc %1").arg(id), id, QStringLiteral("StResHotkeys%1").arg(id));
    }
    QByteArray fileBytes() const {
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void writeFile(const QByteArray& bytes) const {
        QFile f(file());
        // A failed assertion leaves this helper but not the calling test, which goes on with
        // whatever file is there.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

TEST(HotKeyValue, ModifierBitsAndSystemFlagsConvertBothWays) {
    EXPECT_EQ(GetHotKey(hot_key_value::kSystemCtrl, 116), 0x4074u);
    // Several modifiers add up: 0x8000, 0x2000 and 0x10000 with key code 112 (0x70) make 0x1A070.
    EXPECT_EQ(GetHotKey(hot_key_value::kSystemAlt | hot_key_value::kSystemShift | hot_key_value::kSystemWin, 112),
              0x8000u | 0x2000u | 0x10000u | 112u);
    const SeparatedHotKey back = SeparateHotKey(0x8000u | 0x10000u | 123u);
    EXPECT_EQ(back.systemModifiers, hot_key_value::kSystemAlt | hot_key_value::kSystemWin);
    EXPECT_EQ(back.keyCode, 123u);
}

// A first start: the program's seven procedures in registration order, no keys; the file written
// at program end holds the header, the active byte, the count and seven records.
TEST(HotKeyRegistry, AFirstStartWritesSevenRecordsIn5502Bytes) {
    Registry r;
    r.open();
    r.registerProgramProcs();
    ASSERT_EQ(r.procs->getHotKeyProcCount(), 7);
    // The file is written by the destructor, so it can be read only after this.
    r.procs.reset();
    const QByteArray bytes = r.fileBytes();
    // 56 bytes come before the records: 51 for the header, one active byte and four for the count.
    // Seven records of 778 bytes add 5446, which makes 5502.
    ASSERT_EQ(bytes.size(), 5502);
    EXPECT_EQ(bytes.mid(1, 37), QByteArray("Corvada Keymappings-File Version 2.0\x03"));
    // The header is a length-prefixed string: 36 characters of text and the closing 0x03 byte make
    // 37.
    EXPECT_EQ(bytes[0], 37);
    const std::optional<HotKeyFile> file = readHotKeyFile(bytes);
    ASSERT_TRUE(file);
    std::vector<std::int32_t> ids;
    for (const HotKeyRecord& record : file->records) {
        ids.push_back(record.procedureId);
        EXPECT_EQ(record.key, 0u);
        EXPECT_EQ(record.catalogueName, QStringLiteral("StResHotkeys%1").arg(record.procedureId));
    }
    EXPECT_EQ(ids, (std::vector<std::int32_t>{1, 2, 3, 4, 7, 5, 6}));
}

// Binding: Ctrl+F5 registers while active; the same key on another procedure is refused with 1846
// and changes neither record; on its own procedure it is allowed again.
TEST(HotKeyRegistry, AKeyInUseElsewhereIsRefusedButMayBeBoundAgainToItsOwnProcedure) {
    Registry r;
    r.open();
    r.registerProgramProcs();
    r.procs->SetActive(true);
    // The first argument is the row, not the procedure id; row 0 holds id 1.
    r.procs->SetHotKey(0, kCtrlF5);
    EXPECT_EQ(r.procs->GetHotkey(0), 0x4074u);
    // State 2 is a key the system has granted. Further down, state 1 is a key that is set while
    // the registry is inactive, and state 0 a row without a key.
    EXPECT_EQ(r.procs->GetHotKeyRec(0)->state, 2);
    EXPECT_TRUE(r.grabbed.count(kCtrlF5));
    r.procs->SetHotKey(1, kShiftF2);

    r.procs->SetHotKey(1, kCtrlF5);
    EXPECT_EQ(r.warnings, std::vector<int>{1846});
    EXPECT_EQ(r.procs->GetHotkey(0), kCtrlF5);
    EXPECT_EQ(r.procs->GetHotkey(1), kShiftF2);

    r.procs->SetHotKey(0, kCtrlF5);
    // Still the one warning from the refused binding: the search for a key in use must leave out
    // the row being bound.
    EXPECT_EQ(r.warnings.size(), 1u);
    EXPECT_EQ(r.procs->GetHotKeyRec(0)->state, 2);
    EXPECT_EQ(r.changes.back(), 0);

    r.procs->SetActive(false);
    EXPECT_TRUE(r.grabbed.empty());
    EXPECT_EQ(r.procs->GetHotKeyRec(0)->state, 1);
    EXPECT_EQ(r.procs->GetHotKeyRec(2)->state, 0);
    // Activation touches the whole table, so the change is reported with -1 instead of a row.
    EXPECT_EQ(r.changes.back(), -1);
}

// A combination the system refuses: 1847, state 3, and the previous key is grabbed again and
// keeps working.
TEST(HotKeyRegistry, ARefusedKeyGivesBackThePreviousWorkingKey) {
    Registry r;
    r.open(true, {kShiftF2});
    r.registerProgramProcs();
    r.procs->SetActive(true);
    r.procs->SetHotKey(0, kCtrlF5);
    r.procs->SetHotKey(0, kShiftF2);
    EXPECT_EQ(r.warnings, std::vector<int>{1847});
    EXPECT_EQ(r.procs->GetHotkey(0), kCtrlF5);
    EXPECT_EQ(r.procs->GetHotKeyRec(0)->state, 2);
    EXPECT_TRUE(r.grabbed.count(kCtrlF5));

    // Activation does not stop at a refused key.
    r.procs->SetActive(false);
    // While inactive the registry stores the key without asking the system, so the refusal shows
    // only at the next activation, as state 3.
    r.procs->SetHotKey(1, kShiftF2);
    r.procs->SetActive(true);
    EXPECT_EQ(r.procs->GetHotKeyRec(1)->state, 3);
    EXPECT_EQ(r.procs->GetHotKeyRec(0)->state, 2);
}

// The key is free while its procedure runs and grabbed again afterwards, also when it throws.
TEST(HotKeyRegistry, APressedKeyIsReleasedWhileItsProcedureRunsAndTakenBackAfterAFailure) {
    Registry r;
    r.open();
    r.registerProgramProcs();
    r.procs->SetActive(true);
    r.procs->SetHotKey(4, kCtrlF5);
    std::vector<std::int32_t> ran;
    // Starts as true so that the check below also fails if the handler never runs.
    bool grabbedWhileRunning = true;
    r.procs->SetHotKeyPressed([&](TCVHotKeyProcs&, std::uint32_t key, std::int32_t id, HotKeyRecord&) {
        ran.push_back(id);
        grabbedWhileRunning = r.grabbed.count(key) != 0;
        throw std::runtime_error("procedure failed");
    });
    // Stands in for the system reporting the key. The handler's exception must reach this caller,
    // yet the key has to be grabbed again on the way out.
    EXPECT_THROW(r.procs->manager().OnHotKeyPressed(kCtrlF5), std::runtime_error);
    EXPECT_EQ(ran, std::vector<std::int32_t>{7});
    EXPECT_FALSE(grabbedWhileRunning);
    EXPECT_TRUE(r.grabbed.count(kCtrlF5));
    EXPECT_EQ(r.procs->GetHotKeyRec(4)->state, 2);
}

// Keys and activation survive a restart; with the setting off the registry starts inactive.
TEST(HotKeyRegistry, TheStoredActivationReturnsOnlyWithTheSetting) {
    for (const bool dunmore : {true, false}) {
        SCOPED_TRACE(dunmore);
        Registry r;
        r.open(dunmore);
        r.registerProgramProcs();
        r.procs->SetHotKey(2, kCtrlF5);
        r.procs->SetActive(true);
        // No procedures are registered after this, so the seven rows and the key checked below
        // come from the file alone.
        r.open(dunmore);
        ASSERT_EQ(r.procs->getHotKeyProcCount(), 7);
        EXPECT_EQ(r.procs->GetHotkey(2), kCtrlF5);
        EXPECT_EQ(r.procs->active(), dunmore);
        EXPECT_EQ(r.grabbed.count(kCtrlF5) != 0, dunmore);
    }
}

// Registering again after a load renames (a language change) and keeps the key.
TEST(HotKeyRegistry, RegisteringAgainRenamesAndKeepsTheKey) {
    Registry r;
    r.open();
    r.registerProgramProcs();
    r.procs->SetHotKey(0, kCtrlF5);
    // The pointer leads to the registry's own record, so this marks the row itself; registering id
    // 1 again must clear the mark.
    r.procs->GetHotKeyRec(0)->hidden = 1;
    r.procs->registerHotKeyProc(QStringLiteral("Show the event log"), 1, QStringLiteral("StResHotkeys1"));
    EXPECT_EQ(r.procs->getHotKeyProcCount(), 7);
    EXPECT_EQ(r.procs->GetHotKeyRec(0)->name, QStringLiteral("Show the event log"));
    EXPECT_EQ(r.procs->GetHotKeyRec(0)->hidden, 0);
    EXPECT_EQ(r.procs->GetHotkey(0), kCtrlF5);
}

// Builds a version 1 image: 56 bytes in front, then 265 per record, with the name's length byte at
// 0, its text from 1, the id at 256 and the key at 261. The count is separate from the records
// really present, so a test can make it lie.
QByteArray version1File(std::int32_t count, int records) {
    QByteArray bytes(56 + records * 265, '\0');
    const QByteArray header("Corvada Keymappings-File Version 1.0\x03");
    bytes[0] = static_cast<char>(header.size());
    bytes.replace(1, header.size(), header);
    bytes[51] = 1;
    std::memcpy(bytes.data() + 52, &count, 4);
    for (int i = 0; i < records; ++i) {
        char* r = bytes.data() + 56 + i * 265;
        r[0] = 4;
        std::memcpy(r + 1, "Name", 4);
        const std::int32_t id = i + 1;
        std::memcpy(r + 256, &id, 4);
        r[260] = 1;
        // Each record gets its own key, 0x4074 and then 0x4075, so a mixed-up row shows.
        const std::uint32_t key = kCtrlF5 + static_cast<std::uint32_t>(i);
        std::memcpy(r + 261, &key, 4);
    }
    return bytes;
}

// A version 1 file returns as version 2 with the same keys, inactive.
TEST(HotKeyRegistry, AVersion1FileIsWrittenBackAsVersion2) {
    Registry r;
    r.writeFile(version1File(2, 2));
    r.open();
    ASSERT_EQ(r.procs->getHotKeyProcCount(), 2);
    // Inactive although the image has 1 in its active byte and the setting is on: a version 1 file
    // does not bring its activation along.
    EXPECT_FALSE(r.procs->active());
    EXPECT_EQ(r.procs->GetHotKeyRec(0)->name, QStringLiteral("Name"));
    EXPECT_EQ(r.procs->GetHotkey(1), kCtrlF5 + 1);
    r.procs.reset();
    const std::optional<HotKeyFile> back = readHotKeyFile(r.fileBytes());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->version, 2);
    ASSERT_EQ(back->records.size(), 2u);
    EXPECT_EQ(back->records[1].key, kCtrlF5 + 1);
    EXPECT_EQ(back->records[1].procedureId, 2);
}

// Cut, hostile or foreign files load nothing and reserve nothing for their counts.
TEST(HotKeyRegistry, ACutOrHostileFileLoadsNothing) {
    QByteArray v2 = hotKeyFileBytes(true, std::vector<HotKeyRecord>(3));
    QByteArray huge = v2;
    const std::int32_t hugeCount = 0x7FFFFFFF;
    // The count lies at offset 52, right behind the active byte. The file still holds three
    // records, so the reader must check the count against the bytes present before it allocates.
    std::memcpy(huge.data() + 52, &hugeCount, 4);
    QByteArray negative = v2;
    const std::int32_t minusOne = -1;
    std::memcpy(negative.data() + 52, &minusOne, 4);
    QByteArray longName = v2;
    longName[56] = static_cast<char>(255);  // a length byte longer than anything behind it in a record is clamped
    QByteArray foreign = v2;
    // Changes one letter inside the header text; its length byte stays valid.
    foreign[5] = 'x';
    const struct {
        const char* name;
        QByteArray bytes;
        bool loads;
    } cases[] = {
        {"cut in a record", v2.left(v2.size() - 1), false},
        {"huge count", huge, false},
        {"negative count", negative, false},
        {"cut header", v2.left(40), false},
        {"other header", foreign, false},
        {"version 1 count beyond its records", version1File(5, 2), false},
        {"long name byte", longName, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<HotKeyFile> file = readHotKeyFile(c.bytes);
        EXPECT_EQ(file.has_value(), c.loads);
        if (file) {
            EXPECT_EQ(file->records.size(), 3u);
        }
    }
}

}  // namespace
}  // namespace mainwindow
