#pragma once
// The source of the text catalogue: UTF-8 tab-separated files data/catalogue/<area>.tsv, one row per
// text, from which the build makes the language database and the built-in German texts.
//
// Header row (exactly):  name  id  lang0  lang1  lang2  lang3  lang4  lang5  note
//   name   the full name as hashed: "StRes..." for program texts, component name + component class
//          + form class for form texts ("OkBtnTButtonTfrmX"); unique over all files
//   id     the numeric id of the text (1..32767), or empty
//   lang0  German, lang1 English, lang2 French, lang3..lang5 further languages
//   note   free text for the writers (where the text is used); not stored in the database
// Texts are stored as the program shows them after its rules: "\n" (two characters) for a line
// break, "|" as a blank, placeholders such as %1%. They must fit code page 850, be at most 254
// characters long and not end in a blank (the database cannot keep trailing blanks).

#include "foundation/text/language_database.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace foundation::text {

inline constexpr char kCatalogueHeader[] = "name\tid\tlang0\tlang1\tlang2\tlang3\tlang4\tlang5\tnote";

struct CatalogueRow {
    QString file;  // where the row comes from, for messages
    int line = 0;
    QString name;
    int id = 0;  // 0: none
    std::array<QString, kLanguageCount> texts;
    QString note;
};

struct CatalogueDiagnostic {
    enum Kind { Error, Warning } kind = Error;
    QString file;
    int line = 0;
    QString message;
    // "file:line: error: message", as compilers write it.
    QString toString() const;
};

struct CatalogueSource {
    std::vector<CatalogueRow> rows;
    std::vector<CatalogueDiagnostic> diagnostics;
    bool hasErrors() const;
};

// Reads every *.tsv of folder (in name order) and checks the rows: header, column count, name, id,
// texts, names and keys unique over all files, the special records "Languages" and "SprachenNamen"
// present. Rows with errors are left out; an empty cell of an offered language is a warning.
CatalogueSource readCatalogueFolder(const QString& folder);
// The same for the given files.
CatalogueSource readCatalogueFiles(const QStringList& files);

// The languages marked "TRUE" in the "Languages" row (the ones the program offers to choose).
std::vector<ALanguage> offeredLanguages(const std::vector<CatalogueRow>& rows);

// Database records of the rows, in name order (so the same source always gives the same file).
std::vector<LanguageRecord> languageRecords(const std::vector<CatalogueRow>& rows);

// C++ source of the built-in German texts (kCatalogueFallback of catalogue_fallback.h).
QByteArray fallbackSource(const std::vector<CatalogueRow>& rows);

// One row as a line of a source file (without the line end).
QString catalogueLine(const CatalogueRow& row);

}  // namespace foundation::text
