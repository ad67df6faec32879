/*
 * Keeps named lists of line handles, each in a binary file of its own, with an INI section that
 * gives the names in order. Loading walks those names and lets SetName read each file; saving
 * drops definitions without lines, rewrites the section and then the files. A definition also
 * saves itself when it is destroyed, so code that discards entries without wanting them written
 * must call LeaveFileAsItIs on them first. One collection may exist at a time.
 */
#include "reports/exports/export_definitions.h"

#include "foundation/services.h"
#include "foundation/settings/folders.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/ini_file.h"
#include "foundation/util/le_bytes.h"
#include "foundation/util/log_device.h"
#include "foundation/util/whole_file.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <array>

namespace reports::exports {

namespace {

const QString kSection = QStringLiteral("EXPORTDEFINITIONS");

bool callOr(const std::function<bool()>& f) {
    return f ? f() : false;
}

// The one collection alive, so that a second can refuse to exist.
tExportCollection* g_living = nullptr;
std::unique_ptr<tExportCollection> g_program;

}  // namespace

// --- TOneExpConf ---

TOneExpConf::~TOneExpConf() {
    if (saveAtEnd_) {
        SaveToFile();
    }
}

// Renaming removes the file of the old name, then adds the handles stored under the new one to
// those already held, because LoadFromFile does not empty the list. An empty name leaves the
// definition without a file.
void TOneExpConf::SetName(const QString& name) {
    if (!name_.isEmpty()) {
        QFile::remove(CreateFileName());
    }
    name_ = name;
    LoadFromFile();
}

int TOneExpConf::Add(std::int32_t handle) {
    if (IsIn(handle)) {
        return -1;
    }
    handles_.push_back(handle);
    return GetCount() - 1;
}

void TOneExpConf::Delete(int index) {
    if (index >= 0 && index < GetCount()) {
        handles_.erase(handles_.begin() + index);
    }
}

bool TOneExpConf::IsIn(std::int32_t handle) const {
    return std::find(handles_.begin(), handles_.end(), handle) != handles_.end();
}

std::int32_t TOneExpConf::GetLine(int index) const {
    return index >= 0 && index < GetCount() ? handles_[static_cast<std::size_t>(index)] : -1;
}

bool TOneExpConf::AllLinesDeleted() {
    if (!callOr(lines_.hasLines)) {
        return false;
    }
    // Runs from the back, so that an erase does not shift the entries still to be visited; without
    // an exists callback every handle counts as gone.
    for (int i = GetCount() - 1; i >= 0; --i) {
        if (!lines_.exists || !lines_.exists(handles_[static_cast<std::size_t>(i)])) {
            Delete(i);
        }
    }
    return handles_.empty();
}

QString TOneExpConf::CreateFileName() const {
    if (name_.isEmpty()) {
        return {};
    }
    QString base = name_;
    const qsizetype dot = base.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) {
        base.truncate(dot);
    }
    return QDir(folder_).filePath(base + QStringLiteral(".EXP"));
}

void TOneExpConf::LoadFromFile() {
    const QString path = CreateFileName();
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        return;
    }
    const QByteArray bytes = file.readAll();
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    const std::span<const std::uint8_t> all(data, static_cast<std::size_t>(bytes.size()));
    if (all.size() < 4) {
        return;
    }
    // The file is a little-endian 32-bit count followed by the 32-bit handles; a negative count
    // reads as none.
    const std::int32_t count = foundation::util::getLE<std::int32_t>(all, 0);
    // The count may promise more than the file holds: what is there is read, no more.
    for (std::size_t i = 0; i < static_cast<std::size_t>(std::max(count, 0)); ++i) {
        const std::size_t offset = 4 + 4 * i;
        // With a count of 3 in a file of 12 bytes, offsets 4 and 8 are read and offset 12 ends the
        // loop.
        if (offset + 4 > all.size()) {
            break;
        }
        Add(foundation::util::getLE<std::int32_t>(all, offset));
    }
}

