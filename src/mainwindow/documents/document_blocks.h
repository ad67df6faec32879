#pragma once
// The blocks of a measurement document in their order, and the three layouts the program writes:
//
//   1 configuration block (set-up, cycle settings, system tables)  - the measurement set-up
//   2 line list (lines, rules, variables)                          - the measurement set-up's line list
//   3 diagram list block                                           - the diagram manager
//   4 relay block, 5 evaluation settings, 6 visualisation          - their owners
//
// Blocks 3 to 6 are written and read through DocumentBlockHooks, which their owners plug in; until
// the diagram manager does, block 3 is the empty diagram list block (no diagrams and the tail), and a
// block 4 to 6 without its owner is not written (its reader looks for its tag and rewinds).
//
// Files are written through the program's file stream: a temporary file put into place by one
// rename, so a write that dies half-way leaves the previous file whole.
//
// Main thread.

#include <QIODevice>
#include <QString>

#include <cstdint>
#include <functional>

namespace mainwindow {

struct DocumentBlockHooks {
    // Block 3 of a document, and of a partial file (the diagrams' data for the range only).
    std::function<bool(QIODevice& stream)> saveDiagramList;
    std::function<bool(QIODevice& stream, std::int32_t from, std::int32_t to)> saveDiagramListPart;
    std::function<bool(QIODevice& stream)> loadDiagramList;
    // Blocks 4 to 6: each reader reads its block when its tag comes next and otherwise leaves the
    // position where it was.
    std::function<bool(QIODevice& stream)> saveRelays;
    std::function<bool(QIODevice& stream)> loadRelays;
    std::function<bool(QIODevice& stream)> saveEvaluation;
    std::function<bool(QIODevice& stream)> loadEvaluation;
    std::function<bool(QIODevice& stream)> saveVisualisation;
    std::function<bool(QIODevice& stream)> loadVisualisation;

    // The slots above, for the start-up check of the wiring (foundation/app/slot_walk.h).
    template <class Walk>
    void listSlots(Walk& walk) const {
        walk.need("saveDiagramList", saveDiagramList);
        walk.need("saveDiagramListPart", saveDiagramListPart);
        walk.need("loadDiagramList", loadDiagramList);
        walk.need("saveRelays", saveRelays);
        walk.need("loadRelays", loadRelays);
        walk.need("saveEvaluation", saveEvaluation);
        walk.need("loadEvaluation", loadEvaluation);
        walk.need("saveVisualisation", saveVisualisation);
        walk.need("loadVisualisation", loadVisualisation);
    }
};

// The program's hooks; empty until their owners plug them in (the start-up check names one left empty).
DocumentBlockHooks& documentBlockHooks();

// The diagram list block of a manager without diagrams: int16 count 0, the tail tag 0x010101AA,
// int16 focused index 0, the arrangement state 0 and 256 zero bytes.
inline constexpr std::uint32_t kDiagramListTailTag = 0x010101AA;
inline constexpr int kDiagramListTailBytes = 263;
bool writeEmptyDiagramListBlock(QIODevice& stream);
// Reads a diagram list block that holds no diagram (false for one that does: no diagram kind can be
// made without the diagram manager); a missing tail leaves the position after the count.
bool readEmptyDiagramListBlock(QIODevice& stream);

enum class DocumentLayout {
    Whole,       // blocks 1 to 6
    PeriodPart,  // blocks 1 to 6; block 2 holds the samples of from..to, without rules and variables
    Partial,     // blocks 1 and 2 for from..to (with rules and variables) and the partial block 3
};

// Writes the blocks of the layout to the stream; false with error set when one failed.
bool writeDocumentBlocks(QIODevice& stream, DocumentLayout layout, std::int32_t from, std::int32_t to,
                         QString* error);

// Writes the file: temporary file, blocks, rename (with makeBackup the previous file becomes ".BAK").
// False with error set when the file could not be created or written; the previous file then stays.
// A whole document without backups is saved through changed_document_save.h: a save of the file this
// program wrote last writes only what changed. A journal left by a cut save is settled first.
bool writeDocumentFile(const QString& fileName, DocumentLayout layout, std::int32_t from, std::int32_t to,
                       bool makeBackup, QString* error);

// The whole-file writer behind writeDocumentFile: temporary file, writeBlocks, rename.
bool replaceDocumentFile(const QString& fileName, bool makeBackup, QString* error,
                         const std::function<bool(QIODevice& stream)>& writeBlocks);

enum class DocumentRead {
    Loaded,
    NotFound,     // the file cannot be opened
    NotDocument,  // its head is not that of a measurement document
    Damaged,      // a block after the head could not be read (what was read stays)
};
// Reads blocks 1 to 6 into the (emptied) set-up, line list and block owners; a journal left by a cut
// save of the file is settled first.
DocumentRead readDocumentFile(const QString& fileName, QString* error);
// Whether the file opens and begins with a document's head, read before anything open is let go:
// Loaded, NotFound or NotDocument. Nothing in memory changes.
DocumentRead readDocumentHead(const QString& fileName);

}  // namespace mainwindow
