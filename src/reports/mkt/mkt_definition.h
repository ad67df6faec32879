#pragma once
// A stored MKT definition: the lines and evaluation periods of a mean kinetic temperature report, its
// two constants, its kind of mean and whether it reports in kelvin. It is kept as "<name>.mktconfig"
// in the MKT folder (bytes in mkt_definition_file.h). The program has one definition object
// (`MktSaveClass`); the wizard edits it and the MKT job reads it.
//
// Main thread (the wizard) or the MKT job's thread, never both in one program copy.

#include "measuring/line/line_view.h"

#include <QString>

#include <compare>
#include <cstdint>
#include <vector>

namespace reports::mkt {

class MktLineSource;

inline constexpr int kMktFolderKind = 18;
inline const QString kMktExtension = QStringLiteral(".mktconfig");

// Mean types: day or week intervals, the mean of all values or the middle of lowest and highest.
inline constexpr std::uint8_t kDayMean = 0;
inline constexpr std::uint8_t kDayMinMax = 1;
inline constexpr std::uint8_t kWeekMean = 2;
inline constexpr std::uint8_t kWeekMinMax = 3;

// One evaluation period (or one interval of it): system times, start and end included.
struct TTimeRecord {
    std::int32_t start = 0;
    std::int32_t end = 0;
    auto operator<=>(const TTimeRecord&) const = default;
};
using TTimeList = std::vector<TTimeRecord>;

// What the computation takes from a definition.
struct MktParameters {
    bool extendIncompleteIntervals = true;
    double r = 0.0083144;    // kJ/(mol K)
    double deltaH = 83.144;  // kJ/mol
    std::uint8_t meanType = kDayMean;
    bool inKelvin = false;
};

// `BlankName`: the name without folder (either separator) and without its last extension.
QString BlankName(const QString& name);
// `DecoratedName`: the MKT folder, the blank name and ".mktconfig"; empty for a blank name that cannot
// be a file name there (empty, "..", control or other unsafe characters).
QString DecoratedName(const QString& name);

class TMKTSaveClass {
public:
    // Clears lines, periods and name and sets the defaults; internInitialize keeps the name.
    void Initialize();
    void internInitialize();

    // The lines are found through this source when a definition is loaded; none finds no line.
    void SetLineSource(const MktLineSource* lines) { lineSource_ = lines; }

    // The full file name (DecoratedName); empty when the name was refused.
    void SetMKTName(const QString& name);
    const QString& GetMKTName() const { return name_; }

    const MktParameters& parameters() const { return parameters_; }
    double GetR() const { return parameters_.r; }
    double GetDeltaH() const { return parameters_.deltaH; }
    bool GetExtendInCompleteIntervals() const { return parameters_.extendIncompleteIntervals; }
    std::uint8_t GetMeanType() const { return parameters_.meanType; }
    bool GetMKTInKelvin() const { return parameters_.inKelvin; }
    void SetR(double r);
    void SetDeltaH(double deltaH);
    void SetExtendInCompleteIntervals(bool on);
    void SetMeanType(std::uint8_t type);
    // Does not mark the definition modified.
    void SetMKTInKelvin(bool on) { parameters_.inKelvin = on; }

    const std::vector<measuring::line::TDLineView>& GetLineList() const { return chosenLines_; }
    const TTimeList& GetTimeList() const { return periods_; }
    void SetLineList(const std::vector<measuring::line::TDLineView>& lines);
    void SetTimeList(const TTimeList& periods);

    bool modified() const { return modified_; }

    // Reads the named file: false (and the defaults, the name kept) without a name, for a file that
    // cannot be read or whose bytes are not a definition.
    bool LoadMKTConfig();
    // Writes the named file (a temporary file renamed into place); false without a name or when it
    // cannot be written.
    bool SaveMKTConfig();
    // Deletes the named file.
    void DeleteMKTConfig() const;

    // The file's bytes (`LoadFromStream`, `SaveToStream`). Loading takes the stored name (through
    // DecoratedName), the settings, the lines the source finds and the sorted periods; false, with
    // nothing taken, for a foreign banner, a cut file or counts beyond the bytes.
    bool LoadFromStream(QByteArrayView bytes);
    QByteArray SaveToStream() const;

private:
    QString name_;
    MktParameters parameters_;
    std::vector<measuring::line::TDLineView> chosenLines_;
    TTimeList periods_;
    bool modified_ = false;
    const MktLineSource* lineSource_ = nullptr;
};

// The program's one definition, made on first use; FreeMktSaveClass ends it (program end).
TMKTSaveClass& MktSaveClass();
void FreeMktSaveClass();

}  // namespace reports::mkt
