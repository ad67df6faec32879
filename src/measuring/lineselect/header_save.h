#pragma once
// The column layout store `THeaderSaveClass`: every line selection list keeps the layout of its
// columns (order, widths, sort column and direction) under its layout key, and there is one standard
// layout, "MYGLOBALHEADERNAMETULK", that the operator sets from any list and every list can return to.
//
// The store is read from the ".hed" file beside the program at its first use (`HeaderSaveClass`) and
// written back at program end (`FreeHeaderSaveClass`). It never sees a widget: a list hands it its
// column header as a ColumnHeader, whose layout is an opaque byte block.
//
// Main thread only.

#include "measuring/lineselect/hed_file.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

namespace measuring::lineselect {

inline const QString kGlobalHeaderName = QStringLiteral("MYGLOBALHEADERNAMETULK");

// A column header as the store sees it.
class ColumnHeader {
public:
    virtual ~ColumnHeader() = default;
    virtual QByteArray saveLayout() const = 0;
    // False when the bytes are no layout this header can take (checked before the header sees them,
    // for a QHeaderView with headerStateFits); the header then stays as it was.
    virtual bool restoreLayout(const QByteArray& layout) = 0;
};

class THeaderSaveClass {
public:
    using Notifier = std::function<void()>;

    THeaderSaveClass() = default;
    THeaderSaveClass(const THeaderSaveClass&) = delete;
    THeaderSaveClass& operator=(const THeaderSaveClass&) = delete;

    // With a handler: adds the list's entry or replaces its handler; without one: removes the entry.
    // The handler runs when a new standard layout was set.
    void AddNotifier(const void* list, Notifier handler);
    int notifierCount() const { return static_cast<int>(notifiers_.size()); }

    // Stores the header's layout under the name, replacing an older one of that name.
    void AddLocalHeader(const QString& name, const ColumnHeader& header);
    // Makes the header's layout the standard: every record goes (the lists' own layouts too), the
    // standard record is added, and every registered list hears of it, in registration order.
    void AddGlobalHeader(const ColumnHeader& header);
    // True when a layout of that name exists and was loaded into the header; a layout the header
    // refuses is written to the program's log.
    bool LoadHeader(const QString& name, ColumnHeader& header) const;
    // Loads the standard layout; when there is none, the header's layout becomes the standard.
    void LoadGlobalHeader(ColumnHeader& header);
    // Loads the standard layout into the header and stores it under the name.
    void ResetHeader(const QString& name, ColumnHeader& header);

    // The record of that name (letter case counts), searched from the last to the first; or none.
    const THeaderSaveRec* FindByName(const QString& name) const;
    // The first record for which the callback answers true, or none.
    const THeaderSaveRec* Iterate(const std::function<bool(const THeaderSaveRec&)>& callback) const;
    int GetCount() const { return static_cast<int>(records_.size()); }
    const std::vector<THeaderSaveRec>& records() const { return records_; }
    void Clear() { records_.clear(); }

    // Empties the store and reads the file: a missing file or one of another signature leaves it
    // empty; a cut or damaged file keeps the records before the damage.
    void LoadFromFile(const QString& fileName = HeaderFileName());
    // Writes the store into the file through a temporary file and one rename; false when that failed
    // (the old file then stays as it was).
    bool SaveToFile(const QString& fileName = HeaderFileName()) const;

    // Program folder + the program's name without extension + "-15.hed" (VRG7-15.hed).
    static QString HeaderFileName();

private:
    THeaderSaveRec* findLast(const QString& name);

    struct NotifierEntry {
        const void* list;
        Notifier handler;
    };
    std::vector<THeaderSaveRec> records_;
    std::vector<NotifierEntry> notifiers_;
};

// The program's one store, made and read from its file at the first call.
THeaderSaveClass& HeaderSaveClass();
// Program end: writes the store to its file (a failure is written to the program's log) and frees it;
// nothing when no list has used it, or in a copy of the program that ran a job for another
// (foundation::g_jobCopy). The next HeaderSaveClass() reads the file again.
void FreeHeaderSaveClass();

}  // namespace measuring::lineselect
