// The line list: creation and deletion of lines, lookups, questions and whole-list operations.
#include "measuring/list/multi_line.h"

#include "foundation/colors/palette.h"
#include "foundation/services.h"
#include "foundation/util/ansi.h"
#include "logger/setup/darudezo.h"
#include "measuring/line/line_kind.h"

#include <algorithm>

namespace ft = foundation::time;

namespace measuring::list {

// The lines whose last holder let them go. Whichever thread drops the last pointer only parks the
// line here; the main thread frees it (collectRetired), so a line's destroy notifications always run
// on the main thread.
struct tMultiLine::Graveyard {
    // Guards only the parked lines and is separate from the list's own lock, so a line can be
    // parked whatever the dropping thread is doing with the list.
    std::mutex lock;
    std::vector<std::unique_ptr<TDLine>> lines;
};

tMultiLine::tMultiLine() : graveyard_(std::make_shared<Graveyard>()) {}

tMultiLine::~tMultiLine() {
    // Runs while the graveyard still exists, so lines nobody else holds are freed here.
    FreeListe();
}

LinePtr tMultiLine::makeShared(std::unique_ptr<TDLine> line) {
    // The deleter holds the graveyard weakly: a line may outlive the list, and the failed lock()
    // below then tells that nobody is left to collect it.
    std::weak_ptr<Graveyard> graveyard = graveyard_;
    return LinePtr(line.release(), [graveyard](TDLine* dead) {
        std::unique_ptr<TDLine> owned(dead);
        if (auto g = graveyard.lock()) {
            std::lock_guard guard(g->lock);
            g->lines.push_back(std::move(owned));
        }
        // Without a list left the line goes at once.
    });
}

void tMultiLine::collectRetired() {
    std::vector<std::unique_ptr<TDLine>> dead;
    {
        std::lock_guard guard(graveyard_->lock);
        // Swapping keeps the lock short. Lines dropped while these are destroyed are parked again
        // and wait for the next call.
        dead.swap(graveyard_->lines);
    }
    dead.clear();  // outside the lock: the lines' destroy notifications may drop further lines
}

std::vector<LinePtr> tMultiLine::snapshot() const {
    // The lock covers only the copying of the pointers. Callers walk the copy without a lock, so
    // they may change the list meanwhile, and each line lives at least as long as the copy.
    std::shared_lock guard(lock_);
    return lines_;
}

int tMultiLine::ForAll(const Visitor& visitor) const {
    for (const LinePtr& line : snapshot()) {
        if (line) {
            const int result = visitor(*line);
            // -1 means go on; a different result ends the walk and becomes the answer. -1 at the
            // end therefore says that no visitor call stopped it.
            if (result != -1) {
                return result;
            }
        }
    }
    return -1;
}

// --- creation and deletion ---

void tMultiLine::FreeListe() {
    std::vector<LinePtr> lines;
    {
        // Other threads see an empty list at once, while the lines are let go outside the lock. A
        // line still held elsewhere survives until that holder drops it and is parked then.
        std::unique_lock guard(lock_);
        lines.swap(lines_);
    }
    while (!lines.empty()) {
        lines.pop_back();  // from the last to the first
    }
    collectRetired();
}

void tMultiLine::ClearListe() {
    FreeListe();
    rulesBlock_.clear();
    variablesBlock_.clear();
    if (services().formulas.clearRulesAndVariables) {
        services().formulas.clearRulesAndVariables();
    }
    // Comes last, so an emptied list counts as saved whatever happened before.
    SetNTS(false);
}

void tMultiLine::Add(TKanalRecord* record) {
    int colour = 0;
    std::uint8_t width = 2;
    std::uint8_t style = 1;
    // After the loop the three values are those of the last line, from which the new line's look
    // continues. A record that already has a line ends the call, so no record is added twice.
    for (const LinePtr& line : snapshot()) {
        colour = foundation::colors::MapToClrArray(static_cast<std::uint32_t>(line->display().Farbe)) & 0x7F;
        style = line->display().LineStyle;
        width = line->display().LineDicke;
        if (line->kanalRecord() == record) {
            return;
        }
    }
    // With colours up to 14 the style stays: 3 gives 4. After 14 the colour starts again at 1 with
    // the next style, and after style 10 the style returns to 1 with width 3. In an empty list the
    // first line gets colour 1, style 1, width 2.
    ++colour;
    if (colour > 14) {
        colour = 1;
        ++style;
        if (style > 10) {
            style = 1;
            width = 3;
        }
    }
    if (colour == 7) {
        colour = 9;  // silver and gray are skipped
    }
    auto line = std::make_unique<TDLine>(record);
    line->SetFarbe(static_cast<std::int32_t>(foundation::colors::MapClColor(colour)));
    line->SetLineDicke(width);
    line->SetLineStyle(style);
    // The finder returns a shared pointer, so a line found through it stays alive while it is
    // used.
    line->setLineFinder(
        [this](std::int16_t device, std::int16_t channel) { return findShared(device, channel); });
    LinePtr shared = makeShared(std::move(line));
    {
        std::unique_lock guard(lock_);
        lines_.push_back(shared);
    }
    // A line added during a measurement missed the general start and is started here, after the
    // list lock has been released.
    if (measuring_) {
        shared->StartMessung();
    }
    SetNTS(true);
}

void tMultiLine::loescheAlleNichtBelegte() {
    // The snapshot keeps each line alive through its delete handler and its removal from the list.
    std::vector<LinePtr> lines = snapshot();
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        TDLine& line = **it;
        if (line.kanalRecord() != nullptr && line.kanalRecord()->unusable() == 0) {
            continue;
        }
        // Called while the line is still in the list and without the lock, so the handler may look
        // things up in the list.
        if (onLineDelete_) {
            onLineDelete_(*this, line);
        }
        {
            std::unique_lock guard(lock_);
            // Removed by pointer rather than by position, because the handler may have changed the
            // list since the snapshot.
            lines_.erase(std::remove(lines_.begin(), lines_.end(), *it), lines_.end());
        }
        SetNTS(true);
    }
    // The snapshot must let go first: otherwise it would still hold the removed lines, and
    // collectRetired would find none of them parked.
    lines.clear();
    collectRetired();
}

