#pragma once
// The text of one INI file held line by line, with the rules of Windows profile files: "[Section]"
// headers, "key=value" lines, section and key names compared without regard to case, the first
// occurrence of a section or key wins. An edit rewrites only the lines it must; every other line
// (comments, blank lines, other keys, their order and their bytes) is written back exactly as read.
//
// Text on disk is UTF-8; a line whose bytes are not UTF-8 is read as Windows-1252 (files written by
// older installations). Lines may end in CR LF or LF; lines that an edit adds or changes get the line
// end the file already uses (LF for a new file).

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <vector>

namespace foundation::settings {

// A write that could not be done: the file is read-only or cannot be replaced, or the section, key or
// value cannot be stored in a profile file (empty name, line break, "=" in a key, "]" in a section).
class IniWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class IniDocument {
public:
    // Never fails: lines that are neither header nor key nor comment are kept and otherwise ignored.
    static IniDocument parse(const QByteArray& bytes);
    QByteArray serialize() const;

    // The value of key in the first section named section: blanks around it removed and one enclosing
    // pair of quotes ("..." or '...') stripped. No value when the section or the key is missing.
    std::optional<QString> value(const QString& section, const QString& key) const;
    bool hasSection(const QString& section) const;
    // Section names in file order (each name once, spelled as first found).
    QStringList sections() const;
    // Key names of the first section named section, in file order.
    QStringList keys(const QString& section) const;

    // Sets key to value (written as given, no quotes added). An existing key line is replaced in place
    // (keeping the key's spelling and the line's end); a new key goes after the last key of the
    // section; a new section is appended at the end. Throws IniWriteError for names or values that a
    // profile file cannot hold.
    void setValue(const QString& section, const QString& key, const QString& value);
    // Removes the key line; false when there was none.
    bool removeKey(const QString& section, const QString& key);
    // Removes every section of that name with all its lines; false when there was none.
    bool eraseSection(const QString& section);

private:
    enum class Kind { Blank, Other, Section, Key };  // Other: comments and stray text
    struct Line {
        QByteArray raw;  // bytes without the line end, as read (or as written by an edit)
        QByteArray eol;  // "\n", "\r\n" or "" for a last line without end
        Kind kind = Kind::Other;
        QString name;   // section or key name, trimmed
        QString value;  // key value, trimmed, quotes stripped
    };

    static Line makeLine(const QByteArray& raw, const QByteArray& eol);
    // Index of the header of the first section named section, or -1; end = index after its last line.
    qsizetype findSection(const QString& section, qsizetype* end = nullptr) const;
    qsizetype findKey(qsizetype header, qsizetype end, const QString& key) const;
    void insertLine(qsizetype at, const QString& text);

    QByteArray bom_;
    QByteArray eol_ = "\n";
    std::vector<Line> lines_;
};

}  // namespace foundation::settings