void TOneExpConf::SaveToFile() const {
    const QString path = CreateFileName();
    if (path.isEmpty()) {
        return;
    }
    QByteArray bytes(static_cast<qsizetype>(4 + 4 * handles_.size()), '\0');
    const std::span<std::uint8_t> out(reinterpret_cast<std::uint8_t*>(bytes.data()),
                                      static_cast<std::size_t>(bytes.size()));
    foundation::util::putLE<std::int32_t>(out, 0, static_cast<std::int32_t>(handles_.size()));
    for (std::size_t i = 0; i < handles_.size(); ++i) {
        foundation::util::putLE<std::int32_t>(out, 4 + 4 * i, handles_[i]);
    }
    foundation::util::WholeFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) {
        file.commit();
    }
}

// --- tExportCollection ---

tExportCollection::tExportCollection(QString folder, DefinitionLines lines)
    : folder_(std::move(folder)), lines_(std::move(lines)) {
    // The check precedes the registration, and a throwing constructor runs no destructor, so a
    // refused second collection leaves g_living pointing to the first.
    if (g_living != nullptr) {
        throw eExportCollectionError();
    }
    g_living = this;
    LoadFromFile();
}

tExportCollection::~tExportCollection() {
    try {
        if (saveAtEnd_) {
            SaveToFile();
        }
    } catch (const std::exception& e) {
        foundation::util::LogDevice().WriteLn(iniFileName() + QStringLiteral(": ") +
                                              QString::fromLocal8Bit(e.what()));
    }
    list_.clear();
    g_living = nullptr;
}

QString tExportCollection::iniFileName() const {
    return QDir(folder_).filePath(QStringLiteral("ExtExport.INI"));
}

