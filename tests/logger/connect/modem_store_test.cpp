// The modem database and the phone book on disk, and the texts of the AT dialogue.
#include <QFile>

#include <gtest/gtest.h>

#include "foundation/settings/ini_file.h"
#include "foundation/settings/program_dir_fixture.h"
#include "logger/connect/at_text.h"
#include "logger/connect/modem_database.h"
#include "logger/connect/phone_book.h"

namespace logger::connect {
namespace {

class ModemStoreTest : public ProgramDirTest {};

TEST_F(ModemStoreTest, ModemEntryRoundTripsFieldByFieldAndKeepsUnknownKeys) {
    // A file written elsewhere: an entry with a key this program does not know, and a section
    // without a name, which is no modem.
    writeFile(TModemDatabase::defaultFile(), "[]\nInitCmd=AT&F^M\n[Old Modem]\nInitCmd=ATZ^M\nLockDTE=1\n");
    TModemDatabase db;
    ASSERT_TRUE(db.load(TModemDatabase::defaultFile()));
    EXPECT_EQ(db.names(), QStringList({"Old Modem"}));
    EXPECT_FALSE(db.read(""));
    ModemEntry entry;
    // Each field is filled up to its own capacity with a letter computed from it: 41 gives 'p',
    // since 41 % 26 is 15. Going through modemFields() here and in the comparison below also
    // covers a field added later.
    for (const ModemField& f : modemFields())
        entry.*f.member = QString(f.capacity, QChar('a' + (f.capacity % 26)));
    entry.name = "Hayes";
    entry.initialise = QString(50, 'I');
    entry.configure = QString(255, 'C');
    entry.hangUp = " ~~+++~~ATH0^M";  // a leading blank survives
    // The trimmed entry replaces the original, because the comparison after loading must expect
    // the shortened texts: the 50 characters of initialise become 41, while the 255 of configure
    // fit.
    entry = trimmedToCapacities(entry);
    EXPECT_EQ(entry.initialise, QString(41, 'I'));
    EXPECT_EQ(entry.configure.size(), 255);
    db.add(entry);
    // A rename that changes letter case only. The first argument finds the stored entry and the
    // entry passed in brings the new name; the unknown key LockDTE must move along into the
    // renamed section, as the check on the file shows.
    db.update("Old Modem", [&] {
        ModemEntry renamed = *db.read("Old Modem");
        renamed.name = "old modem";
        return renamed;
    }());
    db.save(TModemDatabase::defaultFile());

    TModemDatabase again;
    // A second object reads the file, so the checks see what was stored and not what db holds in
    // memory.
    ASSERT_TRUE(again.load(TModemDatabase::defaultFile()));
    // "Hayes" stands first although it was added after "Old Modem".
    EXPECT_EQ(again.names(), QStringList({"Hayes", "old modem"}));
    const std::optional<ModemEntry> read = again.read("HAYES");
    ASSERT_TRUE(read);
    for (const ModemField& f : modemFields())
        EXPECT_EQ((*read).*f.member, entry.*f.member) << f.key;
    EXPECT_EQ(read->dialTimeoutSeconds, kDefaultDialTimeoutSeconds);
    EXPECT_EQ(again.read("old modem")->dialTimeoutSeconds, kDefaultDialTimeoutSeconds);  // no key: default
    const foundation::settings::IniFile file(TModemDatabase::defaultFile());
    EXPECT_EQ(file.readString("old modem", "LockDTE", ""), "1");
    EXPECT_EQ(file.readString("old modem", "InitCmd", ""), "ATZ^M");
    EXPECT_FALSE(QFile::exists(TModemDatabase::defaultFile() + ".tmp"));

    again.remove("hayes");
    EXPECT_FALSE(again.contains("Hayes"));
    EXPECT_FALSE(loadModemEntry(folder() + "missing.ini", "Hayes"));
}

TEST_F(ModemStoreTest, PhoneBookRecordsNamesAndRenames) {
    EXPECT_EQ(makePhoneRecord({}), PhoneRecord{});
    // The record holds two texts, each led by a byte with its length: the name has its length at 0
    // and its characters from 1, the number has them at 32 and from 33. That leaves 31 bytes for
    // the name.
    const PhoneRecord r = makePhoneRecord({"Werk 2", "0815"});
    EXPECT_EQ(r[0], 6);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&r[1]), 6), "Werk 2");
    EXPECT_EQ(r[32], 4);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&r[33]), 4), "0815");
    EXPECT_EQ(readPhoneRecord(r).number, "0815");

    TPhoneBook book;
    EXPECT_TRUE(book.names().isEmpty());
    // Blanks at both ends, "=", brackets, ";" and quotes have a meaning in ini syntax; the name
    // has to come back unchanged all the same.
    const QString odd = " a=b [c]; \"d\" ";
    book.add({odd, "+49 (0)30-1234"});
    book.add({"Zentrale", "0815"});
    // Another TPhoneBook finds the entry although book was not told to save, so add itself has to
    // store it.
    EXPECT_EQ(TPhoneBook().find(odd)->name, odd);
    EXPECT_EQ(book.names(), QStringList({odd, "Zentrale"}));
    EXPECT_TRUE(book.contains("ZENTRALE"));
    book.update("zentrale", {"ZENTRALE", "0816"});
    EXPECT_EQ(book.find("Zentrale")->number, "0816");
    EXPECT_EQ(book.find("Zentrale")->name, "ZENTRALE");
    book.remove(odd);
    EXPECT_EQ(book.names(), QStringList({"ZENTRALE"}));
}

