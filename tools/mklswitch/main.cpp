// mklswitch: builds the language database and the built-in German texts from the catalogue source.
//
//   mklswitch <catalogue folder> <LSWITCH.DBF to write> <C++ source of the built-in texts to write>
//
// Every *.tsv of the folder is read; errors and warnings are printed as "file:line: error: ...".
// Any error stops the build and writes nothing.

#include "foundation/text/catalogue_source.h"
#include "foundation/text/language_database.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>

#include <cstdio>

namespace {

bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "mklswitch: cannot write %s: %s\n", qPrintable(path),
                     qPrintable(file.errorString()));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: mklswitch <catalogue folder> <database file> <built-in texts source>\n");
        return 2;
    }
    using namespace foundation::text;
    const CatalogueSource source = readCatalogueFolder(QString::fromLocal8Bit(argv[1]));
    for (const CatalogueDiagnostic& d : source.diagnostics) {
        std::fprintf(stderr, "%s\n", qPrintable(d.toString()));
    }
    if (source.hasErrors()) {
        std::fprintf(stderr, "mklswitch: the catalogue source has errors; nothing written\n");
        return 1;
    }
    const bool ok =
        writeFile(QString::fromLocal8Bit(argv[2]), languageDatabaseImage(languageRecords(source.rows))) &&
        writeFile(QString::fromLocal8Bit(argv[3]), fallbackSource(source.rows));
    return ok ? 0 : 1;
}
