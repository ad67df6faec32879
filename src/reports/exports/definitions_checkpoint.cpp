/*
 * Reads the definition files into memory at construction, and on restore compares them with a
 * second reading, removes or rewrites what differs, and only then reloads the collection, so that
 * it reads the restored files.
 */
#include "reports/exports/definitions_checkpoint.h"

#include "foundation/util/whole_file.h"
#include "reports/exports/export_definitions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace reports::exports {

// filesNow uses collection_, so collection_ must stay declared before found_: members are
// initialised in the order of their declaration.
DefinitionsCheckpoint::DefinitionsCheckpoint(tExportCollection& collection)
    : collection_(collection), found_(filesNow()) {}

std::map<QString, QByteArray> DefinitionsCheckpoint::filesNow() const {
    std::map<QString, QByteArray> files;
    const QDir folder(collection_.folder());
    const QString ini = QFileInfo(collection_.iniFileName()).fileName();
    for (const QFileInfo& file : folder.entryInfoList(QDir::Files)) {
        // Both matches ignore case, so "extexport.ini" and "daily.exp" count too; the map's keys
        // keep the spelling on disk.
        const bool definitionFile = file.fileName().compare(ini, Qt::CaseInsensitive) == 0 ||
                                    file.suffix().compare(QStringLiteral("EXP"), Qt::CaseInsensitive) == 0;
        QFile read(file.filePath());
        if (definitionFile && read.open(QIODevice::ReadOnly))
            files[file.fileName()] = read.readAll();
    }
    return files;
}

bool DefinitionsCheckpoint::restore() {
    const std::map<QString, QByteArray> now = filesNow();
    const QDir folder(collection_.folder());
    bool changed = false;
    for (const auto& [name, bytes] : now) {
        if (found_.count(name) == 0) {
            QFile::remove(folder.filePath(name));
            changed = true;
        }
    }
    for (const auto& [name, bytes] : found_) {
        const auto at = now.find(name);
        // Equal bytes leave the file untouched; one that is missing now or holds other bytes is
        // written anew.
        if (at != now.end() && at->second == bytes)
            continue;
        foundation::util::WholeFile file(folder.filePath(name));
        if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
            file.commit();
        changed = true;
    }
    // Also when no file changed: a definition edited without its OK differs from its file.
    collection_.reload();
    return changed;
}

}  // namespace reports::exports
