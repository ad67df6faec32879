// Damaged language databases: a header that counts more records than the file holds, and a mutation
// run over the whole file (counts, header and record lengths, truncation, random bytes). Part of the
// logic tests, so that the address sanitizer watches every read.

#include "catalogue_fixture.h"
#include "foundation/text/build_long.h"
#include "foundation/text/dbase3.h"
#include "foundation/text/language_switcher.h"
#include "foundation/util/le_bytes.h"
#include "foundation/util/log_device.h"

#include <gtest/gtest.h>

#include <QScopeGuard>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>

using namespace foundation::text;
using namespace catalogue_test;
using foundation::util::getLE;
using foundation::util::LogDevice;
using foundation::util::putLE;

namespace {

const std::vector<Text> kTexts = {
    {"StResA", {"Anfang", "Start"}},
    {"StResB", {"Mitte", "Middle"}},
    {"StResC", {"Ende", "End"}},
};

QByteArray baseImage() {
    std::vector<LanguageRecord> records;
    for (const Text& t : kTexts) {
        records.push_back(makeLanguageRecord(t.name, t.texts));
    }
    return languageDatabaseImage(records);
}

QByteArray withCount(QByteArray bytes, std::uint32_t count) {
    putLE<std::uint32_t>(std::span(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size()), 4, count);
    return bytes;
}

QByteArray withWord(QByteArray bytes, qsizetype at, std::uint16_t value) {
    putLE<std::uint16_t>(std::span(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size()), at, value);
    return bytes;
}

// The German texts the switcher finds for the three names.
QStringList foundTexts(const QString& path) {
    TLanguageSwitcher switcher;
    switcher.SetFileName(path);
    QStringList texts;
    for (const Text& t : kTexts) {
        texts << switcher.GetString(BuildLong(t.name, QString()));
    }
    return texts;
}

class DamagedDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        LogDevice().Assign([this](const QString& line) { logged << line; });
    }
    void TearDown() override { LogDevice().Close(); }

    QString write(const QString& name, const QByteArray& bytes) {
        return writeBytes(dir.filePath(name + QStringLiteral(".DBF")), bytes);
    }

    QTemporaryDir dir;
    QStringList logged;
};

TEST_F(DamagedDatabase, ACountBeyondTheFileIsBoundedToTheWholeRecordsAndLogged) {
    const QByteArray empty = languageDatabaseImage({});
    const QByteArray three = baseImage();
    const QString nf = kNoStrResFound;
    struct Case {
        const char* name;
        QByteArray bytes;
        std::int32_t records;
        QStringList texts;
        QString logged;  // the end of the one log line; empty: nothing logged
    };
    const Case cases[] = {
        {"fiftyMillion", withCount(empty, 50'000'000), 0, {nf, nf, nf}, "(50000000 > 0)"},
        {"int32Max", withCount(empty, 0x7FFFFFFF), 0, {nf, nf, nf}, "(2147483647 > 0)"},
        {"allBits", withCount(empty, 0xFFFFFFFF), 0, {nf, nf, nf}, "(4294967295 > 0)"},
        {"threeCountedAsMany", withCount(three, 1000), 3, {"Anfang", "Mitte", "Ende"}, "(1000 > 3)"},
        {"lastRecordCut", three.left(321 + 2 * 1819 + 1000), 2, {"Anfang", "Mitte", nf}, "(3 > 2)"},
        {"noEndMarker", three.left(321 + 3 * 1819), 3, {"Anfang", "Mitte", "Ende"}, ""},
        {"fewerCounted", withCount(three, 1), 1, {"Anfang", nf, nf}, ""},
    };
    for (const Case& c : cases) {
        logged.clear();
        const QString path = write(QString::fromLatin1(c.name), c.bytes);
        TDBase3Plus table;
        table.SetFileName(path);
        ASSERT_TRUE(table.Open()) << c.name;
        EXPECT_EQ(table.RecordCount(), c.records) << c.name;
        table.Close();
        const QStringList fromTable = logged;
        logged.clear();
        // The switcher opens the file for its index and again for every lookup.
        EXPECT_EQ(foundTexts(path), c.texts) << c.name;
        for (const QStringList& lines : {fromTable, logged}) {
            if (c.logged.isEmpty()) {
                EXPECT_TRUE(lines.isEmpty()) << c.name;
                continue;
            }
            // Told once however often the table is opened: what is wrong, then the file and the counts.
            ASSERT_EQ(lines.size(), 2) << c.name << ": " << lines.join('|').toStdString();
            EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Die Sprachdatenbank"))) << lines[0].toStdString();
            EXPECT_EQ(lines[1], path + ' ' + c.logged);
        }
    }
}

