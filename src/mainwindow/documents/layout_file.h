#pragma once
// Layout files (".lof"): the arrangement of the diagrams and picture screens apart from the data, tied
// to the set of configured devices. The file is the 51-byte banner (a length-prefixed string of
// capacity 50), the device identity as a little-endian signed 32-bit integer, the diagram list block
// and, only when a picture-screen project exists, its visualisation block. The blocks are written and
// read by their owners (the diagram manager, the project), whose readers trust no count of the file.
//
// Main thread only.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

class QIODevice;

namespace mainwindow {

inline constexpr int kLayoutBannerSize = 51;

// The 51 bytes: length 23, "Varnel Layoutfile CV13", the character 3, 27 zero bytes.
QByteArray layoutBanner();

enum class LayoutHeader {
    Valid,
    NotALayout,    // the banner's string differs (another kind of file)
    OtherDevices,  // saved for another set of configured devices
};

// `saveLayoutHeaderToFile`: banner and device identity; false when the stream refused.
bool saveLayoutHeaderToFile(QIODevice& stream, std::int32_t deviceIdentity);
// `LoadLayoutHeaderFromFile`: only the length byte and the 23 characters of the banner count (the
// padding may hold anything); a file too short for the banner is not a layout, one too short for the
// identity is of other devices.
LayoutHeader LoadLayoutHeaderFromFile(QIODevice& stream, std::int32_t deviceIdentity);

// The owners of the blocks. The visualisation's pair stays empty while no project exists: nothing of
// it is written, and a file that holds one is read only up to the diagram block.
struct LayoutBlocks {
    std::function<bool(QIODevice& stream)> writeDiagrams;
    std::function<bool(QIODevice& stream)> writeVisualisation;
    // Each replaces its content with the block; false when the block was damaged (the owner reported
    // it and kept what it read before the damage).
    std::function<bool(QIODevice& stream)> readDiagrams;
    std::function<bool(QIODevice& stream)> readVisualisation;
};

enum class LayoutWrite { Written, NotCreated, Failed };

// `SaveLayoutFile`: with makeBackup an existing file is kept as ".BAK". The named file changes only
// when everything was written.
LayoutWrite SaveLayoutFile(const QString& fileName, std::int32_t deviceIdentity, const LayoutBlocks& blocks,
                           bool makeBackup);

enum class LayoutRead {
    Read,
    NotOpened,     // silently nothing
    NotALayout,    // nothing changed
    OtherDevices,  // nothing changed
    Damaged,       // a block was damaged; its owner reported it
};

// `OeffnelayoutFile`, without the window's part (cursor, repaint, messages).
LayoutRead OeffnelayoutFile(const QString& fileName, std::int32_t deviceIdentity, const LayoutBlocks& blocks);

}  // namespace mainwindow
