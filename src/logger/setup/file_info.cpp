/*
 * Stores a document's title, editor and comment lines as one tagged block and reads it back in the
 * same order. Reading collects everything in locals and assigns the fields only after the last
 * line has arrived, so a damaged block leaves them empty.
 */
#include "logger/setup/file_info.h"

#include "foundation/util/ansi.h"

namespace logger::setup {

void tFileInfo::clear() {
    editor.clear();
    title.clear();
    comments.clear();
}

bool tFileInfo::write(BlockWriter& w) const {
    // Checked before the tag goes out, so a refused write leaves nothing in the stream.
    if (comments.size() > kMaxStoredCount)
        return false;
    w.value(kFileInfoTag);
    w.lengthPrefixed(foundation::util::toAnsi(title));
    w.lengthPrefixed(foundation::util::toAnsi(editor));
    w.value(static_cast<std::int16_t>(comments.size()));
    for (const QString& line : comments)
        w.lengthPrefixed(foundation::util::toAnsi(line));
    return true;
}

bool tFileInfo::read(BlockReader& reader) {
    clear();
    if (!reader.tag(kFileInfoTag))
        return true;
    const auto t = reader.lengthPrefixed();
    // After a failed title the editor is not read, so the one test of e covers both.
    const auto e = t ? reader.lengthPrefixed() : std::nullopt;
    if (!e)
        return false;
    int count = 0;
    const qint64 at = reader.pos();
    switch (reader.count(1, count)) {
        case BlockReader::Count::Missing:
            reader.failCutShort(at);
            return false;
        case BlockReader::Count::Bad:
            return false;
        case BlockReader::Count::Read:
            break;
    }
    QStringList lines;
    for (int i = 0; i < count; ++i) {
        const auto line = reader.lengthPrefixed();
        if (!line)
            return false;
        lines << foundation::util::fromAnsi(*line);
    }
    title = foundation::util::fromAnsi(*t);
    editor = foundation::util::fromAnsi(*e);
    comments = lines;
    return true;
}

}  // namespace logger::setup
