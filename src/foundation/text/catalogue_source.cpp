/*
 * Reads catalogue rows from tab-separated files, checks them and turns the accepted ones into
 * database records, C++ source or text lines. One Checker fills one CatalogueSource: readFile cuts
 * a file into lines, readLine checks a row and stores it, and checkAll, which has to run after the
 * last file, drops duplicates and then examines the rows that remain. Problems are collected as
 * diagnostics instead of ending the run, so one pass can report many of them.
 */
#include "foundation/text/catalogue_source.h"

#include "foundation/text/build_long.h"
#include "foundation/text/cp850.h"
#include "foundation/util/ansi.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringDecoder>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>

namespace foundation::text {
namespace {

// Name, id, six texts and note; readLine takes the texts from cell 2 on and the note from cell 8,
// so a new column means changing both.
constexpr int kColumns = 9;
constexpr int kMaxTextBytes = 254;
constexpr int kMaxId = 32767;

const QString kLanguagesRow = QStringLiteral("Languages");
const QString kLanguageNamesRow = QStringLiteral("SprachenNamen");

// Gathers rows and diagnostics in the CatalogueSource it was given, which it only refers to and
// which must therefore outlive it.
class Checker {
public:
    explicit Checker(CatalogueSource& out) : out_(out) {}

    // Clearing rowOk_ here is what keeps a faulty row out: the checks need not pass a result back
    // to readLine. A warning leaves the flag alone.
    void error(const QString& file, int line, const QString& message) {
        out_.diagnostics.push_back({CatalogueDiagnostic::Error, file, line, message});
        rowOk_ = false;
    }
    void warning(const QString& file, int line, const QString& message) {
        out_.diagnostics.push_back({CatalogueDiagnostic::Warning, file, line, message});
    }

    void readFile(const QString& path);
    void checkAll();

private:
    void readLine(const QString& path, int lineNo, const QString& line);
    bool checkName(const QString& path, int lineNo, const QString& name);
    void checkText(const QString& path, int lineNo, int column, const QString& text);

    CatalogueSource& out_;
    // Belongs to the row being read; readLine sets it again at its start, so errors from readFile
    // or an earlier row do not carry over.
    bool rowOk_ = true;
};

// toAnsiByte answers '?' for a character it cannot convert, so a genuine question mark has to be
// let through separately.
bool inAnsi(QChar c) {
    return util::toAnsiByte(c) != '?' || c == QLatin1Char('?');
}

void Checker::readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error(path, 0, QStringLiteral("cannot be read: %1").arg(file.errorString()));
        return;
    }
    QByteArray bytes = file.readAll();
    // Some editors put a byte order mark in front; left in, it would make the comparison with the
    // header row fail.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes.remove(0, 3);
    }
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int lineNo = static_cast<int>(i) + 1;
        QByteArray raw = lines[i];
        if (raw.endsWith('\r')) {
            raw.chop(1);
        }
        // A new decoder for each line keeps the error state of one line from reaching the next.
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString line = decoder(raw);
        if (decoder.hasError()) {
            error(path, lineNo, QStringLiteral("is not valid UTF-8"));
            continue;
        }
        // With another header the meaning of the columns is unknown, so the rest of the file is
        // not read.
        if (i == 0) {
            if (line != QLatin1String(kCatalogueHeader)) {
                error(path, lineNo,
                      QStringLiteral("the header row must be \"%1\" (tab-separated)")
                          .arg(QString::fromLatin1(kCatalogueHeader)
                                   .replace(QLatin1Char('\t'), QLatin1Char(' '))));
                return;
            }
            continue;
        }
        // The line end after the last row also yields an empty piece here. Empty lines still count
        // for the line numbers.
        if (line.isEmpty()) {
            continue;
        }
        readLine(path, lineNo, line);
    }
}

