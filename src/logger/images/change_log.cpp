// `TIxon200::LogChanges`: one configuration-change event (kind 7) for the device the image describes.

#include "foundation/services.h"
#include "foundation/time/rlm.h"
#include "foundation/util/ansi.h"
#include "foundation/util/le_bytes.h"
#include "logger/images/ixon200.h"

#include <span>

namespace logger::images {

namespace {
constexpr std::uint8_t kKindConfigurationChange = 7;
constexpr int kChangeTextLength = 252;

// The callers give the capacity in characters and get a window one byte larger: 30 for the user
// name yields 31 bytes, 255 for the description yields 256.
std::span<std::uint8_t> recordField(foundation::EventRecordBytes& record, std::size_t offset,
                                    std::size_t capacity) {
    return std::span(record).subspan(offset, capacity + 1);
}
}  // namespace

void TIxon200::LogChanges(const QString& prefix, const QString& fieldName, const QString& change) const {
    namespace er = foundation::event_record;
    using foundation::util::writeShortString;
    foundation::EventStore* store = foundation::services().eventStore;
    // Without an event store the change is dropped silently; the caller gets no sign of it.
    if (!store)
        return;
    // Zero-initialised, so bytes that none of the writes below touch go into the store as 0.
    foundation::EventRecordBytes record{};
    record[er::kKind] = kKindConfigurationChange;
    foundation::util::putLE<std::int32_t>(record, er::kTime, foundation::time::rlm().GMD());

    const QString device = QStringLiteral("Ixon ") + QString::number(getkennung()) + QStringLiteral(": ") +
                           foundation::util::fromAnsi(getGeraetebeschreibung());
    writeShortString(recordField(record, er::kUserDescription, 255), device);
    writeShortString(recordField(record, er::kChangeUser, 30), foundation::AktiverBenutzer());

    // An empty prefix leaves a blank in front of "Feld:", which the loop below strips.
    QString text = (prefix + QStringLiteral(" Feld: ") + fieldName + QLatin1Char(' ') + change).left(255);
    text.truncate(kChangeTextLength);
    qsizetype blanks = 0;
    while (blanks < text.size() && text[blanks] == QLatin1Char(' '))
        ++blanks;
    // Leading blanks go after the cut, so they use up part of the 252 characters: a text cut to
    // 252 with 3 leading blanks is stored with 249.
    writeShortString(recordField(record, er::kChangeText, kChangeTextLength), text.mid(blanks));

    foundation::util::putLE<std::uint32_t>(record, er::kValidity, er::kValidityTag);
    store->Add(record);
}

}  // namespace logger::images
