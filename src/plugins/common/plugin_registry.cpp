/*
 * Maps typed registry values onto the lines of an INI file. The typed reads fetch the stored text
 * through raw() and check its type prefix before they decode it. Single writes encode the value
 * and go through writeRaw(), which makes the folder and turns a failed write into false. Writing a
 * list or deleting a key touches several lines, so these work on the whole document inside one
 * update. The object keeps only the file name between calls, so each call works on the file as it
 * is then.
 */
#include "plugins/common/plugin_registry.h"

#include "foundation/settings/ini_file.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cctype>

namespace plugins::common {
namespace {

using foundation::settings::IniDocument;
using foundation::settings::IniFile;
using foundation::settings::IniWriteError;

constexpr char kDwordPrefix[] = "dword:";
constexpr char kHexPrefix[] = "hex:";

// A raw line break would end the value's line in the file, so it is stored as an escape. The
// backslash is doubled to keep the two apart: C:\new becomes "C:\\new", while a real line feed
// becomes \n.
QString escaped(const QString& text) {
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (QChar c : text) {
        if (c == u'\\') {
            out += QStringLiteral("\\\\");
        } else if (c == u'\r') {
            out += QStringLiteral("\\r");
        } else if (c == u'\n') {
            out += QStringLiteral("\\n");
        } else {
            out += c;
        }
    }
    out += u'"';
    return out;
}

// Goes through the text once from the left, so a doubled backslash is used up before the next
// character is looked at: \\n gives a backslash and an n, not a line feed. An unknown escape only
// loses its backslash. Outer quotes are not removed here.
QString unescaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A single backslash at the very end has no partner and is kept.
        if (c == u'\\' && i + 1 < text.size()) {
            const QChar n = text[++i];
            out += n == u'r' ? QChar(u'\r') : n == u'n' ? QChar(u'\n') : n;
        } else {
            out += c;
        }
    }
    return out;
}

// The prefixes are matched with their case, so a text that starts with DWORD: counts as a string.
bool isTyped(const QString& text) {
    return text.startsWith(QLatin1String(kDwordPrefix)) || text.startsWith(QLatin1String(kHexPrefix));
}

}  // namespace

QString PluginRegistry::defaultFile() {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative path counts as not set, as the XDG rules demand.
    if (config.isEmpty() || !QDir::isAbsolutePath(config)) {
        config = QDir(qEnvironmentVariable("HOME")).filePath(QStringLiteral(".config"));
    }
    return QDir(config).filePath(QStringLiteral("Varnel/ZIV-Plugins.ini"));
}

std::optional<QString> PluginRegistry::raw(const QString& key, const QString& name) const {
    return IniFile(file_).value(key, name);
}

// A key also exists when only a deeper section does: [A\B] alone makes A exist.
bool PluginRegistry::keyExists(const QString& key) const {
    return IniFile(file_).sectionExists(key) || !subKeys(key).isEmpty();
}

QStringList PluginRegistry::subKeys(const QString& key) const {
    QStringList out;
    // The closing backslash keeps siblings apart: SMS does not match a section SMS2.
    const QString prefix = key + u'\\';
    for (const QString& section : IniFile(file_).sections()) {
        if (section.startsWith(prefix, Qt::CaseInsensitive)) {
            // Only the part up to the next backslash counts: below A, the sections A\B and A\b\C
            // give one entry, spelled as first found.
            const QString name = section.mid(prefix.size()).section(u'\\', 0, 0);
            if (!name.isEmpty() && !out.contains(name, Qt::CaseInsensitive)) {
                out << name;
            }
        }
    }
    return out;
}

bool PluginRegistry::valueExists(const QString& key, const QString& name) const {
    return raw(key, name).has_value();
}

std::uint32_t PluginRegistry::readDword(const QString& key, const QString& name, std::uint32_t def) const {
    const auto text = raw(key, name);
    if (!text || !text->startsWith(QLatin1String(kDwordPrefix))) {
        return def;
    }
    bool ok = false;
    // sizeof counts the literal's terminating zero, so one less is the length of the prefix.
    const qulonglong v = text->mid(int(sizeof kDwordPrefix) - 1).toULongLong(&ok, 16);
    // A number that is too large is refused, not cut: dword:100000000 gives def, not 0.
    return ok && v <= 0xFFFFFFFFull ? static_cast<std::uint32_t>(v) : def;
}

