/*
 * Exercises the typed INI functions on real files, from single values through string lists to two
 * processes writing at once. Functions without a prefix work on the file that returnIniFile names,
 * those starting with f take an explicit path, and both must follow the same rules for defaults,
 * case and failures. Reads answer with the caller's default when a value is absent or unusable,
 * whereas a write that cannot be done throws. The fixture fills the program INI before each test,
 * and several tests replace it with content of their own.
 */
#include "foundation/settings/ini.h"

#include "foundation/settings/ini_file.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/settings/program_folder.h"

#include <QDir>
#include <QFile>

#include <sys/wait.h>
#include <unistd.h>
#include <clocale>
#include <functional>
#include <locale>
#include <vector>

using namespace foundation::settings;

namespace {

// Gives each test a program INI whose [ZAHLEN] section holds numbers at the edges of their types,
// malformed numbers and both decimal separators.
class Ini : public ProgramDirTest {
protected:
    void SetUp() override {
        // This has to come first: it sets VRG_PROGRAM_DIR, from which returnIniFile takes its
        // folder. Otherwise the file would be written next to the test executable.
        ProgramDirTest::SetUp();
        writeFile(returnIniFile(),
                  "[ZAHLEN]\n"
                  "wrap=70000\n"
                  "minus=-1\n"
                  "big=2147483647\n"
                  "toobig=2147483648\n"
                  "word=abc\n"
                  "half=12abc\n"
                  "empty=\n"
                  "plus=+7\n"
                  "hex=0x10\n"
                  "zero=0\n"
                  "ten=10\n"
                  "comma=1,5\n"
                  "dot=1.5\n"
                  "both=1.000,5\n"
                  "neg=-0,25\n"
                  "nan=nan\n"
                  "spaced= 42 \n");
    }
};

// A scoped process locale, so that a failing assertion cannot leave the next test in German.
class ScopedLocale {
public:
    // The string returned by setlocale may be overwritten by the next call, so it is copied into
    // old_ before the locale is changed.
    explicit ScopedLocale(const char* name) : old_(std::setlocale(LC_ALL, nullptr)) {
        ok_ = std::setlocale(LC_ALL, name) != nullptr;
        // std::locale's constructor throws for a name the system does not know, so it is tried
        // only after setlocale has accepted the name.
        if (ok_)
            std::locale::global(std::locale(name));
    }
    ~ScopedLocale() {
        std::setlocale(LC_ALL, old_.c_str());
        std::locale::global(std::locale::classic());
    }
    // False means the locale is not installed and nothing was changed, so a test must check this
    // before it relies on the locale.
    bool ok() const { return ok_; }

private:
    std::string old_;
    bool ok_ = false;
};

}  // namespace

// Integer reads keep the low 16 bits of a 32-bit number: 70000 - 65536 = 4464, and 2147483647
// becomes -1. One more, 2147483648, no longer fits 32 bits and gives the default, as does text
// that is not wholly a decimal number, such as "12abc" or "0x10". For a Boolean, zero is false and
// other numbers are true.
TEST_F(Ini, NumbersReadAsTheirTypeOrTheDefault) {
    struct Case {
        const char* key;
        std::int16_t integer;
        std::int32_t longInt;
        bool boolean;
    };
    // defaults: Integer 5, LongInt 5, Boolean true
    const Case cases[] = {
        {"wrap", 4464, 70000, true}, {"minus", -1, -1, true}, {"big", -1, 2147483647, true},
        {"toobig", 5, 5, true},      {"word", 5, 5, true},    {"half", 5, 5, true},
        {"empty", 5, 5, true},       {"plus", 7, 7, true},    {"hex", 5, 5, true},
        {"zero", 0, 0, false},       {"ten", 10, 10, true},   {"spaced", 42, 42, true},
        {"missing", 5, 5, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadIniInteger("zahlen", c.key, 5), c.integer) << c.key;
        EXPECT_EQ(ReadIniLongInt("Zahlen", c.key, 5), c.longInt) << c.key;
        EXPECT_EQ(ReadIniBoolean("ZAHLEN", c.key, true), c.boolean) << c.key;
    }
    EXPECT_FALSE(ReadIniBoolean("", "zero", false));
    EXPECT_EQ(ReadIniInteger("nosection", "wrap", -3), -3);
}