TEST(AtText, CommandPiecesRepliesAndNumbers) {
    // Makes the pieces readable in one string: a pause shows as "~", and percent-encoding turns a
    // carriage return into "%0D" and "+" into "%2B".
    auto describe = [](const QString& text) {
        QStringList parts;
        for (const CommandPiece& p : commandPieces(text))
            parts.append(p.pause ? "~" : QString::fromLatin1(p.bytes.toPercentEncoding()));
        return parts.join(" ");
    };
    // "^M" stands for a carriage return, and one is added only where the text does not end with
    // it, so "ATZ" and "ATZ^M" give the same bytes.
    EXPECT_EQ(describe("ATZ"), "ATZ%0D");
    EXPECT_EQ(describe("ATZ^M"), "ATZ%0D");
    // Nothing is added after "+++": a pause splits the text, but only its end is completed with a
    // carriage return.
    EXPECT_EQ(describe("~~+++~~ATH0^M"), "~ ~ %2B%2B%2B ~ ~ ATH0%0D");
    EXPECT_EQ(describe("AT^MATE0"), "AT%0DATE0%0D");
    EXPECT_EQ(describe(""), "%0D");

    ModemEntry e;
    e.okReply = "OK";
    e.connectReply = "CONNECT";
    e.noCarrierReply = "NO CARRIER";
    e.ringReply = "RING";
    // The reply has to stand at the start of the line, apart from leading blanks, and letter case
    // does not count. findReply also finds it behind other characters.
    EXPECT_EQ(classifyReply(e, "CONNECT 9600/ARQ"), ModemReply::Connect);
    EXPECT_EQ(classifyReply(e, "  no carrier"), ModemReply::NoCarrier);
    EXPECT_EQ(classifyReply(e, "ATDT0815"), ModemReply::None);  // the echo of a command
    EXPECT_EQ(classifyReply(e, "BUSY"), ModemReply::None);      // no busy reply in this entry
    EXPECT_EQ(findReply(e, "\x01$?NO CARRIER"), ModemReply::NoCarrier);

    // A line of 300 printable characters: its first 250 and "...".
    ReplyLineCollector collector;
    std::optional<QString> line;
    for (int i = 0; i < 300; ++i)
        EXPECT_FALSE(collector.feed('0' + i % 10));
    // The line feed neither ends the line nor hands it out; the carriage return after it does.
    collector.feed('\n');
    line = collector.feed('\r');
    ASSERT_TRUE(line);
    // 250 characters and three dots make 253. The last character kept has index 249, and 249 % 10
    // is 9, hence the "789" before the dots.
    EXPECT_EQ(line->size(), 253);
    EXPECT_TRUE(line->endsWith("789..."));
    // A carriage return with nothing collected gives an empty line, which differs from the nullopt
    // of a line still running.
    EXPECT_EQ(collector.feed('\r'), QString());

    for (const char* good : {"0815", "+49 (30) 1234-5", "0W1,2P3T*#", "0w1p2t3"})
        EXPECT_TRUE(isDialableNumber(good)) << good;
    // A carriage return inside the number would end the dial command and turn the rest into a
    // command of its own. "^M" and "~" are refused too, as command texts use them for a carriage
    // return and a pause.
    for (const char* bad : {"0815\r", "0815;ATH", "0815\n", "08^M15", "0815~", "0815!", "0815@", "A"})
        EXPECT_FALSE(isDialableNumber(bad)) << bad;
}

}  // namespace
}  // namespace logger::connect