// Stops at the first fault and returns false, upon which readLine gives up the row.
bool Checker::checkName(const QString& path, int lineNo, const QString& name) {
    if (name.isEmpty()) {
        error(path, lineNo, QStringLiteral("the name is empty"));
        return false;
    }
    if (name.trimmed() != name) {
        error(path, lineNo, QStringLiteral("the name \"%1\" begins or ends with a blank").arg(name));
        return false;
    }
    if (name.size() > kMaxTextBytes) {
        error(path, lineNo, QStringLiteral("the name is longer than %1 characters").arg(kMaxTextBytes));
        return false;
    }
    for (QChar c : name) {
        // A name must fit both code pages: BuildLong hashes its ANSI bytes, and the database
        // stores it in code page 850. A character missing from the first would be hashed as a
        // replacement, and different names could then share a key.
        if (c.unicode() < 32 || !isCp850(c) || !inAnsi(c)) {
            error(path, lineNo,
                  QStringLiteral("the name \"%1\" holds the character U+%2, which names cannot hold")
                      .arg(name)
                      .arg(c.unicode(), 4, 16, QLatin1Char('0')));
            return false;
        }
    }
    return true;
}

// Reports through error() only, so readLine goes on to the next language and one run shows the
// faults of all six texts. A character that cannot be stored ends the check of this text.
void Checker::checkText(const QString& path, int lineNo, int column, const QString& text) {
    const QString where = QStringLiteral("lang%1").arg(column);
    for (QChar c : text) {
        if (c.unicode() < 32 || !isCp850(c)) {
            error(path, lineNo,
                  QStringLiteral("%1 holds the character U+%2, which the language database (code page "
                                 "850) cannot store")
                      .arg(where)
                      .arg(c.unicode(), 4, 16, QLatin1Char('0')));
            return;
        }
    }
    // Each character that got this far takes one byte in code page 850, so the number of
    // characters is also the number of bytes.
    if (text.size() > kMaxTextBytes) {
        error(path, lineNo,
              QStringLiteral("%1 is %2 characters long, at most %3 fit")
                  .arg(where)
                  .arg(text.size())
                  .arg(kMaxTextBytes));
    }
    // TDBase3Plus strips trailing blanks when it reads a field, so "Name: " would come back as
    // "Name:".
    if (!text.isEmpty() && text.back().unicode() <= 32) {
        error(path, lineNo, QStringLiteral("%1 ends in a blank, which the database drops").arg(where));
    }
}

// Checks one row and stores it only if no check raised an error. Too many columns or a bad name
// end the work at once; a bad id or text does not, so that the remaining cells are still checked.
void Checker::readLine(const QString& path, int lineNo, const QString& line) {
    rowOk_ = true;
    QStringList cells = line.split(QLatin1Char('\t'));
    // With a cell too many it is unclear which tab is the stray one, so no cell can be assigned to
    // a column.
    if (cells.size() > kColumns) {
        error(
            path, lineNo,
            QStringLiteral("%1 columns, at most %2 (a tab inside a text?)").arg(cells.size()).arg(kColumns));
        return;
    }
    while (cells.size() < kColumns) {
        cells << QString();  // editors drop empty cells at the end of a row
    }
    CatalogueRow row;
    row.file = path;
    row.line = lineNo;
    row.name = cells[0];
    if (!checkName(path, lineNo, row.name)) {
        return;
    }
    // An empty cell leaves the id at 0, which means none. "40000" and "12a" are errors, while "0"
    // is accepted and equals an empty cell.
    if (!cells[1].isEmpty()) {
        bool ok = false;
        row.id = cells[1].toInt(&ok, 10);
        if (!ok || row.id < 0 || row.id > kMaxId) {
            error(path, lineNo,
                  QStringLiteral("the id \"%1\" of %2 is no number from 0 to %3")
                      .arg(cells[1], row.name)
                      .arg(kMaxId));
        }
    }
    for (int l = 0; l < kLanguageCount; ++l) {
        row.texts[l] = cells[2 + l];
        checkText(path, lineNo, l, row.texts[l]);
    }
    row.note = cells[8];
    if (rowOk_) {
        out_.rows.push_back(std::move(row));
    }
}

