#pragma once
// Form reports: a layout of bands holding memos, pictures and lines, filled from the caller's data
// sets and variables, laid out onto pages (form_prepare.h) and drawn through the print document
// (ui/form_output.h). Layouts are written in C++ through the builder below, in 0.1 mm; every object
// keeps its name ("Memo12"), since catalogue keys carry it (form_translation.h).
//
//     FormReport report(QStringLiteral("frReport1"));
//     FormBand& head = report.addBand(BandKind::PageHeader, QStringLiteral("Band1"), 150);
//     head.memo(QStringLiteral("Memo1"), 0, 0, 900, 60, QStringLiteral("Minimum")).bold();
//     FormBand& rows = report.addBand(BandKind::MasterData, QStringLiteral("Band2"), 50);
//     rows.dataSet = QStringLiteral("frDSLines");
//     rows.memo(QStringLiteral("Memo2"), 0, 0, 900, 50, QStringLiteral("[KANAL1]"));
//
// Bands print in this order: the title once, then every master band over its data set (each record
// followed by the detail band over its own data set, which the caller positions from the master's
// record), the master footer after the master's last record, and the summary at the end. The page
// header (with its child bands) opens and the page footer closes every page. A band may name a child
// band that prints right after it (children may have children). Bands and objects keep their addresses while the report
// lives. Main thread only.

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>

namespace reports::print::form {

enum class BandKind {
    ReportTitle,
    PageHeader,
    MasterData,
    DetailData,
    MasterFooter,
    Summary,
    PageFooter,
    Child
};

enum class FormAlign { Left, Right, Center };

// Frame sides of a memo.
inline constexpr std::uint8_t kFrameLeft = 1;
inline constexpr std::uint8_t kFrameTop = 2;
inline constexpr std::uint8_t kFrameRight = 4;
inline constexpr std::uint8_t kFrameBottom = 8;
inline constexpr std::uint8_t kFrameAll = 15;

struct FormFont {
    QString name = QStringLiteral("Arial");
    int size = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const FormFont&) const = default;
};

struct FormObject {
    enum class Kind { Memo, Picture, Line };
    Kind kind = Kind::Memo;
    QString name;
    QRect rect;  // in the band, 0.1 mm; a line runs from its top-left to its bottom-right corner
    // Memo
    QStringList lines;
    FormFont font;
    FormAlign align = FormAlign::Left;
    std::uint8_t frame = 0;
    // Picture: drawn into rect, its proportions kept; a file that cannot be read is left out.
    QString pictureFile;
    // Frame and line width, 0.1 mm.
    int penWidth = 1;

    // The memo's text: its lines joined with CR LF.
    QString text() const { return lines.join(QStringLiteral("\r\n")); }
    // Sets the lines from a text with line breaks (CR LF, LF or CR).
    void setText(const QString& text);

    // Builder steps.
    FormObject& fontName(const QString& n) {
        font.name = n;
        return *this;
    }
    FormObject& fontSize(int points) {
        font.size = points;
        return *this;
    }
    FormObject& bold(bool on = true) {
        font.bold = on;
        return *this;
    }
    FormObject& italic(bool on = true) {
        font.italic = on;
        return *this;
    }
    FormObject& underline(bool on = true) {
        font.underline = on;
        return *this;
    }
    FormObject& alignment(FormAlign a) {
        align = a;
        return *this;
    }
    FormObject& framed(std::uint8_t sides = kFrameAll, int width = 1) {
        frame = sides;
        penWidth = width;
        return *this;
    }
};

struct FormBand {
    BandKind kind = BandKind::MasterData;
    QString name;
    int height = 0;
    // The data set a master or detail band runs over; none: the band prints once.
    QString dataSet;
    // A new page starts before the band when the print position lies below this y (from the page top).
    std::optional<int> newPageBelow;
    // The child band printed right after this one.
    QString child;
    std::deque<FormObject> objects;

    FormObject& memo(const QString& objectName, int x, int y, int w, int h, const QString& text);
    FormObject& picture(const QString& objectName, int x, int y, int w, int h, const QString& file);
    FormObject& line(const QString& objectName, int x1, int y1, int x2, int y2, int width = 1);
};

// A data set of the caller's, walked by the report like a table.
struct FormDataSet {
    std::function<void()> First;
    std::function<void()> Next;
    std::function<void()> Prior;
    std::function<bool()> Eof;
};

// What the band-begin event may change before a band prints.
struct BandBeginEvent {
    const FormBand& band;
    int page;      // 1-based
    int y;         // print position from the page top
    bool visible;  // false: the band and its children are left out this time
    bool newPage;  // true: the band starts a new page
};

class FormReport {
public:
    // The class name that catalogue keys of report texts carry.
    static QString ClassName() { return QStringLiteral("TfrReport"); }

    explicit FormReport(QString componentName) : name_(std::move(componentName)) {}

    const QString& Name() const { return name_; }

    // The sheet in 0.1 mm (A4 portrait by default) and the margins the bands are laid out in.
    QSize pageSize{2100, 2970};
    QMargins margins{100, 100, 100, 100};

    FormBand& addBand(BandKind kind, const QString& bandName, int height);
    FormBand* band(const QString& bandName);
    const FormBand* band(const QString& bandName) const;
    const std::deque<FormBand>& bands() const { return bands_; }
    std::deque<FormBand>& bands() { return bands_; }

    // Every memo, band by band in layout order.
    void forEachMemo(const std::function<void(FormObject&)>& visit);

    // Data sets by name.
    std::map<QString, FormDataSet> dataSets;
    // Answers a variable "[NAME]": the name comes upper-cased (Windows-1252 rule, "ß" stays); no answer
    // prints empty. [PAGE#], [TOTALPAGES] and [DATE] are the report's own.
    std::function<std::optional<QString>(const QString& name)> OnGetValue;
    std::function<void(BandBeginEvent&)> OnBeginBand;

private:
    QString name_;
    std::deque<FormBand> bands_;
};

}  // namespace reports::print::form