// A name becomes a file name in folder_, so it may hold no separator, no ".." and no control
// character.
bool tExportCollection::usableName(const QString& name) {
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QStringLiteral(".."))) {
        return false;
    }
    return std::none_of(name.begin(), name.end(),
                        [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

void tExportCollection::LoadFromFile() {
    Clear();
    const QString ini = iniFileName();
    // The names stand under the keys 0 to COUNT-1; a missing COUNT gives an empty collection, and
    // a missing or empty name is skipped without a log line.
    const int count = foundation::settings::fReadIniInteger(ini, kSection, QStringLiteral("COUNT"), 0);
    for (int i = 0; i < count; ++i) {
        const QString name =
            foundation::settings::fReadIniString(ini, kSection, QString::number(i), QString());
        if (name.isEmpty()) {
            continue;
        }
        if (!usableName(name)) {
            foundation::util::LogDevice().WriteLn(
                ini + QStringLiteral(": the export definition \"") + name +
                QStringLiteral("\" is skipped, its name cannot be a file name"));
            continue;
        }
        int index = -1;
        AddExpConf(name, index);
    }
}

// LoadFromFile starts with Clear, whose destructors would otherwise write the old handles over the
// files about to be read.
void tExportCollection::reload() {
    for (const auto& conf : list_) {
        conf->LeaveFileAsItIs();
    }
    LoadFromFile();
}

void tExportCollection::SaveToFile() {
    DelAllEmpty();
    const QStringList names = FillStrings();
    foundation::settings::IniFile(iniFileName()).update([&names](foundation::settings::IniDocument& doc) {
        // Without the erase, going from three names to two would leave the old key "2" behind.
        doc.eraseSection(kSection);
        doc.setValue(kSection, QStringLiteral("COUNT"), QString::number(names.size()));
        for (int i = 0; i < names.size(); ++i) {
            doc.setValue(kSection, QString::number(i), names[i]);
        }
    });
    for (const auto& conf : list_) {
        conf->SaveToFile();
    }
}

tExportCollection::Snapshot tExportCollection::snapshot() const {
    Snapshot definitions;
    for (const auto& conf : list_)
        definitions.emplace_back(conf->GetName(), conf->handles());
    return definitions;
}

// Rebuilds the list in memory without writing. The old entries are told to leave their files
// before Clear, or their destructors would store the handles being discarded.
void tExportCollection::putBack(const Snapshot& definitions) {
    for (const auto& conf : list_)
        conf->LeaveFileAsItIs();
    Clear();
    for (const auto& [name, handles] : definitions) {
        int index = -1;
        TOneExpConf* conf = AddExpConf(name, index);
        if (conf == nullptr)
            continue;
        // AddExpConf has already loaded the handles from the definition's file, if there is one,
        // so they are emptied out before the snapshot's are added.
        while (conf->GetCount() > 0)
            conf->Delete(conf->GetCount() - 1);
        for (const std::int32_t handle : handles)
            conf->Add(handle);
    }
}

// Both levels need switching off, since the collection's destructor and those of its entries save
// independently of each other.
void tExportCollection::LeaveFilesAsTheyAre() {
    saveAtEnd_ = false;
    for (const auto& conf : list_) {
        conf->LeaveFileAsItIs();
    }
}

// Returns the existing entry when the name matches without regard to case, else a new one filled
// from its file; an unusable name gives nullptr and index -1.
TOneExpConf* tExportCollection::AddExpConf(const QString& name, int& index) {
    index = -1;
    if (!usableName(name)) {
        return nullptr;
    }
    if (NameExists(name, index)) {
        return list_[static_cast<std::size_t>(index)].get();
    }
    auto conf = std::make_unique<TOneExpConf>(folder_, lines_);
    conf->SetName(name);
    list_.push_back(std::move(conf));
    index = GetCount() - 1;
    return list_.back().get();
}

int tExportCollection::IndexByName(const QString& name) const {
    for (int i = 0; i < GetCount(); ++i) {
        if (list_[static_cast<std::size_t>(i)]->GetName().compare(name, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

bool tExportCollection::NameExists(const QString& name, int& index) const {
    index = IndexByName(name);
    return index >= 0;
}

QString tExportCollection::NameByIndex(int index) const {
    const TOneExpConf* conf = GetOneExpConf(index);
    return conf != nullptr ? conf->GetName() : QString();
}

TOneExpConf* tExportCollection::GetOneExpConf(int index) const {
    return index >= 0 && index < GetCount() ? list_[static_cast<std::size_t>(index)].get() : nullptr;
}

// Erasing destroys the entry, which writes its file unless its name is empty or saveAtEnd_ is off;
// the file is not removed. An index out of range is ignored.
void tExportCollection::DeleteExpConfByIndex(int index) {
    if (index >= 0 && index < GetCount()) {
        list_.erase(list_.begin() + index);
    }
}

void tExportCollection::Clear() {
    while (!list_.empty()) {
        list_.pop_back();
    }
}

QStringList tExportCollection::FillStrings() const {
    QStringList names;
    for (const auto& conf : list_) {
        names << conf->GetName();
    }
    return names;
}

void tExportCollection::DelAllEmpty() {
    if (!callOr(lines_.hasLines)) {
        return;
    }
    for (int i = GetCount() - 1; i >= 0; --i) {
        TOneExpConf& conf = *list_[static_cast<std::size_t>(i)];
        if (conf.AllLinesDeleted() || conf.GetCount() == 0) {
            // Taking the name away deletes the file and keeps the destructor from writing it
            // again, so this must come before the erase.
            conf.SetName(QString());
            DeleteExpConfByIndex(i);
        }
    }
}

// Made on the first call, which also reads the files; a call after FreeExportCollection makes a
// fresh one.
tExportCollection& ExportCollection() {
    if (!g_program) {
        g_program = std::make_unique<tExportCollection>(foundation::settings::welcherPfad(13, true),
                                                        DefinitionLines{});
    }
    return *g_program;
}

void FreeExportCollection() {
    // With g_jobCopy set, saving is switched off first, because the reset below runs the
    // destructor that would write the files.
    if (g_program && foundation::g_jobCopy) {
        g_program->LeaveFilesAsTheyAre();
    }
    g_program.reset();
}

}  // namespace reports::exports