void tMultiLine::DeleteAllLinesWithCanId(std::int32_t canId) {
    const std::vector<LinePtr> lines = snapshot();
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        TKanalRecord* record = (*it)->kanalRecord();
        if (record != nullptr && record->device() == canId) {
            // Only the channel records are deleted through the set-up; this function does not take
            // lines out of the list itself.
            logger::setup::MeasurementSetup().LoescheKanalMitKanalRecord(record);
        }
    }
    DoLineListChange();
}

void tMultiLine::DoLineListChange() {
    if (onLineListChanged_) {
        onLineListChanged_();
    }
}

void tMultiLine::SetLineListChanged(NotifyEvent handler) {
    onLineListChanged_ = std::move(handler);
}

void tMultiLine::SetOnLineDelete(LineDeleteEvent handler) {
    onLineDelete_ = std::move(handler);
}

void tMultiLine::RecoverOneUsedChannel(TDLine* line) {
    if (line == nullptr) {
        return;
    }
    for (const LinePtr& l : snapshot()) {
        // The pointer is compared with the list before it is used, so one whose line has already
        // left the list is never dereferenced.
        if (l.get() == line && line->kanalRecord() != nullptr) {
            line->kanalRecord()->setUnusable(0);
            return;
        }
    }
}

void tMultiLine::RecoverAllUsedChannels(const std::vector<TDLine*>& lines) {
    for (TDLine* line : lines) {
        RecoverOneUsedChannel(line);
    }
}

// --- lookups ---

TDLine* tMultiLine::findIf(const std::function<bool(const TDLine&)>& test) const {
    // Answers the first match in list order. The snapshot ends with the return, so the plain
    // pointer is good only while the list or another holder keeps the line.
    for (const LinePtr& line : snapshot()) {
        if (test(*line)) {
            return line.get();
        }
    }
    return nullptr;
}

