/*
 * Splits INI bytes into lines, answers lookups by scanning them, and joins them again for writing.
 * Parsing and editing both build a line through makeLine, so its kind, name and value always match
 * its raw bytes. Lookups go through findSection and then findKey, which work on indexes into the
 * line list; an insert or erase shifts those indexes, so they must be found again after it.
 * Serializing uses only the byte order mark, raw bytes and line ends, which is why untouched lines
 * come back unchanged.
 */
#include "foundation/settings/ini_document.h"

#include "foundation/util/ansi.h"

#include <QStringDecoder>

#include <algorithm>

namespace foundation::settings {
namespace {

// Decides the encoding for each line on its own, so one file may mix UTF-8 and Windows-1252 lines.
// Pure ASCII reads the same in both and skips the decoder.
QString decodeLine(const QByteArray& raw) {
    if (std::all_of(raw.begin(), raw.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        return QString::fromLatin1(raw);
    }
    // Stateless makes a multi-byte sequence cut off at the end of the line count as an error
    // instead of being held for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoding runs when the result is converted to QString, so hasError() means something
    // only after this line.
    QString text = utf8(raw);
    if (utf8.hasError()) {
        return foundation::util::fromAnsi(raw);
    }
    return text;
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString stripQuotes(const QString& value) {
    // At least two characters, so that a lone quote is not taken as both ends of a pair. A value
    // of just two quotes becomes empty.
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == u'"' || first == u'\'') && value.back() == first) {
            return value.mid(1, value.size() - 2);
        }
    }
    return value;
}

bool hasLineBreak(const QString& text) {
    return text.contains(u'\n') || text.contains(u'\r');
}

}  // namespace

IniDocument::Line IniDocument::makeLine(const QByteArray& raw, const QByteArray& eol) {
    Line line{raw, eol, Kind::Other, {}, {}};
    const QString text = decodeLine(raw).trimmed();
    if (text.isEmpty()) {
        line.kind = Kind::Blank;
        return line;
    }
    if (text.front() == u';' || text.front() == u'#') {
        return line;
    }
    if (text.front() == u'[') {
        const qsizetype close = text.indexOf(u']');
        line.kind = Kind::Section;
        // For "[Setup] x" the bracket is at 6 and mid(1, 5) gives "Setup". Without a closing
        // bracket the length -1 takes the rest of the line.
        line.name = text.mid(1, close < 0 ? -1 : close - 1).trimmed();
        return line;
    }
    // The first "=" splits the line, so "a=b=c" is key "a" with value "b=c". A line that starts
    // with "=" has no name and stays Other.
    const qsizetype eq = text.indexOf(u'=');
    if (eq > 0) {
        line.name = text.left(eq).trimmed();
        if (!line.name.isEmpty()) {
            line.kind = Kind::Key;
            // Trimming comes before the quotes are stripped, so blanks inside the quotes survive.
            line.value = stripQuotes(text.mid(eq + 1).trimmed());
        }
    }
    return line;
}

IniDocument IniDocument::parse(const QByteArray& bytes) {
    IniDocument doc;
    qsizetype pos = 0;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        doc.bom_ = bytes.left(3);
        pos = 3;
    }
    bool eolKnown = false;
    while (pos < bytes.size()) {
        const qsizetype nl = bytes.indexOf('\n', pos);
        QByteArray raw;
        QByteArray eol;
        if (nl < 0) {
            raw = bytes.mid(pos);
            pos = bytes.size();
        } else {
            // nl > pos keeps the look back inside this line. For "a\r\nb" the first raw is "a"
            // with CR LF, the second "b" with an empty end.
            const bool crlf = nl > pos && bytes[nl - 1] == '\r';
            raw = bytes.mid(pos, nl - pos - (crlf ? 1 : 0));
            eol = crlf ? QByteArray("\r\n") : QByteArray("\n");
            pos = nl + 1;
            // The first line end found becomes the one for inserted lines, even if later lines
            // differ.
            if (!eolKnown) {
                doc.eol_ = eol;
                eolKnown = true;
            }
        }
        doc.lines_.push_back(makeLine(raw, eol));
    }
    return doc;
}

QByteArray IniDocument::serialize() const {
    QByteArray out = bom_;
    for (const Line& line : lines_) {
        out += line.raw;
        out += line.eol;
    }
    return out;
}

// Writes end only when the section is found. For the last section it is the line count, one past
// the last valid index.
qsizetype IniDocument::findSection(const QString& section, qsizetype* end) const {
    const auto count = static_cast<qsizetype>(lines_.size());
    for (qsizetype i = 0; i < count; ++i) {
        if (lines_[i].kind == Kind::Section && sameName(lines_[i].name, section)) {
            if (end) {
                qsizetype j = i + 1;
                while (j < count && lines_[j].kind != Kind::Section)
                    ++j;
                *end = j;
            }
            return i;
        }
    }
    return -1;
}

qsizetype IniDocument::findKey(qsizetype header, qsizetype end, const QString& key) const {
    for (qsizetype i = header + 1; i < end; ++i) {
        if (lines_[i].kind == Kind::Key && sameName(lines_[i].name, key)) {
            return i;
        }
    }
    return -1;
}

