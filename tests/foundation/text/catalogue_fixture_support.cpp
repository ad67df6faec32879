/*
 * Puts a test's texts into a database image and the image into a file, and gives the paths of the
 * built database and its source folder.
 */
#include "catalogue_fixture.h"
#include "support/test_paths_qt.h"

#include <QFile>

namespace catalogue_test {

using namespace foundation::text;

QString writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A short write counts as a failure too. qFatal ends the test program, so callers use the
    // returned path unchecked.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        qFatal("cannot write %s", qPrintable(path));
    }
    return path;
}

QString writeDatabase(const QString& folder, const std::vector<Text>& texts, const QString& file) {
    std::vector<LanguageRecord> records;
    for (const Text& t : texts) {
        records.push_back(makeLanguageRecord(t.name, t.texts));
    }
    return writeBytes(folder + QLatin1Char('/') + file, languageDatabaseImage(records));
}

QString generatedDatabase() {
    return testpaths::qBinary("/bin/LSWITCH.DBF");
}

QString catalogueFolder() {
    return testpaths::qSource("/data/catalogue");
}

}  // namespace catalogue_test
