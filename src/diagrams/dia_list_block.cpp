/*
 * Writes and reads the frame around a list of diagrams and leaves each diagram's own block to the
 * caller. A writer calls for the count, then for each kind code followed by its block, then for
 * the tail. The reader follows the same order and depends on the stream position: readEntry must
 * stop right behind its block, because the next kind code is read from there. Trouble in the count
 * or an entry sets damaged, whereas an absent, cut or foreign tail is only reported in tail.
 */
#include "diagrams/dia_list_block.h"

#include "diagrams/window_record.h"

#include <QIODevice>

#include <cstring>

namespace diagrams {

namespace {

template <typename T>
bool writeListLE(QIODevice& stream, T value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));  // the program runs on little-endian machines only
    return stream.write(bytes, sizeof(T)) == static_cast<qint64>(sizeof(T));
}

template <typename T>
T listLE(const QByteArray& b, int at) {
    T v;
    // Copying bytes instead of casting the pointer keeps the read valid at unaligned offsets.
    std::memcpy(&v, b.constData() + at, sizeof(T));
    return v;
}

}  // namespace

bool writeDiagramListCount(QIODevice& stream, std::int16_t count) {
    return writeListLE(stream, count);
}

bool writeDiagramKind(QIODevice& stream, std::int32_t kindCode) {
    return writeListLE(stream, kindCode);
}

bool writeDiagramListTail(QIODevice& stream, std::int16_t focused, std::uint8_t state) {
    // The 263 bytes start as zeros, so only the tag at 0, the index at 4 and the state at 6 are
    // filled in; the 256 from offset 7 stay zero.
    QByteArray tail(4 + kDiagramListTailRest, '\0');
    const std::uint32_t tag = kDiagramListTailTag;
    std::memcpy(tail.data(), &tag, 4);
    std::memcpy(tail.data() + 4, &focused, 2);
    tail[6] = static_cast<char>(state);
    return stream.write(tail) == tail.size();
}

DiagramListRead readDiagramList(QIODevice& stream,
                                const std::function<EntryRead(std::int32_t, QIODevice&)>& readEntry) {
    DiagramListRead r;
    const std::optional<QByteArray> count = readExactly(stream, 2);
    if (!count) {
        r.damaged = true;
        r.error = QStringLiteral("the diagram list has no count");
        return r;
    }
    // The count is checked against the stream before the loop: 10 diagrams need at least 40 bytes
    // for their kind codes, so a wild count fails at once.
    const int n = listLE<std::int16_t>(*count, 0);
    // Every entry takes at least its kind code.
    if (n < 0 || 4LL * n > bytesLeft(stream)) {
        r.damaged = true;
        r.error = QStringLiteral("the diagram list counts %1 diagrams").arg(n);
        return r;
    }
    for (int i = 0; i < n; ++i) {
        const std::optional<QByteArray> kind = readExactly(stream, 4);
        if (!kind) {
            r.damaged = true;
            r.error = QStringLiteral("the diagram list ends before diagram %1").arg(i + 1);
            return r;
        }
        const auto code = listLE<std::int32_t>(*kind, 0);
        switch (readEntry(code, stream)) {
            case EntryRead::Read:
                ++r.entriesRead;
                // Inside the switch, continue moves the for loop on to the next entry.
                continue;
            case EntryRead::Unknown:
                r.damaged = true;
                r.unknownKind = code;
                r.error = QStringLiteral("diagram %1 is of the unknown kind %2").arg(i + 1).arg(code);
                return r;
            case EntryRead::Damaged:
                r.damaged = true;
                r.error = QStringLiteral("diagram %1 (kind %2) is cut or damaged").arg(i + 1).arg(code);
                return r;
        }
    }
    // Remembered so that four bytes which turn out not to be the tag can be handed back to whoever
    // reads next.
    const qint64 afterEntries = stream.pos();
    const std::optional<QByteArray> tag = readExactly(stream, 4);
    if (!tag) {
        r.tail = ListTail::None;
        return r;
    }
    if (listLE<std::uint32_t>(*tag, 0) != kDiagramListTailTag) {
        stream.seek(afterEntries);
        r.tail = ListTail::Foreign;
        return r;
    }
    const std::optional<QByteArray> rest = readExactly(stream, kDiagramListTailRest);
    if (!rest) {
        stream.read(bytesLeft(stream));
        r.tail = ListTail::Cut;
        return r;
    }
    r.tail = ListTail::Whole;
    // Offsets here count from behind the tag, so the index is at 0 and the state at 2, against 4
    // and 6 in the writer.
    r.focused = listLE<std::int16_t>(*rest, 0);
    r.state = static_cast<std::uint8_t>((*rest)[2]);
    return r;
}

}  // namespace diagrams
