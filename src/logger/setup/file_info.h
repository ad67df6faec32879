#pragma once
// `tFileInfo`: the file information of a measurement document (title, editor, comment lines) and its
// block in the configuration block: tag ADC987F0h, title and editor as length byte and characters, an
// int16 number of comment lines, each line as length byte and characters (at most 255).

#include "logger/block_io.h"

#include <QString>
#include <QStringList>

namespace logger::setup {

inline constexpr std::uint32_t kFileInfoTag = 0xADC987F0;

struct tFileInfo {
    QString editor;
    QString title;
    QStringList comments;

    void clear();
    // Appends the block; false when there are more comment lines than the count can hold.
    bool write(BlockWriter& writer) const;
    // Without the tag the stream goes back and the information stays empty (true); a damaged block is
    // a format error of the reader (false).
    bool read(BlockReader& reader);
};

}  // namespace logger::setup
