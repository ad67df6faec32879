/*
 * Puts a measurement document on disk and takes it back as a fixed sequence of blocks: set-up,
 * diagram list, then relays, evaluation and visualisation. writeDocumentFile picks the route,
 * either the save that writes only changes or a full replacement, and both routes get their
 * content from writeDocumentBlocks. readDocumentFile asks the readers in the same order, so the
 * two orders must stay equal. The later blocks reach their owners through one shared hooks object,
 * and a failure travels back as false with a text in the optional error pointer.
 */
#include "mainwindow/documents/document_blocks.h"

#include "foundation/util/file_journal.h"
#include "foundation/util/qja_file_stream.h"
#include "logger/block_io.h"
#include "logger/setup/darudezo.h"
#include "mainwindow/documents/changed_document_save.h"

#include <QFile>

#include <array>

namespace mainwindow {

namespace {

// Runs an owner's writer or reader when it is plugged in.
bool runBlock(const std::function<bool(QIODevice&)>& block, QIODevice& stream) {
    // An empty slot counts as success, so a block without an owner neither stops a save nor makes
    // a loaded file count as damaged.
    return !block || block(stream);
}

// Always returns false, so a caller can set the text and give up in one statement; a null error
// pointer just drops the text.
bool failWith(QString* error, const QString& text) {
    if (error)
        *error = text;
    return false;
}

QString streamError(const QIODevice& stream, const QString& what) {
    return stream.errorString().isEmpty() ? what : what + QStringLiteral(": ") + stream.errorString();
}

}  // namespace

DocumentBlockHooks& documentBlockHooks() {
    static DocumentBlockHooks hooks;
    return hooks;
}

// After the 2 bytes of the count come 4 + 2 + 1 + 256 = 263 bytes, which is kDiagramListTailBytes.
// The reader skips by that constant, so the fields here and the constant must change together.
bool writeEmptyDiagramListBlock(QIODevice& stream) {
    logger::BlockWriter block;
    block.value<std::int16_t>(0);
    block.value<std::uint32_t>(kDiagramListTailTag);
    block.value<std::int16_t>(0);  // focused index
    block.value<std::uint8_t>(0);  // arrangement state
    const std::array<std::uint8_t, 256> zeros{};
    block.raw(zeros);
    return block.flushTo(stream);
}

bool readEmptyDiagramListBlock(QIODevice& stream) {
    logger::BlockReader reader(stream);
    const std::optional<std::int16_t> count = reader.value<std::int16_t>();
    if (!count || *count != 0)
        return false;
    // Noted before the tag is tried, because reading the tag moves the position and a foreign tag
    // has to be given back.
    const qint64 afterCount = reader.pos();
    const std::optional<std::uint32_t> tag = reader.value<std::uint32_t>();
    if (!tag || *tag != kDiagramListTailTag) {
        // An older block without its tail: the bytes belong to the next block.
        reader.seek(afterCount);
        return true;
    }
    // A cut tail still loads.
    reader.read(std::min<qint64>(kDiagramListTailBytes - 4, reader.left()));
    // The tag has already used 4 of the 263 tail bytes, so at most 259 were skipped here, fewer
    // when less was left. Their values are not looked at.
    return true;
}

// The first failing block ends the writing, and what went out before it stays in the stream.
// Undoing that is up to the caller: replaceDocumentFile cancels its file, and writeWholeDocument
// returns before it touches the disk. The Whole layout ignores from and to.
bool writeDocumentBlocks(QIODevice& stream, DocumentLayout layout, std::int32_t from, std::int32_t to,
                         QString* error) {
    logger::setup::DArudezo& setup = logger::setup::MeasurementSetup();
    const DocumentBlockHooks& hooks = documentBlockHooks();
    bool head = false;
    switch (layout) {
        case DocumentLayout::Whole:
            head = setup.SaveToFile(stream);
            break;
        case DocumentLayout::PeriodPart:
            head = setup.OPartSave(stream, from, to);
            break;
        case DocumentLayout::Partial:
            head = setup.SavePartToFile(stream, from, to, true);
            break;
    }
    // The set-up's own error text wins; the stream's text is used only when the set-up gives none.
    if (!head)
        return failWith(error, setup.lastError().isEmpty() ? streamError(stream, QStringLiteral("set-up"))
                                                           : setup.lastError());
    bool diagrams = false;
    if (layout == DocumentLayout::Partial)
        diagrams = hooks.saveDiagramListPart ? hooks.saveDiagramListPart(stream, from, to)
                                             : writeEmptyDiagramListBlock(stream);
    else
        diagrams = hooks.saveDiagramList ? hooks.saveDiagramList(stream) : writeEmptyDiagramListBlock(stream);
    if (!diagrams)
        return failWith(error, streamError(stream, QStringLiteral("diagram list")));
    // A partial file ends here. Reading it back still works with the later readers plugged in,
    // since each leaves the position alone when its tag does not come.
    if (layout == DocumentLayout::Partial)
        return true;
    if (!runBlock(hooks.saveRelays, stream) || !runBlock(hooks.saveEvaluation, stream) ||
        !runBlock(hooks.saveVisualisation, stream))
        return failWith(error, streamError(stream, QStringLiteral("document blocks")));
    return true;
}

bool replaceDocumentFile(const QString& fileName, bool makeBackup, QString* error,
                         const std::function<bool(QIODevice& stream)>& writeBlocks) {
    try {
        foundation::util::TQJAFileStream stream(fileName, makeBackup, false);
        // A failing writeBlocks has to set the error text itself; this function only describes
        // failures to create or commit the file.
        if (!writeBlocks(stream)) {
            stream.Cancel();  // the previous file stays
            return false;
        }
        if (!stream.Commit())
            return failWith(error, streamError(stream, fileName));
        return true;
    } catch (const foundation::util::FileCreateError& e) {
        return failWith(error, e.text());
    }
}

DocumentRead readDocumentHead(const QString& fileName) {
    foundation::util::TQJAFileStream stream(fileName, false, true);
    if (!stream.Opened())
        return DocumentRead::NotFound;
    return logger::setup::hasDocumentBanner(stream) ? DocumentRead::Loaded : DocumentRead::NotDocument;
}

bool writeDocumentFile(const QString& fileName, DocumentLayout layout, std::int32_t from, std::int32_t to,
                       bool makeBackup, QString* error) {
    // A save cut off while it wrote in place is finished before the file is written again.
    foundation::util::settleJournal(fileName);
    // With backups on, every save moves the previous file aside: a whole rewrite each time.
    if (layout == DocumentLayout::Whole && !makeBackup)
        return writeWholeDocument(fileName, error);
    // Dropped before the write, so the image of the old content is gone even when the replacement
    // fails half-way.
    forgetSavedImage(fileName);
    return replaceDocumentFile(fileName, makeBackup, error, [&](QIODevice& stream) {
        return writeDocumentBlocks(stream, layout, from, to, error);
    });
}

DocumentRead readDocumentFile(const QString& fileName, QString* error) {
    // A save cut off while it wrote in place is finished before the file is read.
    foundation::util::settleJournal(fileName);
    foundation::util::TQJAFileStream stream(fileName, false, true);
    if (!stream.Opened()) {
        failWith(error, fileName);
        return DocumentRead::NotFound;
    }
    logger::setup::DArudezo& setup = logger::setup::MeasurementSetup();
    if (!setup.LoadFromFile(stream)) {
        failWith(error, setup.lastError());
        // Tells a foreign file from a document that broke after its head. The difference matters
        // to TDocuments::OeffneDatei, which empties everything for NotDocument but keeps what was
        // read for Damaged.
        return setup.headerAccepted() ? DocumentRead::Damaged : DocumentRead::NotDocument;
    }
    const DocumentBlockHooks& hooks = documentBlockHooks();
    const bool diagrams =
        hooks.loadDiagramList ? hooks.loadDiagramList(stream) : readEmptyDiagramListBlock(stream);
    if (!diagrams || !runBlock(hooks.loadRelays, stream) || !runBlock(hooks.loadEvaluation, stream) ||
        !runBlock(hooks.loadVisualisation, stream)) {
        failWith(error, streamError(stream, QStringLiteral("document blocks")));
        return DocumentRead::Damaged;
    }
    return DocumentRead::Loaded;
}

}  // namespace mainwindow
