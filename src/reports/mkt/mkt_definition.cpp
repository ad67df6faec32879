/*
 * Holds one MKT definition in memory and moves it between there and its file in the MKT folder.
 * Names pass through DecoratedName, so name_ is either a full path in that folder or empty, and
 * with an empty name loading, saving and deleting do nothing. The setters mark the definition as
 * modified; a load or a committed save clears the mark. Lines are stored as device and channel and
 * looked up again through lineSource_, which must be set before a load that is to bring lines
 * back. MktSaveClass hands out one shared instance.
 */
#include "reports/mkt/mkt_definition.h"

#include "foundation/settings/folders.h"
#include "foundation/util/file_names.h"
#include "foundation/util/qja_file_stream.h"
#include "reports/mkt/mkt_definition_file.h"
#include "reports/mkt/mkt_lines.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <exception>
#include <memory>

namespace reports::mkt {

QString BlankName(const QString& name) {
    // Both kinds of slash count, whatever the platform. Without one the position is -1 and mid(0)
    // takes the whole name. "data/store.v2.mkt" gives "store.v2", since just the last point is
    // cut.
    const qsizetype slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    QString base = name.mid(slash + 1);
    const qsizetype dot = base.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) {
        base.truncate(dot);
    }
    return base;
}

QString DecoratedName(const QString& name) {
    const QString blank = BlankName(name);
    // "." and ".." name folders, not definitions.
    if (!foundation::util::isSafeFileName(blank) || blank.startsWith(QLatin1Char('.')) ||
        name.endsWith(QStringLiteral(".."))) {
        return {};
    }
    // A folder in the given name is dropped, so "/other/store.mkt" ends as store.mkt in the MKT
    // folder, and a name already decorated keeps its file name. An empty result means the name was
    // refused.
    return QDir(foundation::settings::welcherPfad(kMktFolderKind, true)).filePath(blank + kMktExtension);
}

void TMKTSaveClass::Initialize() {
    name_.clear();
    internInitialize();
}

void TMKTSaveClass::internInitialize() {
    // The name is left alone here because LoadMKTConfig resets the content and then still needs
    // the name to open the file.
    parameters_ = MktParameters{};
    chosenLines_.clear();
    periods_.clear();
    modified_ = false;
}

void TMKTSaveClass::SetMKTName(const QString& name) {
    name_ = DecoratedName(name);
    modified_ = true;
}

void TMKTSaveClass::SetR(double r) {
    parameters_.r = r;
    modified_ = true;
}

void TMKTSaveClass::SetDeltaH(double deltaH) {
    parameters_.deltaH = deltaH;
    modified_ = true;
}

void TMKTSaveClass::SetExtendInCompleteIntervals(bool on) {
    parameters_.extendIncompleteIntervals = on;
    modified_ = true;
}

void TMKTSaveClass::SetMeanType(std::uint8_t type) {
    parameters_.meanType = type;
    modified_ = true;
}

void TMKTSaveClass::SetLineList(const std::vector<measuring::line::TDLineView>& lines) {
    chosenLines_ = lines;
    modified_ = true;
}

void TMKTSaveClass::SetTimeList(const TTimeList& periods) {
    periods_ = periods;
    modified_ = true;
}

bool TMKTSaveClass::LoadMKTConfig() {
    if (name_.isEmpty()) {
        return false;
    }
    // Reset before reading, so a file that is missing or cannot be decoded leaves an empty
    // definition under the current name and not the previous content.
    internInitialize();
    QFile file(name_);
    const bool loaded = file.open(QIODevice::ReadOnly) && LoadFromStream(file.readAll());
    modified_ = false;
    return loaded;
}

bool TMKTSaveClass::SaveMKTConfig() {
    if (name_.isEmpty()) {
        return false;
    }
    try {
        foundation::util::TQJAFileStream stream(name_, false, false);
        const QByteArray bytes = SaveToStream();
        if (stream.Write(bytes.constData(), bytes.size()) != bytes.size()) {
            stream.Cancel();
            return false;
        }
        if (!stream.Commit()) {
            return false;
        }
    } catch (const std::exception&) {
        return false;
    }
    // Reached after a successful commit; each failure above returns earlier and leaves the mark as
    // it was.
    modified_ = false;
    return true;
}

void TMKTSaveClass::DeleteMKTConfig() const {
    if (!name_.isEmpty()) {
        QFile::remove(name_);
    }
}

bool TMKTSaveClass::LoadFromStream(QByteArrayView bytes) {
    // Decoded completely before a member is changed, so bytes that make no definition leave this
    // object as it was.
    std::optional<MktFileContent> content = decodeMktFile(bytes);
    if (!content) {
        return false;
    }
    // The stored name counts only as a name in the MKT folder; one that cannot be keeps the current.
    if (const QString stored = DecoratedName(content->name); !stored.isEmpty()) {
        name_ = stored;
    }
    parameters_ = content->parameters;
    chosenLines_.clear();
    for (const auto& [device, channel] : content->channels) {
        // A channel that the line source does not find, or any channel without a source, is left
        // out of the chosen lines; the load still succeeds.
        if (lineSource_ != nullptr) {
            if (auto line = lineSource_->FindALineByDeviceAndChannel(device, channel)) {
                chosenLines_.push_back(*line);
            }
        }
    }
    periods_ = std::move(content->periods);
    // After a load the periods are in order whatever order the file had; SetTimeList keeps the
    // order it is given.
    std::sort(periods_.begin(), periods_.end());
    return true;
}

QByteArray TMKTSaveClass::SaveToStream() const {
    MktFileContent content;
    content.name = name_;
    content.parameters = parameters_;
    for (const measuring::line::TDLineView& line : chosenLines_) {
        content.channels.emplace_back(line.getGeraet(), line.getKanalNumber());
    }
    content.periods = periods_;
    return encodeMktFile(content);
}

namespace {
std::unique_ptr<TMKTSaveClass>& theDefinition() {
    // Created empty at the first call, so the holder exists whenever it is used, even from other
    // static initialisation.
    static std::unique_ptr<TMKTSaveClass> definition;
    return definition;
}
}  // namespace

TMKTSaveClass& MktSaveClass() {
    auto& d = theDefinition();
    if (!d) {
        d = std::make_unique<TMKTSaveClass>();
    }
    return *d;
}

void FreeMktSaveClass() {
    // References obtained from MktSaveClass end here and must not be used again. The next call
    // there makes a fresh, empty definition.
    theDefinition().reset();
}

}  // namespace reports::mkt
