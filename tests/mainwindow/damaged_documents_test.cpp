// Documents whose records break their layouts: opening one names every damaged record in the log
// window and reads it within its layout; saving it again writes no damage back, so that the saved file
// opens without a word. An undamaged document saves byte for byte as it came.

#include "mainwindow/documents.h"

#include "mainwindow/document_samples_support.h"

#include "foundation/settings/program_dir_fixture.h"
#include "foundation/util/log_device.h"
#include "mainwindow/main_services.h"
#include "mainwindow/program_objects.h"
#include "platform/qt_test_app.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace mainwindow {
namespace {

class QuietHost final : public DocumentHost {
public:
    QString saveFileName(const QString&, const QString&, int) override { return {}; }
    void warning(const QString& text) override { warnings << text; }
    Answer question(const QString&, bool, bool) override { return Answer::No; }
    QStringList warnings;
};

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

class DamagedDocuments : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        testsupport::coreApp();
        mainServices() = MainServices{};
        objects = std::make_unique<ProgramObjects>(QStringList{});
        documents = std::make_unique<TDocuments>(host);
        documents->ZustandNeu();
        foundation::util::LogDevice().Assign([this](const QString& line) { log << line; });
    }
    void TearDown() override {
        foundation::util::LogDevice().Close();
        documents.reset();
        objects.reset();
        mainServices() = MainServices{};
        ProgramDirTest::TearDown();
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

    QuietHost host;
    std::unique_ptr<ProgramObjects> objects;
    std::unique_ptr<TDocuments> documents;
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