// Duplicates go first, so that the later checks for special rows and empty texts see only the rows
// that are really delivered.
void Checker::checkAll() {
    // Names and keys unique over all files; a later duplicate is dropped.
    std::vector<CatalogueRow> kept;
    QHash<QString, QString> byName;         // name -> "file:line"
    std::map<std::int32_t, QString> byKey;  // key -> "name (file:line)"
    // The rows are taken out and the kept ones put back afterwards; error() touches only the
    // diagnostics, so it may be called while the loop runs.
    std::vector<CatalogueRow> rows = std::move(out_.rows);
    kept.reserve(rows.size());
    for (CatalogueRow& row : rows) {
        const auto known = byName.constFind(row.name);
        if (known != byName.constEnd()) {
            error(row.file, row.line,
                  QStringLiteral("the name \"%1\" is already in %2").arg(row.name, *known));
            continue;
        }
        // Lookup in the built-in table compares nothing but the key, so of two names with the same
        // hash one could never be found. The writer has to rename one of them.
        const std::int32_t key = BuildLong(row.name, QString());
        const auto clash = byKey.find(key);
        if (clash != byKey.end()) {
            error(row.file, row.line,
                  QStringLiteral("the name \"%1\" has the same key (%2) as %3; choose another name")
                      .arg(row.name)
                      .arg(key)
                      .arg(clash->second));
            continue;
        }
        // Both maps take their copies before the row is moved into kept, since its strings cannot
        // be relied on afterwards.
        byKey.emplace(key, QStringLiteral("\"%1\" (%2:%3)").arg(row.name, row.file).arg(row.line));
        byName.insert(row.name, QStringLiteral("%1:%2").arg(row.file).arg(row.line));
        kept.push_back(std::move(row));
    }
    out_.rows = std::move(kept);

    for (const QString& special : {kLanguagesRow, kLanguageNamesRow}) {
        const bool present = std::any_of(out_.rows.begin(), out_.rows.end(),
                                         [&special](const CatalogueRow& r) { return r.name == special; });
        if (!present) {
            // No file can be blamed for a missing row, so the file stays empty and toString writes
            // "catalogue" in its place.
            error(QString(), 0, QStringLiteral("the special row \"%1\" is missing").arg(special));
        }
    }

    // If the "Languages" row is missing, no language counts as offered and no warnings about empty
    // texts appear.
    const std::vector<ALanguage> offered = offeredLanguages(out_.rows);
    for (const CatalogueRow& row : out_.rows) {
        for (ALanguage l : offered) {
            if (row.texts[l].isEmpty()) {
                warning(row.file, row.line,
                        QStringLiteral("\"%1\" has no text in lang%2, an offered language")
                            .arg(row.name)
                            .arg(int(l)));
            }
        }
    }
}

}  // namespace

QString CatalogueDiagnostic::toString() const {
    const QString level = kind == Error ? QStringLiteral("error") : QStringLiteral("warning");
    if (file.isEmpty()) {
        return QStringLiteral("catalogue: %1: %2").arg(level, message);
    }
    // The message goes in with the last call, so a "%1" quoted in it from a catalogue text is not
    // taken for a place to fill.
    return QStringLiteral("%1:%2: %3: %4").arg(file).arg(line).arg(level, message);
}

bool CatalogueSource::hasErrors() const {
    return std::any_of(diagnostics.begin(), diagnostics.end(),
                       [](const CatalogueDiagnostic& d) { return d.kind == CatalogueDiagnostic::Error; });
}

// The checks across files need every row, so checkAll runs once, after all files. The order of
// files decides which of two duplicates stays: the first one read.
CatalogueSource readCatalogueFiles(const QStringList& files) {
    CatalogueSource out;
    Checker checker(out);
    for (const QString& file : files) {
        checker.readFile(file);
    }
    checker.checkAll();
    return out;
}

CatalogueSource readCatalogueFolder(const QString& folder) {
    const QDir dir(folder);
    QStringList files;
    // Sorting by name makes the choice between duplicates and the order of the messages the same
    // on every machine.
    for (const QString& name : dir.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name)) {
        files << dir.filePath(name);
    }
    // Reported here as one clear error; otherwise checkAll would only complain about the missing
    // special rows.
    if (files.isEmpty()) {
        CatalogueSource out;
        out.diagnostics.push_back(
            {CatalogueDiagnostic::Error, folder, 0, QStringLiteral("holds no catalogue source (*.tsv)")});
        return out;
    }
    return readCatalogueFiles(files);
}

