/*
 * Writes and reads layout files as a fixed header followed by blocks that the caller supplies as
 * callbacks. Both directions take the banner from one builder, so they agree on its bytes. On
 * reading, the header is checked before a block reader runs, so a file refused there changes
 * neither diagrams nor visualisation. The blocks have no directory here: they must be read in the
 * order they were written.
 */
#include "mainwindow/documents/layout_file.h"

#include "foundation/util/qja_file_stream.h"

#include <QtEndian>

#include <array>

namespace mainwindow {

namespace {

constexpr char kBannerText[] = "Varnel Layoutfile CV13\x03";
constexpr int kBannerTextLength = sizeof(kBannerText) - 1;  // 23: what a reader compares
constexpr int kIdentitySize = 4;

}  // namespace

QByteArray layoutBanner() {
    QByteArray banner(kLayoutBannerSize, '\0');
    // The length byte holds 23; the text then overwrites as many zeros as it has characters, so
    // the array stays at 51 bytes and 51 - 1 - 23 = 27 zeros remain as padding.
    banner[0] = static_cast<char>(kBannerTextLength);
    banner.replace(1, kBannerTextLength, kBannerText, kBannerTextLength);
    return banner;
}

bool saveLayoutHeaderToFile(QIODevice& stream, std::int32_t deviceIdentity) {
    std::array<uchar, kIdentitySize> identity{};
    // The fixed byte order makes the file independent of the machine: identity 1 is stored as 01
    // 00 00 00.
    qToLittleEndian(deviceIdentity, identity.data());
    const QByteArray banner = layoutBanner();
    return stream.write(banner) == banner.size() &&
           stream.write(reinterpret_cast<const char*>(identity.data()), kIdentitySize) == kIdentitySize;
}

LayoutHeader LoadLayoutHeaderFromFile(QIODevice& stream, std::int32_t deviceIdentity) {
    // All 51 bytes are consumed although only the first 24 are compared, which leaves the stream
    // exactly at the identity.
    const QByteArray banner = stream.read(kLayoutBannerSize);
    if (banner.size() != kLayoutBannerSize ||
        banner.left(1 + kBannerTextLength) != layoutBanner().left(1 + kBannerTextLength))
        return LayoutHeader::NotALayout;
    const QByteArray identity = stream.read(kIdentitySize);
    if (identity.size() != kIdentitySize ||
        qFromLittleEndian<std::int32_t>(identity.constData()) != deviceIdentity)
        return LayoutHeader::OtherDevices;
    return LayoutHeader::Valid;
}

LayoutWrite SaveLayoutFile(const QString& fileName, std::int32_t deviceIdentity, const LayoutBlocks& blocks,
                           bool makeBackup) {
    try {
        foundation::util::TQJAFileStream file(fileName, makeBackup, false);
        bool ok = saveLayoutHeaderToFile(file, deviceIdentity);
        // An empty callback counts as success, and after the first failure no later block is
        // attempted.
        ok = ok && (!blocks.writeDiagrams || blocks.writeDiagrams(file));
        ok = ok && (!blocks.writeVisualisation || blocks.writeVisualisation(file));
        if (!ok) {
            file.Cancel();
            return LayoutWrite::Failed;
        }
        return file.Commit() ? LayoutWrite::Written : LayoutWrite::Failed;
    } catch (const foundation::util::FileCreateError&) {
        return LayoutWrite::NotCreated;
    }
}

LayoutRead OeffnelayoutFile(const QString& fileName, std::int32_t deviceIdentity,
                            const LayoutBlocks& blocks) {
    foundation::util::TQJAFileStream file(fileName, false, true);
    if (!file.Opened())
        return LayoutRead::NotOpened;
    switch (LoadLayoutHeaderFromFile(file, deviceIdentity)) {
        case LayoutHeader::NotALayout:
            return LayoutRead::NotALayout;
        case LayoutHeader::OtherDevices:
            return LayoutRead::OtherDevices;
        case LayoutHeader::Valid:
            break;
    }
    // Nothing after a damaged diagram block can be trusted.
    if (blocks.readDiagrams && !blocks.readDiagrams(file))
        return LayoutRead::Damaged;
    // The diagrams are already replaced at this point, so damage found here does not bring the
    // former ones back.
    if (blocks.readVisualisation && !blocks.readVisualisation(file))
        return LayoutRead::Damaged;
    return LayoutRead::Read;
}

}  // namespace mainwindow