TEST_F(DamagedDatabase, AnAppendedRecordRepairsTheCount) {
    const QString path = write("repair", withCount(languageDatabaseImage({}), 50'000'000));
    {
        TDBase3Plus table;
        table.SetFileName(path);
        ASSERT_TRUE(table.Open());
        table.NewRecord();
        table.SetField(kLanguageField, QStringLiteral("neu"));
        table.Write(table.CurrentRecord());
        EXPECT_EQ(table.CurrentRecord(), 0);
    }
    logged.clear();
    TDBase3Plus table;
    table.SetFileName(path);
    ASSERT_TRUE(table.Open());
    EXPECT_EQ(table.RecordCount(), 1);
    EXPECT_EQ(table.Field(kLanguageField), "neu");
    EXPECT_TRUE(logged.isEmpty()) << "the header counts what the file holds again";
}

// Every damaged file either stays closed or gives at most the records it holds, each field within its
// width; the switcher builds its index and answers. A hang, a huge allocation or a read beyond a
// buffer fails the run (the last under the address sanitizer).
TEST_F(DamagedDatabase, MutatedFilesNeverReadBeyondWhatTheyHold) {
    const QByteArray base = baseImage();
    std::vector<std::pair<QString, QByteArray>> variants;
    for (std::uint32_t count :
         {0u, 1u, 2u, 3u, 4u, 1000u, 50'000'000u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
        variants.emplace_back(QStringLiteral("count %1").arg(count), withCount(base, count));
    }
    for (std::uint16_t length : {0, 1, 31, 32, 33, 64, 320, 321, 322, 1819, 5000, 0xFFFF}) {
        variants.emplace_back(QStringLiteral("header length %1").arg(length), withWord(base, 8, length));
    }
    for (std::uint16_t length : {0, 1, 2, 255, 1818, 1819, 1820, 3 * 1819, 0xFFFF}) {
        variants.emplace_back(QStringLiteral("record length %1").arg(length), withWord(base, 10, length));
    }
    // Every cut inside the header and its descriptors, then every 17th byte.
    for (qsizetype size = 0; size < base.size(); size += size < 330 ? 1 : 17) {
        variants.emplace_back(QStringLiteral("cut at %1").arg(size), base.left(size));
        variants.emplace_back(QStringLiteral("cut at %1, counting many").arg(size),
                              withCount(base, 50'000'000).left(size));
    }
    std::mt19937 random(14);
    for (int i = 0; i < 400; ++i) {
        QByteArray bytes = base;
        const int changes = 1 + static_cast<int>(random() % 8);
        for (int k = 0; k < changes; ++k) {
            // Mostly the header and descriptors, where a byte changes the structure.
            const auto span = static_cast<std::uint32_t>(k % 2 == 0 ? 330 : bytes.size());
            bytes[random() % span] = static_cast<char>(random() % 256);
        }
        variants.emplace_back(QStringLiteral("random %1").arg(i), bytes);
    }

    // Thousands of damaged files: their warnings are not the subject here.
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    const auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });
    int opened = 0;
    for (const auto& [what, bytes] : variants) {
        const QString path = write(QStringLiteral("MUTATED"), bytes);
        const std::string label = what.toStdString();
        TDBase3Plus table;
        table.SetFileName(path);
        if (!table.Open()) {
            EXPECT_EQ(table.RecordCount(), 0) << label;
            continue;
        }
        ++opened;
        ASSERT_GE(bytes.size(), 32) << label;
        const auto* raw = reinterpret_cast<const std::uint8_t*>(bytes.constData());
        const std::span header(raw, 32);
        const qint64 headerLength = getLE<std::uint16_t>(header, 8);
        const qint64 recordLength = getLE<std::uint16_t>(header, 10);
        ASSERT_GT(recordLength, 0) << label;
        const qint64 whole = std::max<qint64>(bytes.size() - headerLength, 0) / recordLength;
        ASSERT_GE(table.RecordCount(), 0) << label;
        ASSERT_LE(table.RecordCount(), whole) << label;
        for (std::int32_t n = 0; n < table.RecordCount(); ++n) {
            table.Seek(n);
            for (int f = 1; f <= table.FieldCount(); ++f) {
                ASSERT_LE(table.Field(f).size(), 255) << label << " record " << n << " field " << f;
            }
        }
        table.Seek(static_cast<std::int32_t>(whole));
        for (int f = 1; f <= table.FieldCount(); ++f) {
            ASSERT_TRUE(table.Field(f).isEmpty()) << label << ": the file holds no more whole records";
        }
        table.Close();
        for (const QString& text : foundTexts(path)) {
            ASSERT_LE(text.size(), 255) << label;
        }
    }
    // The run reached the reading code, not only the structure checks.
    EXPECT_GT(opened, static_cast<int>(variants.size()) / 4);
}

}  // namespace
