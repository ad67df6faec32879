// The device description file: records written from the layout, looked up by name and type number,
// and the command entries of a record.

#include "logger/setup/description_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace logger::setup {
namespace {

// A 512-byte record: name, first channel, type number, flag, and the texts of a few commands.
QByteArray record(const QByteArray& name, std::int32_t type, std::uint8_t flag,
                  std::int32_t firstChannel = 0) {
    QByteArray r(512, '\0');
    r[0] = static_cast<char>(name.size());
    std::memcpy(r.data() + 1, name.constData(), name.size());
    std::memcpy(r.data() + 12, &firstChannel, 4);
    std::memcpy(r.data() + 20, &type, 4);
    r[24] = static_cast<char>(flag);
    r[340] = 7;  // the program's working byte, as some file may hold it
    return r;
}

void putText(QByteArray& r, int offset, const QByteArray& text, int lengthByte = -1) {
    r[offset] = static_cast<char>(lengthByte < 0 ? text.size() : lengthByte);
    std::memcpy(r.data() + offset + 1, text.constData(), text.size());
}

class DescriptionFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QByteArray first = record("TMX", 4, 0, 0x00070003);
        putText(first, 52, "XSEL", 4);
        putText(first, 232, "CXX", 3);
        putText(first, 336, "abcdefghij", 10);  // a length byte above the field's room of 3
        first[35] = 0;
        first[265] = 42;
        QByteArray second = record("Rovora", 9, 1);
        QByteArray third = record("TM", 5, 1);
        // Lower case on disk: found all the same.
        QFile f(dir.path() + "/vrg7ixon.dat");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(first + second + third + QByteArray(100, 'x'));  // a cut-off last record is left out
    }
    DescriptionFile file() const { return DescriptionFile(dir.path() + "/VRG7IXON.DAT"); }

    QTemporaryDir dir;
};

TEST_F(DescriptionFileTest, FindingAnInstrumentByTheTextItAnswers) {
    struct Case {
        const char* text;
        bool fallback;
        std::int32_t type;
    };
    const Case cases[] = {
        {"Typ tmx 2.1", false, 4},                          // the first record whose name occurs wins
        {"ABC TM 12", false, 5},                            // TMX is not in it, TM is
        {"unbekannt", false, -1},  {"unbekannt", true, 9},  // the "ROVORA" record
        {"t0", true, -1},                                   // without reading
    };
    for (const Case& c : cases)
        EXPECT_EQ(file().FindGeraet(c.text, c.fallback), c.type) << c.text;

    EXPECT_TRUE(file().QueryDevType("T0"));
    EXPECT_TRUE(file().QueryDevType("TMX"));     // flag 0
    EXPECT_FALSE(file().QueryDevType("TM 12"));  // flag 1
    EXPECT_TRUE(file().QueryDevType("nichts"));
    EXPECT_TRUE(DescriptionFile(dir.path() + "/FEHLT.DAT").QueryDevType("TMX"));
    EXPECT_EQ(DescriptionFile(dir.path() + "/FEHLT.DAT").FindGeraet("TMX", true), -1);
}

TEST_F(DescriptionFileTest, RecordsByTypeAndByExplicitName) {
    const auto byType = file().recordOfType(4);
    ASSERT_TRUE(byType);
    EXPECT_EQ(byType->name(), "TMX");
    EXPECT_EQ(byType->bytes[340], 0);  // the working byte is cleared
    EXPECT_EQ(byType->firstChannel(), 3);
    EXPECT_FALSE(file().recordOfType(77));
    // The explicit name is taken as it is: "tmx" does not contain "TMX".
    EXPECT_FALSE(file().LadeGeraetExplizit("tmx", false));
    EXPECT_EQ(file().LadeGeraetExplizit("tmx", true)->name(), "Rovora");
    EXPECT_EQ(file().LadeGeraetExplizit("TMX", false)->typeNumber(), 4);
}

TEST_F(DescriptionFileTest, CommandEntries) {
    const DeviceRecord r = *file().recordOfType(4);
    const CommandResult sel = DescriptionFile::command(r, 13);
    EXPECT_EQ(sel[0], 1);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(sel.data() + 1), 5), QByteArray("\x04XSEL"));
    const CommandResult template100 = DescriptionFile::command(r, 43);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(template100.data() + 1), 4), QByteArray("\x03"
                                                                                               "CXX"));
    const CommandResult type = DescriptionFile::command(r, 4);
    EXPECT_EQ(type[1], 4);
    EXPECT_EQ(type[2], 0);
    EXPECT_EQ(DescriptionFile::command(r, 50)[1], 42);
    // Entry 8 is a one-character string even when the character is 0.
    const CommandResult one = DescriptionFile::command(r, 8);
    EXPECT_EQ(one[1], 1);
    EXPECT_EQ(one[2], 0);
    // A length byte above the room of the field does not run into the next field.
    EXPECT_EQ(DescriptionFile::command(r, 68)[1], 3);
    const CommandResult outside = DescriptionFile::command(r, 69);
    EXPECT_EQ(outside[0], 1);
    EXPECT_EQ(outside[1], 0);
}

}  // namespace
}  // namespace logger::setup