TEST_F(Ini, FloatsReadWithEitherSeparatorUnderEveryLocale) {
    for (const char* name : {"C", "de_DE.UTF-8"}) {
        // Made anew in each round, so its destructor runs before the next locale is set.
        ScopedLocale locale(name);
        ASSERT_TRUE(locale.ok()) << name << " (./x generates it)";
        struct Case {
            const char* key;
            double expected;
        };
        // A single comma or point is taken as the decimal separator, but "1.000,5" with both is
        // not a number here, and neither is "nan"; they give the default 9.0.
        const Case cases[] = {{"comma", 1.5}, {"dot", 1.5},   {"neg", -0.25}, {"both", 9.0},
                              {"word", 9.0},  {"empty", 9.0}, {"nan", 9.0},   {"missing", 9.0}};
        for (const Case& c : cases) {
            EXPECT_EQ(MyReadIniFloat("ZAHLEN", c.key, 9.0), c.expected) << name << " " << c.key;
            EXPECT_EQ(ReadIniFloat("ZAHLEN", c.key, 9.0), c.expected) << name << " " << c.key;
        }
        // The separator depends on the function and not on the locale: WriteIniFloat writes a
        // point and MyWriteIniFloat a comma. The value 0.1 must come out in its short form,
        // without the digits of its binary approximation.
        WriteIniFloat("OUT", "plain", 1.5);
        MyWriteIniFloat("OUT", "comma", 1.5);
        WriteIniFloat("OUT", "small", 0.1);
        EXPECT_EQ(ReadIniString("OUT", "plain", ""), "1.5") << name;
        EXPECT_EQ(ReadIniString("OUT", "comma", ""), "1,5") << name;
        EXPECT_EQ(ReadIniString("OUT", "small", ""), "0.1") << name;
        EXPECT_EQ(MyReadIniFloat("OUT", "comma", 0), 1.5) << name;
    }
}

TEST_F(Ini, WrittenValuesReadBack) {
    WriteIniInteger("W", "i", -32768);
    // Written as a subtraction because 2147483648 does not fit an int, so the smallest value
    // cannot be spelled as an int literal.
    WriteIniLongInt("W", "l", -2147483647 - 1);
    WriteIniBoolean("W", "t", true);
    WriteIniBoolean("W", "f", false);
    // The key ends at the first "=", so the one in the value survives. The closing quote survives
    // too, since only a pair enclosing the whole value is stripped.
    WriteIniString("W", "s", QStringLiteral("Kühler = \"x\""));
    EXPECT_EQ(ReadIniInteger("w", "I", 0), -32768);
    EXPECT_EQ(ReadIniLongInt("w", "L", 0), -2147483647 - 1);
    EXPECT_EQ(ReadIniString("w", "t", ""), "1");
    EXPECT_EQ(ReadIniString("w", "f", ""), "0");
    EXPECT_EQ(ReadIniString("w", "s", ""), QStringLiteral("Kühler = \"x\""));
    EXPECT_TRUE(readFile(returnIniFile()).contains("s=K\xC3\xBChler = \"x\"\n"));

    // Sections are erased without regard to case, and [ZAHLEN] must outlive the erasure.
    EraseIniSection("w");
    EXPECT_EQ(ReadIniLongInt("W", "l", 7), 7);
    EXPECT_EQ(ReadIniInteger("ZAHLEN", "ten", 0), 10);
}