TDLine* tMultiLine::FindALineByDeviceAndChannel(std::int32_t canId, std::int32_t channel) const {
    return findShared(canId, channel).get();
}

LinePtr tMultiLine::findShared(std::int32_t canId, std::int32_t channel) const {
    for (const LinePtr& line : snapshot()) {
        const TKanalRecord* r = line->kanalRecord();
        // Lines without a channel record never match. The shared pointer returned keeps the line
        // alive even if it leaves the list.
        if (r != nullptr && r->device() == canId && r->channel() == channel) {
            return line;
        }
    }
    return nullptr;
}

TDLine* tMultiLine::FindALineByGXXMXX(const QString& text) const {
    return findIf([&](const TDLine& line) { return line.getErstelletext(3) == text; });
}

TDLine* tMultiLine::FindALineByDeviceAndChannelText(const QString& text) const {
    // Only the searched text is put in upper case; the line's formula name is compared as it is.
    const QString name = foundation::util::upperAnsi(text);
    return findIf([&](const TDLine& line) { return line.getFormelNameForVarTab() == name; });
}

TDLine* tMultiLine::FindALineByText(const QString& text) const {
    return findIf([&](const TDLine& line) { return line.isItYourText(text); });
}

TDLine* tMultiLine::FindALineByHandle(std::int32_t handle) const {
    return findIf([&](const TDLine& line) { return line.identity().LineHandle == handle; });
}

TDLine* tMultiLine::FindALineByNumber(int index) const {
    // One lock covers the range check and the access, so the list cannot shrink in between. The
    // index counts from 0.
    std::shared_lock guard(lock_);
    return index >= 0 && index < static_cast<int>(lines_.size())
               ? lines_[static_cast<std::size_t>(index)].get()
               : nullptr;
}

TDLine* tMultiLine::findeKanal(const TKanalRecord* record) const {
    // Without this test a null record would match the first line that has no record.
    if (record == nullptr) {
        return nullptr;
    }
    const TDLine* first = findIf([&](const TDLine& line) { return line.kanalRecord() == record; });
    return first != nullptr ? FindALineByHandle(first->identity().LineHandle) : nullptr;
}

std::int16_t tMultiLine::GetLineCount() const {
    std::shared_lock guard(lock_);
    return static_cast<std::int16_t>(lines_.size());
}

void tMultiLine::FillLineListWithActive(std::vector<TDLine*>& list) const {
    for (const LinePtr& line : snapshot()) {
        if (line->IstKanalAktiviert(1)) {
            // Appends to what the caller's vector already holds; it is not cleared.
            list.push_back(line.get());
        }
    }
}

// --- questions ---

bool tMultiLine::HasDatas() const {
    return findIf([](const TDLine& line) { return line.HasDatas(); }) != nullptr;
}

bool tMultiLine::CanDelete(std::int32_t handle) const {
    // The handle -1 asks about the whole list. A handle that no line has may be deleted.
    if (handle == -1) {
        return !HasDatas();
    }
    const TDLine* line = FindALineByHandle(handle);
    return line == nullptr || !line->HasDatas();
}

bool tMultiLine::NeedToSave() const {
    // The list's own flag answers first; the lines and then the formula service are asked only
    // while it is clear.
    if (needToSave_) {
        return true;
    }
    if (findIf([](const TDLine& line) { return line.NeedToSave(); }) != nullptr) {
        return true;
    }
    const auto& changed = services().formulas.rulesOrVariablesChanged;
    return changed && changed();
}

bool tMultiLine::IsNormalChannel(const QString& text) const {
    const TDLine* line = FindALineByDeviceAndChannelText(text);
    return line != nullptr && line->getIsNormalChannel();
}

// --- whole-list operations ---

void tMultiLine::SetNTS(bool flag) {
    // The flag is stored in every case, but the service is told only when it is set, and not while
    // the program is closing.
    needToSave_ = flag;
    if (!flag) {
        return;
    }
    const LineServices& s = services();
    if (s.closing && s.closing()) {
        return;
    }
    if (s.needToSave) {
        s.needToSave();
    }
}