std::optional<QString> IniDocument::value(const QString& section, const QString& key) const {
    if (section.trimmed().isEmpty() || key.trimmed().isEmpty()) {
        return std::nullopt;  // a nameless section or key is never stored
    }
    qsizetype end = 0;
    const qsizetype header = findSection(section.trimmed(), &end);
    if (header < 0) {
        return std::nullopt;
    }
    const qsizetype at = findKey(header, end, key.trimmed());
    if (at < 0) {
        return std::nullopt;
    }
    return lines_[at].value;
}

bool IniDocument::hasSection(const QString& section) const {
    return findSection(section.trimmed()) >= 0;
}

QStringList IniDocument::sections() const {
    QStringList names;
    for (const Line& line : lines_) {
        if (line.kind == Kind::Section && !names.contains(line.name, Qt::CaseInsensitive)) {
            names << line.name;
        }
    }
    return names;
}

QStringList IniDocument::keys(const QString& section) const {
    QStringList names;
    qsizetype end = 0;
    const qsizetype header = findSection(section.trimmed(), &end);
    for (qsizetype i = header + 1; header >= 0 && i < end; ++i) {
        if (lines_[i].kind == Kind::Key) {
            names << lines_[i].name;
        }
    }
    return names;
}

void IniDocument::insertLine(qsizetype at, const QString& text) {
    // The line before the new one must end, or the two would run together.
    if (at > 0 && lines_[at - 1].eol.isEmpty()) {
        lines_[at - 1].eol = eol_;
    }
    lines_.insert(lines_.begin() + at, makeLine(text.toUtf8(), eol_));
}

void IniDocument::setValue(const QString& section, const QString& key, const QString& value) {
    const QString sec = section.trimmed();
    const QString k = key.trimmed();
    // All checks come before the first change, so a refused call leaves the document as it was.
    if (sec.isEmpty() || k.isEmpty()) {
        throw IniWriteError("INI write needs a section and a key name");
    }
    // Each refused form would read back as something else: a key starting with "[" as a header,
    // one with ";" or "#" as a comment, and a line break would split the line in two.
    if (hasLineBreak(sec) || sec.contains(u']') || hasLineBreak(k) || k.contains(u'=') || k.front() == u'[' ||
        k.front() == u';' || k.front() == u'#' || hasLineBreak(value)) {
        throw IniWriteError(QStringLiteral("cannot store [%1] %2 in an INI file").arg(sec, k).toStdString());
    }
    qsizetype end = 0;
    const qsizetype header = findSection(sec, &end);
    if (header < 0) {
        auto at = static_cast<qsizetype>(lines_.size());
        // Puts one blank line before the new section unless the file is empty or already ends in
        // one.
        if (at > 0 && lines_[at - 1].kind != Kind::Blank) {
            insertLine(at++, QString());
        }
        insertLine(at++, QLatin1Char('[') + sec + QLatin1Char(']'));
        insertLine(at, k + QLatin1Char('=') + value);
        return;
    }
    const qsizetype existing = findKey(header, end, k);
    if (existing >= 0) {
        Line& line = lines_[existing];
        // Rebuilds the whole line, so blanks around "=" and old quotes go: Speed = "5" set to 7
        // becomes Speed=7. The bytes are now UTF-8, whatever the line held before.
        line = makeLine((line.name + QLatin1Char('=') + value).toUtf8(), line.eol);
        return;
    }
    // Without any key the new line goes right below the header. With the header at 4, keys at 5
    // and 7 and a blank at 8, it goes in at 8, ahead of the blank.
    qsizetype at = header + 1;
    for (qsizetype i = header + 1; i < end; ++i) {
        if (lines_[i].kind == Kind::Key)
            at = i + 1;
    }
    insertLine(at, k + QLatin1Char('=') + value);
}

bool IniDocument::removeKey(const QString& section, const QString& key) {
    qsizetype end = 0;
    const qsizetype header = findSection(section.trimmed(), &end);
    if (header < 0) {
        return false;
    }
    const qsizetype at = findKey(header, end, key.trimmed());
    if (at < 0) {
        return false;
    }
    lines_.erase(lines_.begin() + at);
    return true;
}

bool IniDocument::eraseSection(const QString& section) {
    bool erased = false;
    qsizetype end = 0;
    // Searches afresh after each erase because the indexes have moved. Each pass removes at least
    // the header, so the loop ends.
    for (qsizetype header = findSection(section.trimmed(), &end); header >= 0;
         header = findSection(section.trimmed(), &end)) {
        // Blank lines that separate the section from the next one stay.
        qsizetype last = end;
        // Stops at header + 1, so the header itself is erased even when only blank lines follow
        // it.
        while (last > header + 1 && lines_[last - 1].kind == Kind::Blank)
            --last;
        lines_.erase(lines_.begin() + header, lines_.begin() + last);
        erased = true;
    }
    return erased;
}

}  // namespace foundation::settings