TEST_F(Ini, StringsAreCutTo255OnRead) {
    const QString longText(300, u'x');
    WriteIniString("S", "long", longText);
    EXPECT_EQ(ReadIniString("S", "long", ""), longText.left(255));
    // The caller's default is cut to 255 characters just like a stored value.
    EXPECT_EQ(ReadIniString("S", "missing", longText), longText.left(255));
    EXPECT_EQ(ReadIniString("S", "missing", "def"), "def");
}

TEST_F(Ini, ReadsOfAMissingFileGiveDefaultsAndAWriteCreatesIt) {
    QFile::remove(returnIniFile());
    EXPECT_EQ(ReadIniInteger("A", "b", 12), 12);
    EXPECT_EQ(ReadIniString("A", "b", "d"), "d");
    WriteIniInteger("A", "b", 13);
    EXPECT_EQ(ReadIniInteger("A", "b", 12), 13);
}

TEST_F(Ini, AWriteKeepsTheFilesPermissions) {
    const QString ini = returnIniFile();
    const auto mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(ini, mode));
    WriteIniInteger("ZAHLEN", "ten", 11);
    // Qt also reports the current user's rights in separate User flags, which mode does not
    // contain; they are masked out before comparing.
    EXPECT_EQ(QFileInfo(ini).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), mode);
}

TEST_F(Ini, AWriteToAReadOnlyFileRaisesAndChangesNothing) {
    const QString ini = returnIniFile();
    const QByteArray before = readFile(ini);
    ASSERT_TRUE(QFile::setPermissions(ini, QFile::ReadOwner | QFile::ReadUser));
    EXPECT_THROW(WriteIniInteger("ZAHLEN", "ten", 11), IniWriteError);
    EXPECT_THROW(EraseIniSection("ZAHLEN"), std::runtime_error);
    EXPECT_EQ(readFile(ini), before);
    // A write creates a missing file but not the folders above it.
    EXPECT_THROW(fWriteIniString(folder() + "no/such/folder/x.ini", "A", "b", "c"), IniWriteError);
    EXPECT_EQ(ReadIniInteger("ZAHLEN", "ten", 0), 10);  // reads go on as before
}

// The program asks before it runs whether its settings can be saved; the answer is the one the writer
// gives when it tries, in each state of the file.
TEST_F(Ini, WhetherAWriteCanBeDoneIsTheWritersOwnAnswer) {
    const QString ini = returnIniFile();
    const QByteArray settings = readFile(ini);
    struct State {
        const char* what;
        std::function<void()> make;
        bool writable;
    };
    const std::vector<State> states = {
        {"an ordinary file", [] {}, true},
        {"no file yet", [&] { QFile::remove(ini); }, true},
        {"mode 444", [&] { QFile::setPermissions(ini, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther); },
         false},
        {"mode 000", [&] { QFile::setPermissions(ini, {}); }, false},
        {"a folder of that name",
         [&] {
             QFile::remove(ini);
             QDir().mkdir(ini);
         },
         false},
    };
    for (const State& state : states) {
        SCOPED_TRACE(state.what);
        QDir().rmdir(ini);
        writeFile(ini, settings);
        QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner);
        state.make();
        // Asked before the write below, because that write may itself change the state, for
        // example by creating the missing file.
        EXPECT_EQ(IniFile(ini).writable(), state.writable);
        bool written = true;
        try {
            WriteIniInteger("ZAHLEN", "ten", 11);
        } catch (const IniWriteError&) {
            written = false;
        }
        EXPECT_EQ(written, state.writable);
    }
    QDir().rmdir(ini);
}

