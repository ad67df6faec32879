#pragma once
// The title data of the device documentation (plant, system, location), kept in the program INI
// file: [IXONREPORT] ANLAGE and SYSTEM, and the lines of the location in the string-list section
// [IXONREPORTSTANDORT].

#include <QString>
#include <QStringList>

namespace logger::tables {

struct DocumentationTitle {
    QString anlage;
    QString system;
    QStringList standort;
};

DocumentationTitle loadDocumentationTitle();
// Plant and system are cut to 255 characters; the location section is replaced as a whole.
void saveDocumentationTitle(const DocumentationTitle& title);

}  // namespace logger::tables
