// TMultiDia: the diagram list block, partial and single-diagram files, the diagrams' own data files
// and layout streams.

#include "diagrams/dia_list_block.h"
#include "diagrams/kinds.h"
#include "diagrams/morvenau_path.h"
#include "diagrams/services.h"
#include "diagrams/ui/dia_with_top.h"
#include "diagrams/ui/multi_dia.h"
#include "diagrams/ui/yt_diag.h"
#include "foundation/app/user_messages.h"
#include "foundation/util/qja_file_stream.h"
#include "measuring/line/dline.h"

#include <QIODevice>

namespace diagrams::ui {

namespace {

// Copies the two bytes as they lie in memory, so the order is the host's: on a little-endian
// machine 1 goes out as 01 00. A short write counts as a failure.
bool writeStoreLE16(QIODevice& stream, std::int16_t v) {
    return stream.write(reinterpret_cast<const char*>(&v), 2) == 2;
}

// The base's part of a single-diagram file: the lines, int16 1, the kind code and the block.
bool writeSingleDiagram(QIODevice& stream, TDiaBasis& d) {
    const std::vector<TDLine*>& lines = d.GettDLineList();
    // Null entries are left out of the count and skipped again when the lines are written, so the
    // number always matches what follows. A list of three with one null writes 2 and then two
    // lines.
    std::int16_t n = 0;
    for (TDLine* line : lines)
        if (line)
            ++n;
    bool ok = writeStoreLE16(stream, n);
    // After the first failed write, ok short-circuits the rest and no further line is written.
    for (TDLine* line : lines)
        ok = ok && (!line || line->SaveEinzelDiaLine(stream));
    d.SetNTS(false);
    ok = ok && writeStoreLE16(stream, 1) && writeDiagramKind(stream, d.Kennung());
    d.SaveToFile(stream);
    return ok;
}

}  // namespace

// Inverts kindOfCreationIndex by trying the ten indexes in turn; the first match wins.
// LoadFromFile takes the -1 as a kind it cannot create.
std::int16_t TMultiDia::diagramKindToCreationIndex(std::int32_t kindCode) const {
    for (int i = 0; i < 10; ++i)
        if (kindOfCreationIndex(i) == kindCode)
            return static_cast<std::int16_t>(i);
    return -1;
}

// Layout: the count, then a kind code and a block for each diagram, then the tail with the focus
// and the arrangement. LoadFromFile depends on this order.
bool TMultiDia::SaveToFile(QIODevice& stream) {
    bool ok = writeDiagramListCount(stream, GetAnzahlDias());
    ForAll([&](int, TDiaBasis& d) {
        // The write stands left of && so that it still runs after an earlier failure; ok only
        // remembers that one happened.
        ok = writeDiagramKind(stream, d.Kennung()) && ok;
        d.SaveToFile(stream);
        return -1;
    });
    ok = writeDiagramListTail(stream, focused_, static_cast<std::uint8_t>(state_)) && ok;
    changed_ = false;
    return ok;
}

// Writes the same layout as SaveToFile but leaves changed_ alone, so exporting a range does not
// mark the document as saved.
bool TMultiDia::SavePartToFile(QIODevice& stream, std::int32_t from, std::int32_t to) {
    bool ok = writeDiagramListCount(stream, GetAnzahlDias());
    ForAll([&](int, TDiaBasis& d) {
        ok = writeDiagramKind(stream, d.Kennung()) && ok;
        auto* yt = dynamic_cast<TDiag*>(&d);
        // Both tests count: a TDiag descendant with another kind code is written whole, like the
        // diagrams that are no TDiag.
        if (yt && (d.Kennung() == kind::kYt || d.Kennung() == kind::kSingleChannel))
            ok = yt->SavePartToFile(stream, from, to, true) && ok;
        else
            d.SaveToFile(stream);
        return -1;
    });
    return writeDiagramListTail(stream, focused_, static_cast<std::uint8_t>(state_)) && ok;
}

// Adds the stored diagrams to those already present, then restores names, handle counter, focus
// and arrangement. A caller that wants to replace the list calls Neu() first, as
// LayoutfileStreamIn does.
bool TMultiDia::LoadFromFile(QIODevice& stream) {
    loading_ = true;
    partlyRead_ = false;
    // Resets loading_ on every way out, an exception included. Most branches below clear it
    // earlier themselves, so that focusing and arranging run with the flag already off.
    struct ClearLoading {
        bool& flag;
        ~ClearLoading() { flag = false; }
    } clearLoading{loading_};
    const DiagramListRead r = readDiagramList(stream, [this](std::int32_t code, QIODevice& s) {
        const std::int16_t index = diagramKindToCreationIndex(code);
        TDiaWithTop* d = index < 0 ? nullptr : AddDia(index, false, false);
        if (!d)
            return EntryRead::Unknown;
        // The name goes before the block is read, while the handle is still the one from creation;
        // loading may bring a stored handle. The loop after the list enters the names again with
        // the final handles and texts.
        DeleteDiagrammName(d->Diahandle);
        if (!d->LoadFromFile(s)) {
            // A half-read diagram stays registered with no line.
            FreeDia(GetDiaByPointer(d));
            return EntryRead::Damaged;
        }
        d->SetisVisible(d->isVisibleFlag());
        return EntryRead::Read;
    });
    ForAll([this](int, TDiaBasis& d) {
        AddDiagrammName(d.Diahandle, d.GetHbText());
        return -1;
    });
    // Stored handles can lie above the counter; without this step a diagram created later could
    // receive a handle already in use.
    AdjustToHighestDiaHandle();
    const auto focusLast = [this] {
        if (GetAnzahlDias() > 0)
            SetFocused(static_cast<std::int16_t>(GetAnzahlDias() - 1));
    };
    // Diagrams read before the damage stay in the list, but neither focus nor arrangement is
    // restored.
    if (r.damaged) {
        partlyRead_ = true;
        loading_ = false;
        const QString text = QStringLiteral(
                                 "The document is damaged: %1; the diagrams after it and the rest of "
                                 "the document were not read.")
                                 .arg(r.error);
        reportDamaged(text);
        foundation::app::logMessage(text);
    } else {
        switch (r.tail) {
            case ListTail::None:
                break;
            case ListTail::Whole:
                loading_ = false;
                // A negative index means no stored focus. It is set before the arrangement so that
                // case 3 already works on the right diagram.
                if (r.focused >= 0)
                    SetFocused(r.focused);
                // In cases 1 to 3 state_ is None when the arranging call starts, so the
                // arrangement from before the load plays no part. A value outside 0 to 3 leaves
                // state_ as it was.
                switch (r.state) {
                    case 0:
                        state_ = Arrangement::None;
                        break;
                    case 1:
                        state_ = Arrangement::None;
                        tile();
                        break;
                    case 2:
                        state_ = Arrangement::None;
                        Cascade();
                        break;
                    case 3:
                        state_ = Arrangement::None;
                        makeFocusLarge();
                        break;
                    default:
                        break;
                }
                // Tiling and cascading focus the last diagram; the stored focus is the one to keep.
                if (r.focused >= 0)
                    SetFocused(r.focused);
                break;
            case ListTail::Cut:
                loading_ = false;
                focusLast();
                state_ = Arrangement::None;
                break;
            // Differs from a cut tail only in that the current arrangement is kept.
            case ListTail::Foreign:
                loading_ = false;
                focusLast();
                break;
        }
    }
    ForAll([](int, TDiaBasis& d) {
        d.SetNTS(false);
        return -1;
    });
    // Cleared last, so that nothing done during the load leaves the document marked as changed.
    changed_ = false;
    return !r.damaged;
}

// A null stream counts as success and leaves the present diagrams untouched. SetNTS(true) has to
// follow the load, which ends by clearing that flag on each diagram.
bool TMultiDia::LayoutfileStreamIn(QIODevice* stream) {
    if (!stream)
        return true;
    Neu();
    const bool ok = LoadFromFile(*stream);
    SetNTS(true);
    return ok;
}

// Writes the setup for the lines, the diagram, then a tail. Each step runs only if the one before
// succeeded, and without a setup service nothing is written.
bool TMultiDia::SaveEinzelDia(QIODevice& stream, TDiaBasis* d) {
    if (!d)
        return false;
    const auto& setup = services().saveSetupForLines;
    bool ok = setup && setup(stream, d->GettDLineList());
    ok = ok && writeSingleDiagram(stream, *d);
    // The focus is 0 because the file holds a single diagram, whatever its place in the list.
    ok = ok && writeDiagramListTail(stream, 0, static_cast<std::uint8_t>(state_));
    return ok;
}

// Together with acceptedMorvenauPaths this splits the non-empty paths in two. A path shared by two
// diagrams appears twice.
QStringList TMultiDia::refusedMorvenauPaths() const {
    QStringList refused;
    ForAll([&](int, TDiaBasis& d) {
        if (!d.MorvenauPath.isEmpty() && !acceptableMorvenauPath(d.MorvenauPath))
            refused << d.MorvenauPath;
        return -1;
    });
    return refused;
}

QStringList TMultiDia::acceptedMorvenauPaths() const {
    QStringList accepted;
    ForAll([&](int, TDiaBasis& d) {
        if (!d.MorvenauPath.isEmpty() && acceptableMorvenauPath(d.MorvenauPath))
            accepted << d.MorvenauPath;
        return -1;
    });
    return accepted;
}

void TMultiDia::SaveMorvenauFiles() {
    if (!morvenauAllowed_)
        return;
    // Each diagram is handled on its own: a refused path or a failed write is noted and the next
    // diagram still gets its turn.
    ForAll([this](int, TDiaBasis& d) {
        const QString path = d.MorvenauPath;
        if (path.isEmpty())
            return -1;
        QString why;
        bool ok = acceptableMorvenauPath(path, &why);
        if (ok) {
            try {
                const bool backup = services().makeBackups && services().makeBackups();
                foundation::util::TQJAFileStream file(path, backup, false);
                // The file is committed only after a complete write; otherwise it is cancelled,
                // and a failed Commit is reported like a failed write.
                if (SaveEinzelDia(file, &d))
                    ok = file.Commit();
                else {
                    file.Cancel();
                    ok = false;
                }
                if (!ok)
                    why = QStringLiteral("it could not be written");
            } catch (const foundation::util::FileCreateError&) {
                ok = false;
                why = QStringLiteral("it could not be created");
            }
        }
        if (ok) {
            // A path is logged once per run of failures. Three failed saves in a row give one
            // message; a success removes the path, so the next failure is logged again.
            morvenauFailuresLogged_.removeAll(path);
        } else if (!morvenauFailuresLogged_.contains(path)) {
            morvenauFailuresLogged_ << path;
            foundation::app::logMessage(QStringLiteral("The data file \"%1\" of the diagram \"%2\" was not saved: %3.")
                                            .arg(path, d.GetHbText(), why));
        }
        return -1;
    });
}

}  // namespace diagrams::ui
