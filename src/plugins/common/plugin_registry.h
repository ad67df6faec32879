#pragma once
// The plug-ins' settings store: the registry keys of the current user that the plug-ins have always
// used, kept in one INI file below the user's configuration folder. A key path is a section
// ("[Software\Varnel\FM\ZIV-Plugins\SMS]"), a value a line in it, typed as the registry types it:
//
//     Enabled=dword:00000001        32-bit number
//     Receiver="0171 1234567"       string (\\, \r and \n escaped)
//     XlateTable=hex:00ff41         bytes
//
// A sub-key is the section of its longer path; a list is a sub-key with "Items" (the count) and the
// entries "1", "2", ... A missing or unreadable value, or one of another type, reads as the default.
// Writes go straight to the file (locked, through a temporary file and a rename); a write that fails
// returns false.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace plugins::common {

inline constexpr char kPluginsKey[] = "Software\\Varnel\\FM\\ZIV-Plugins";

class PluginRegistry {
public:
    // "<configuration folder>/Varnel/ZIV-Plugins.ini"; the folder is $XDG_CONFIG_HOME, else
    // $HOME/.config.
    static QString defaultFile();

    explicit PluginRegistry(QString file = defaultFile()) : file_(std::move(file)) {}
    const QString& file() const { return file_; }

    bool keyExists(const QString& key) const;
    // The names of the direct sub-keys of key, in file order.
    QStringList subKeys(const QString& key) const;
    bool valueExists(const QString& key, const QString& name) const;

    std::uint32_t readDword(const QString& key, const QString& name, std::uint32_t def) const;
    QString readString(const QString& key, const QString& name, const QString& def) const;
    QByteArray readBinary(const QString& key, const QString& name, const QByteArray& def) const;
    // The list below key\sub: entries "1" .. "Items"; a missing entry reads as an empty string.
    QStringList readList(const QString& key, const QString& sub) const;

    bool writeDword(const QString& key, const QString& name, std::uint32_t value);
    bool writeString(const QString& key, const QString& name, const QString& value);
    bool writeBinary(const QString& key, const QString& name, const QByteArray& value);
    // Replaces the list below key\sub as one write.
    bool writeList(const QString& key, const QString& sub, const QStringList& items);
    bool deleteKey(const QString& key);

private:
    std::optional<QString> raw(const QString& key, const QString& name) const;
    bool writeRaw(const QString& key, const QString& name, const QString& text);

    QString file_;
};

}  // namespace plugins::common