QString PluginRegistry::readString(const QString& key, const QString& name, const QString& def) const {
    const auto text = raw(key, name);
    if (!text || isTyped(*text)) {
        return def;
    }
    return unescaped(*text);
}

QByteArray PluginRegistry::readBinary(const QString& key, const QString& name, const QByteArray& def) const {
    const auto text = raw(key, name);
    if (!text || !text->startsWith(QLatin1String(kHexPrefix))) {
        return def;
    }
    const QByteArray hex = text->mid(int(sizeof kHexPrefix) - 1).toLatin1();
    // QByteArray::fromHex skips characters that are not hex digits, so a damaged value would come
    // out as other bytes; it is checked here first. A bare "hex:" passes and gives an empty array,
    // not def.
    if (hex.size() % 2 != 0) {
        return def;
    }
    for (char c : hex) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) {
            return def;
        }
    }
    return QByteArray::fromHex(hex);
}

QStringList PluginRegistry::readList(const QString& key, const QString& sub) const {
    const QString path = key + u'\\' + sub;
    const std::uint32_t count = readDword(path, QStringLiteral("Items"), 0);
    QStringList out;
    // A count that a hand-edited file blew up does not make thousands of empty entries.
    const std::uint32_t present = std::min<std::uint32_t>(count, IniFile(file_).keys(path).size());
    for (std::uint32_t i = 1; i <= present; ++i) {
        out << readString(path, QString::number(i), QString());
    }
    return out;
}

bool PluginRegistry::writeRaw(const QString& key, const QString& name, const QString& text) {
    try {
        // At the first write the folder may not exist yet, and the file could not be created
        // without it.
        QDir().mkpath(QFileInfo(file_).path());
        IniFile(file_).writeString(key, name, text);
        return true;
    } catch (const IniWriteError&) {
        // Only the INI write error becomes false; any other exception goes on to the caller.
        return false;
    }
}

// Always at least eight hex digits: 255 is stored as dword:000000ff.
bool PluginRegistry::writeDword(const QString& key, const QString& name, std::uint32_t value) {
    return writeRaw(key, name,
                    QLatin1String(kDwordPrefix) + QStringLiteral("%1").arg(value, 8, 16, QChar(u'0')));
}

bool PluginRegistry::writeString(const QString& key, const QString& name, const QString& value) {
    return writeRaw(key, name, escaped(value));
}

bool PluginRegistry::writeBinary(const QString& key, const QString& name, const QByteArray& value) {
    return writeRaw(key, name, QLatin1String(kHexPrefix) + QString::fromLatin1(value.toHex()));
}

bool PluginRegistry::writeList(const QString& key, const QString& sub, const QStringList& items) {
    const QString path = key + u'\\' + sub;
    try {
        QDir().mkpath(QFileInfo(file_).path());
        IniFile(file_).update([&](IniDocument& doc) {
            doc.eraseSection(path);
            doc.setValue(
                path, QStringLiteral("Items"),
                QLatin1String(kDwordPrefix) + QStringLiteral("%1").arg(items.size(), 8, 16, QChar(u'0')));
            for (qsizetype i = 0; i < items.size(); ++i) {
                doc.setValue(path, QString::number(i + 1), escaped(items[i]));
            }
        });
        return true;
    } catch (const IniWriteError&) {
        return false;
    }
}

bool PluginRegistry::deleteKey(const QString& key) {
    try {
        IniFile(file_).update([&](IniDocument& doc) {
            const QString prefix = key + u'\\';
            for (const QString& section : doc.sections()) {
                // The key itself and everything below it go, but not a sibling that only starts
                // with the same letters. When nothing matches, nothing is erased and the result is
                // still true.
                if (section.compare(key, Qt::CaseInsensitive) == 0 ||
                    section.startsWith(prefix, Qt::CaseInsensitive)) {
                    doc.eraseSection(section);
                }
            }
        });
        return true;
    } catch (const IniWriteError&) {
        return false;
    }
}

}  // namespace plugins::common
