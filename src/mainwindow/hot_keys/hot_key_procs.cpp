/*
 * Keeps the procedures that hot keys can run, each tied to an entry of a fixed catalogue that
 * supplies its text number and name. Registration fills the list, a key press looks up the id and
 * runs the procedure, and a language change renews only the display texts. Ids are unique in the
 * list, because registering one again replaces its entry.
 */
#include "mainwindow/hot_keys/hot_key_procs.h"

#include "foundation/text/language_switcher.h"

#include <algorithm>

namespace mainwindow {

const std::vector<HotKeyCatalogueEntry>& hotKeyCatalogue() {
    static const std::vector<HotKeyCatalogueEntry> entries{
        {hot_key::kShowEventLog, 1850, "StResHotkeys1"},
        {hot_key::kPrintEventLists, 1851, "StResHotkeys2"},
        {hot_key::kPrintSelectedEvent, 1852, "StResHotkeys3"},
        {hot_key::kPrintAllEvents, 1853, "StResHotkeys4"},
        {hot_key::kShowUnacknowledged, 1854, "StResHotkeys5"},
        {hot_key::kShowValueList, 1855, "StResHotkeys6"},
        {hot_key::kPrintValueList, 1856, "StResHotkeys7"},
    };
    return entries;
}

THotKeyProcs::THotKeyProcs(std::function<void()> bringToFront) : bringToFront_(std::move(bringToFront)) {}

bool THotKeyProcs::registerHotKeyProc(std::int32_t id, Procedure procedure, const TextLookup& text) {
    const auto& catalogue = hotKeyCatalogue();
    const auto known = std::find_if(catalogue.begin(), catalogue.end(),
                                    [id](const HotKeyCatalogueEntry& e) { return e.id == id; });
    // An id outside the catalogue or an empty procedure is refused, so HotKeyPressed can call what
    // it finds without checking it.
    if (known == catalogue.end() || !procedure)
        return false;
    HotKeyProc proc;
    proc.id = id;
    proc.catalogueId = known->catalogueId;
    proc.catalogueName = QString::fromLatin1(known->catalogueName);
    // Without a lookup the catalogue name, such as "StResHotkeys1", serves as the display text.
    proc.displayText = text ? text(proc.catalogueId, proc.catalogueName) : proc.catalogueName;
    const auto same =
        std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.proc.id == id; });
    // Replacing in place keeps the entry's position, so the order given by EnumHotKeyProcs does
    // not change when procedures are registered again.
    if (same != entries_.end())
        *same = Entry{std::move(proc), std::move(procedure)};
    else
        entries_.push_back(Entry{std::move(proc), std::move(procedure)});
    return true;
}

bool THotKeyProcs::isRegistered(std::int32_t id) const {
    return std::any_of(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.proc.id == id; });
}

void THotKeyProcs::HotKeyPressed(std::int32_t id) {
    const auto it =
        std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.proc.id == id; });
    if (it == entries_.end())
        return;
    // A copy: the procedure may register procedures again (a language change in a dialog).
    const Procedure run = it->run;
    // The window comes forward before the procedure runs, since a procedure may show a dialog and
    // return only when it closes.
    if (bringToFront_)
        bringToFront_();
    run();
}

void THotKeyProcs::EnumHotKeyProcs(const std::function<void(const HotKeyProc&)>& handler) const {
    if (!handler)
        return;
    // The loop walks the live list, so the handler must not register procedures: a new entry could
    // invalidate the iteration.
    for (const Entry& entry : entries_)
        handler(entry.proc);
}

void THotKeyProcs::LanguageChanged(const TextLookup& text) {
    if (!text)
        return;
    for (Entry& entry : entries_) {
        if (entry.proc.catalogueName.isEmpty())
            continue;
        const QString found = text(entry.proc.catalogueId, entry.proc.catalogueName);
        // A text missing in the new language leaves the previous display text standing instead of
        // blanking it or showing the not-found marker.
        if (found.isEmpty() || found == foundation::text::kNoStrResFound)
            continue;
        entry.proc.displayText = found;
    }
}

}  // namespace mainwindow