TEST_F(Ini, ExplicitFileVariantsAndTheJobFileName) {
    const QString job = folder() + "job.ini";
    fWriteIniInteger(job, "JOB", "i", 70);
    fWriteIniLongInt(job, "JOB", "l", 70000);
    fWriteIniBoolean(job, "JOB", "b", true);
    fWriteIniFloat(job, "JOB", "f", 2.25);
    fWriteIniString(job, "JOB", "s", "text");
    EXPECT_EQ(fReadIniInteger(job, "job", "i", 0), 70);
    EXPECT_EQ(fReadIniLongInt(job, "job", "l", 0), 70000);
    EXPECT_TRUE(fReadIniBoolean(job, "job", "b", false));
    EXPECT_EQ(fReadIniFloat(job, "job", "f", 0), 2.25);
    EXPECT_EQ(fReadIniString(job, "job", "s", ""), "text");
    fEraseIniSection(job, "JOB");
    EXPECT_EQ(fReadIniString(job, "job", "s", "gone"), "gone");
    EXPECT_EQ(ReadIniInteger("ZAHLEN", "ten", 0), 10);  // the program INI was not touched

    // Only the name is taken from the given path: the file lies in the program folder, and just
    // the last ending is replaced, so "Auftrag.7.txt" becomes "Auftrag.7.ini".
    gWriteIniString("/elsewhere/Auftrag.7.txt", "JOB", "k", "v");
    EXPECT_EQ(fReadIniString(folder() + "Auftrag.7.ini", "JOB", "k", ""), "v");
}

TEST_F(Ini, AnIniFileSpelledInAnotherCaseIsFound) {
    const QString upper = returnIniFile();
    const QString lower = folder() + exeBaseName().toLower() + ".ini";
    ASSERT_TRUE(QFile::rename(upper, lower));
    // The usual name ends in ".INI", but an existing file that differs only in case takes
    // precedence.
    EXPECT_EQ(returnIniFile(), lower);
    EXPECT_EQ(ReadIniInteger("ZAHLEN", "ten", 0), 10);
    WriteIniInteger("ZAHLEN", "ten", 11);
    // The write must replace the value in the file that was found, neither adding a second line
    // nor creating a second file under the usual spelling.
    EXPECT_EQ(readFile(lower).count("ten="), 1);
    EXPECT_FALSE(QFile::exists(upper));
    EXPECT_EQ(fReadIniInteger(upper, "ZAHLEN", "ten", 0), 11);  // explicit paths are found the same way
}

TEST_F(Ini, IniLoadStringsAppendsCountLines) {
    // COUNT decides how many lines are read, from ITEM0 to ITEM(COUNT-1). In [gap] the missing
    // ITEM1 yields an empty line, so ITEM2 keeps its place as the third, and without COUNT nothing
    // is appended.
    writeFile(returnIniFile(),
              "[zero]\nCOUNT=0\nITEM0=never\n"
              "[nocount]\nITEM0=never\n"
              "[gap]\nCOUNT=3\nITEM0=erste\nITEM2=dritte Straße\n");
    struct Case {
        const char* section;
        bool upper;
        QStringList expected;
    };
    // Lines are appended behind "old" and do not replace it. Upper-casing leaves "ß" alone,
    // whereas QString::toUpper would make it "SS" and lengthen the text.
    const Case cases[] = {
        {"zero", false, {"old"}},
        {"nocount", false, {"old"}},
        {"missing", false, {"old"}},
        {"gap", false, {"old", "erste", "", "dritte Straße"}},
        {"GAP", true, {"old", "ERSTE", "", "DRITTE STRAßE"}},
    };
    for (const Case& c : cases) {
        QStringList lines{"old"};
        IniLoadStrings(c.section, lines, c.upper);
        EXPECT_EQ(lines, c.expected) << c.section;
    }
}

TEST_F(Ini, IniSaveStringsReplacesTheSection) {
    writeFile(returnIniFile(), "[L]\nCOUNT=5\nITEM4=stale\nother=kept?\n[M]\nx=1\n");
    const QStringList lines{"a", "", QString(300, u'z')};
    IniSaveStrings("l", lines);
    // The old section goes as a whole, including keys that are not list items, and the new one is
    // put at the end under the caller's spelling. Here the 300 characters are already cut to 255
    // in the file.
    EXPECT_EQ(readFile(returnIniFile()),
              "[M]\nx=1\n\n[l]\nCOUNT=3\nITEM0=a\nITEM1=\nITEM2=" + QByteArray(255, 'z') + "\n");
    QStringList back;
    IniLoadStrings("L", back, false);
    EXPECT_EQ(back, QStringList({"a", "", QString(255, u'z')}));
}