void tMultiLine::deleteAllDaten() {
    for (const LinePtr& line : snapshot()) {
        line->Deldaten();
    }
    SetNTS(true);
}

void tMultiLine::DoLineUpdate() {
    for (const LinePtr& line : snapshot()) {
        line->DoTheUpdate();
    }
}

void tMultiLine::LetItUpdate(const TKanalRecord* record) {
    // A record without a line is passed over silently.
    if (TDLine* line = findeKanal(record)) {
        line->Configupdate();
    }
}

void tMultiLine::FilterToDates(std::int32_t from, std::int32_t to) {
    for (const LinePtr& line : snapshot()) {
        line->FilterToDates(from, to);
    }
}

void tMultiLine::BackUpAchsList() {
    for (const LinePtr& line : snapshot()) {
        line->BackUpAchsList();
    }
}

void tMultiLine::RestorBackUp() {
    for (const LinePtr& line : snapshot()) {
        line->RestoreBackUp();
    }
}

void tMultiLine::destroyBackUp() {
    for (const LinePtr& line : snapshot()) {
        line->destroyBackUp();
    }
}

int tMultiLine::CountLinesForDiaWithAchse(std::int32_t diagram, std::uint8_t axis) const {
    int count = 0;
    for (const LinePtr& line : snapshot()) {
        if (line->GetAchse(diagram) == axis) {
            ++count;
        }
    }
    return count;
}

void tMultiLine::eNumerate_Lines(std::int32_t flags, const EnumerateEvent& callback) const {
    if (!callback) {
        return;
    }
    for (const LinePtr& line : snapshot()) {
        callback(*line, line->getErstelletext(flags), line->getAnzahl());
    }
}

void tMultiLine::OpcEnumerateLines(const std::function<void(TDLine&)>& callback) const {
    if (!callback) {
        return;
    }
    for (const LinePtr& line : snapshot()) {
        if (line->IstKanalAktiviert(1)) {
            callback(*line);
        }
    }
}

std::int32_t tMultiLine::getFirstTime() const {
    std::int32_t result = ft::kInvalidTime;
    for (const LinePtr& line : snapshot()) {
        const std::int32_t count = line->getAnzahl();
        // Samples count from 1. The first valid time stands for the whole line, so this relies on
        // samples in time order. With lines starting at 500 and 300 the answer is 300; without a
        // valid time it stays kInvalidTime.
        for (std::int32_t i = 1; i <= count; ++i) {
            const std::int32_t t = line->getDatenTime(i);
            if (t != ft::kInvalidTime) {
                if (result == ft::kInvalidTime || t < result) {
                    result = t;
                }
                break;
            }
        }
    }
    return result;
}

std::int32_t tMultiLine::GetLastTime() const {
    std::int32_t result = ft::kInvalidTime;
    for (const LinePtr& line : snapshot()) {
        // The mirror of getFirstTime: it searches from the newest sample back and keeps the
        // largest time found.
        for (std::int32_t i = line->getAnzahl(); i >= 1; --i) {
            const std::int32_t t = line->getDatenTime(i);
            if (t != ft::kInvalidTime) {
                if (result == ft::kInvalidTime || t > result) {
                    result = t;
                }
                break;
            }
        }
    }
    return result;
}

void tMultiLine::GetErsteUndLetzteZeit(std::int32_t& first, std::int32_t& last) const {
    first = ft::kInvalidTime;
    last = ft::kInvalidTime;
    for (const LinePtr& line : snapshot()) {
        // Reset for each line, so a line that reports no times cannot pass on those of the line
        // before.
        std::int32_t f = ft::kInvalidTime;
        std::int32_t l = ft::kInvalidTime;
        line->GetErsteUndLetzteZeit(0, f, l);
        if (f != ft::kInvalidTime && (first == ft::kInvalidTime || f < first)) {
            first = f;
        }
        if (l != ft::kInvalidTime && (last == ft::kInvalidTime || l > last)) {
            last = l;
        }
    }
}

tMultiLine& MultiLine() {
    // Made on the first call; the language guarantees one construction even when several threads
    // call at once.
    static tMultiLine instance;
    return instance;
}

}  // namespace measuring::list