// Upper and lower case do not matter ("true" counts), but any other content, blanks around the
// word included, means not offered. The result is in column order.
std::vector<ALanguage> offeredLanguages(const std::vector<CatalogueRow>& rows) {
    std::vector<ALanguage> offered;
    const auto it =
        std::find_if(rows.begin(), rows.end(), [](const CatalogueRow& r) { return r.name == kLanguagesRow; });
    if (it != rows.end()) {
        for (int l = 0; l < kLanguageCount; ++l) {
            if (it->texts[l].toUpper() == QLatin1String("TRUE")) {
                offered.push_back(static_cast<ALanguage>(l));
            }
        }
    }
    return offered;
}

std::vector<LanguageRecord> languageRecords(const std::vector<CatalogueRow>& rows) {
    // Sorting pointers avoids copying the rows; they point into the caller's vector, which stays
    // unchanged throughout.
    std::vector<const CatalogueRow*> sorted;
    for (const CatalogueRow& r : rows) {
        sorted.push_back(&r);
    }
    std::sort(sorted.begin(), sorted.end(),
              [](const CatalogueRow* a, const CatalogueRow* b) { return a->name < b->name; });
    std::vector<LanguageRecord> records;
    records.reserve(sorted.size());
    for (const CatalogueRow* r : sorted) {
        records.push_back(makeLanguageRecord(r->name, r->texts));
    }
    return records;
}

QByteArray fallbackSource(const std::vector<CatalogueRow>& rows) {
    std::vector<std::pair<std::int32_t, const CatalogueRow*>> sorted;
    for (const CatalogueRow& r : rows) {
        sorted.emplace_back(BuildLong(r.name, QString()), &r);
    }
    // catalogueFallbackText searches this table with lower_bound, so the order must be that of
    // signed keys: -5 comes before 3. The name settles equal keys, to keep the output repeatable.
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second->name < b.second->name;
    });
    QByteArray out;
    out += "// Generated by mklswitch from the catalogue source; edit data/catalogue/*.tsv instead.\n";
    out += "#include \"foundation/text/catalogue_fallback.h\"\n\n";
    out += "namespace foundation::text {\n\n";
    out += "const CatalogueFallbackEntry kCatalogueFallback[] = {\n";
    for (const auto& [key, row] : sorted) {
        QByteArray literal;
        for (QChar c : row->texts[lGerman]) {
            const char16_t u = c.unicode();
            if (u == '\\' || u == '"') {
                literal += '\\';
                literal += static_cast<char>(u);
            } else if (u >= 32 && u < 127) {
                literal += static_cast<char>(u);
            } else {
                literal += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0')).toLatin1();
            }
        }
        // The lowest key cannot be written as a negated literal of type int.
        const QByteArray keyText = key == INT32_MIN ? QByteArray("-2147483647 - 1") : QByteArray::number(key);
        out += "    {" + keyText + ", " + QByteArray::number(row->id) + ", u\"" + literal + "\"},\n";
    }
    // The extra entry keeps the array from being empty, which C++ does not allow, when there are
    // no rows. The count below leaves it out, so searches do not see it.
    out += "    {0, 0, u\"\"},\n};\n\n";
    out += "const std::size_t kCatalogueFallbackCount = " + QByteArray::number(qsizetype(sorted.size())) +
           ";\n\n";
    out += "}  // namespace foundation::text\n";
    return out;
}

// Counterpart of readLine: an id of 0 becomes an empty cell, and the cells follow the order of the
// header row.
QString catalogueLine(const CatalogueRow& row) {
    QStringList cells{row.name, row.id > 0 ? QString::number(row.id) : QString()};
    for (const QString& t : row.texts) {
        cells << t;
    }
    cells << row.note;
    return cells.join(QLatin1Char('\t'));
}

}  // namespace foundation::text