TEST_F(Ini, LoadIniListSkipsEmptyItems) {
    const QString file = folder() + "list.ini";
    // Items count from H1 up to H(COUNT), so H5 lies outside a COUNT of 4, and H03 is not taken
    // for H3. The COUNT of 2000000000 calls for a loader that does not try each number in turn,
    // yet still sorts by number: H1 comes before H2 although it stands later in the file.
    writeFile(file,
              "[LIST]\nCOUNT=4\nH1=one\nH2=\nH4=four\nH5=beyond count\nH03=not a key of the list\n"
              "[HUGE]\nCOUNT=2000000000\nH2=b\nH1=a\n"
              "[NONE]\nH1=x\n");
    struct Case {
        const char* section;
        QStringList expected;
    };
    const Case cases[] = {
        {"list", {"old", "one", "four"}},
        {"huge", {"old", "a", "b"}},
        {"none", {"old"}},
        {"missing", {"old"}},
    };
    for (const Case& c : cases) {
        QStringList lines{"old"};
        loadIniList(lines, file, c.section);
        EXPECT_EQ(lines, c.expected) << c.section;
    }

    saveIniList({"x", "", "z"}, file, "list");
    // The empty second string still counts and keeps its number, so "z" is stored as H3; it is
    // dropped only on loading. H4 of the former, longer list must be gone.
    EXPECT_EQ(fReadIniLongInt(file, "LIST", "COUNT", 0), 3);
    EXPECT_EQ(fReadIniString(file, "LIST", bst(3), ""), "z");
    EXPECT_EQ(fReadIniString(file, "LIST", "H4", "gone"), "gone");
    QStringList back;
    loadIniList(back, file, "LIST");
    EXPECT_EQ(back, QStringList({"x", "z"}));
    EXPECT_EQ(bst(12), "H12");
}

// Two program instances writing at the same time: every key of both must be in the file afterwards.
TEST_F(Ini, TwoProcessesWritingAtOnceLoseNoKey) {
    constexpr int kKeys = 1000;
    const QString ini = folder() + "shared.ini";
    writeFile(ini, "; shared by two instances\n[KEEP]\nk=1\n");
    pid_t children[2] = {};
    for (int p = 0; p < 2; ++p) {
        children[p] = fork();
        ASSERT_GE(children[p], 0);
        if (children[p] == 0) {
            int rc = 0;
            // No exception may leave the child's block, so a failure is reported to the parent as
            // exit status 1.
            try {
                for (int i = 0; i < kKeys; ++i) {
                    fWriteIniLongInt(ini, p == 0 ? "FIRST" : "SECOND", QStringLiteral("K%1").arg(i), i);
                }
            } catch (...) {
                rc = 1;
            }
            // _exit ends the child on the spot. Otherwise it would run on into the parent's part
            // of the test, and an ordinary exit would run the exit handlers and flush the buffers
            // inherited from the parent.
            _exit(rc);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Both children have ended, so one load serves all 2000 lookups.
    const auto doc = IniFile(ini).load();
    int found = 0;
    for (const char* section : {"FIRST", "SECOND"}) {
        for (int i = 0; i < kKeys; ++i) {
            found += doc.value(section, QStringLiteral("K%1").arg(i)) == QString::number(i) ? 1 : 0;
        }
    }
    EXPECT_EQ(found, 2 * kKeys);
    EXPECT_EQ(doc.value("KEEP", "k"), QStringLiteral("1"));
    // The new sections belong behind the existing text, which must keep its bytes and its place at
    // the top.
    EXPECT_TRUE(readFile(ini).startsWith("; shared by two instances\n[KEEP]\nk=1\n"));
}
