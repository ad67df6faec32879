#pragma once
// The cell writers of the table exports: a caller makes a writer on a file, hands it cells one at a
// time (kind, row, column, value) and finishes it. `TASCII` writes a text file with one line per
// table row and the separator after every cell; `TBIFF2` to `TBIFF5` write a spreadsheet file as a
// stream of records (BOF, DIMENSIONS, one record per cell in the order given, EOF) that spreadsheet
// programs open directly. Nothing is kept in memory and nothing is sorted.
//
// Texts go to the file in Windows-1252. A cell record carries its row and column in 16 bits: a cell
// outside 0..65535 is not written (WriteData answers false) instead of wrapping onto another cell.
// Failures to create or write the file are remembered and reported by finish(), which names the file.

#include "foundation/time/stamp_text.h"
#include "foundation/util/whole_file.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace reports::print {

// Kinds of a cell given to WriteData, and what its value points to.
namespace cell_kind {
inline constexpr std::uint16_t kBlank = 1;     // nothing is read
inline constexpr std::uint16_t kInteger = 2;   // const std::int16_t*
inline constexpr std::uint16_t kNumber = 4;    // const double*
inline constexpr std::uint16_t kText = 8;      // const QString*
inline constexpr std::uint16_t kBoolean = 16;  // const std::uint8_t*, non-zero is true
}  // namespace cell_kind

// The highest row and column a cell record can address.
inline constexpr int kMaxCellRecordIndex = 65535;
// A LABEL holds at most this many bytes of text.
inline constexpr int kMaxLabelBytes = 255;

class TBaseSave {
public:
    virtual ~TBaseSave();
    TBaseSave(const TBaseSave&) = delete;
    TBaseSave& operator=(const TBaseSave&) = delete;

    // Writes one cell; rows and columns count from 0. Unknown kinds write nothing. False when the
    // cell was not written (unknown kind, a position a record cannot hold, a kind this writer skips).
    bool WriteData(std::uint16_t kind, int row, int column, const void* value);
    // Writes a number as the text `foundation::util::fixedText(value, decimals)` gives it (the
    // decimals of "%.*f", the locale's decimal separator), for callers that would otherwise form that
    // text a cell at a time. The text writer forms it in place, without the text; decimals outside
    // 0..kMaxFixedDecimals and numbers that the text shows in exponent form go through the text.
    bool WriteFixed(int row, int column, double value, int decimals);
    static constexpr int kMaxFixedDecimals = 30;
    // Writes a value-list row's time as the text foundation::time::writeStampText gives it, which
    // the text writer forms in place, without the text.
    bool WriteTimeStamp(int row, int column, const foundation::time::TimeStamp& stamp);

    // Written after every cell of the text writer.
    char Separator = ' ';

    // Ends the file (the spreadsheet's EOF record) and puts it in place. False when the file could
    // not be created or written; errorText() then names the file. The destructor finishes a writer
    // that was not finished.
    bool finish();
    bool failed() const { return failed_; }
    QString fileName() const { return fileName_; }
    QString errorText() const { return error_; }

protected:
    explicit TBaseSave(const QString& fileName);

    virtual bool WriteBlank(int row, int column) = 0;
    virtual bool WriteInteger(int row, int column, std::int16_t value) = 0;
    virtual bool WriteDouble(int row, int column, double value) = 0;
    virtual bool WriteLabel(int row, int column, const QString& text) = 0;
    virtual bool WriteBoolean(int row, int column, bool value) = 0;
    // A number of 0..kMaxFixedDecimals decimals below 1e15 in size; the default writes its text.
    virtual bool writeFixedNumber(int row, int column, double value, int decimals);
    // The default writes the stamp's text.
    virtual bool writeTimeStamp(int row, int column, const foundation::time::TimeStamp& stamp);
    // What the end of the file needs before it is closed.
    virtual void writeTail() {}

    void put(const QByteArray& bytes);
    void put(const char* data, qsizetype length);
    // Room for up to length (at most kOutputGather) bytes at the end of the output, which keep()
    // then takes; nullptr once the writer failed or finished, when the cell is lost.
    char* room(std::size_t length);
    void keep(std::size_t length) { used_ += length; }
    // Hands the gathered bytes to the file.
    void flushOutput();

    static constexpr std::size_t kOutputGather = 64 * 1024;

    // The dimensions written into the DIMENSIONS record: set at creation, never changed.
    std::int16_t firstRow_ = 0;
    std::int16_t lastRow_ = 100;
    std::int16_t firstColumn_ = 0;
    std::int16_t lastColumn_ = 100;

private:
    void fail(const QString& reason);

    QString fileName_;
    foundation::util::WholeFile file_;
    // Cells are gathered here and go to the file in large writes.
    std::vector<char> output_;
    std::size_t used_ = 0;
    bool failed_ = false;
    bool finished_ = false;
    QString error_;
};

// Plain text: a change of the row number starts a new line (CR LF before the cell), every cell is
// followed by the separator, the file ends with the last separator. Texts are written as they are;
// numbers in plain decimal notation (up to 15 significant digits and 9 decimals), else in the
// shortest form that reads back as the same number, with the locale's decimal separator.
class TASCII : public TBaseSave {
public:
    explicit TASCII(const QString& fileName);
    ~TASCII() override;

protected:
    bool WriteBlank(int row, int column) override;
    bool WriteInteger(int row, int column, std::int16_t value) override;
    bool WriteDouble(int row, int column, double value) override;
    bool WriteLabel(int row, int column, const QString& text) override;
    // Booleans are not written to a text file.
    bool WriteBoolean(int row, int column, bool value) override;
    bool writeFixedNumber(int row, int column, double value, int decimals) override;
    bool writeTimeStamp(int row, int column, const foundation::time::TimeStamp& stamp) override;

private:
    // Writes a cell whose text form() puts into the room it is given (up to kMaxLabelBytes bytes),
    // answering how many it put.
    template <typename Form>
    bool writeCell(int row, Form form);
    int row_ = -1;
    char decimalPoint_ =
        '.';  // of the locale at creation  // row of the last cell written; -1 before the first
    bool onePointCharacter_ = true;  // the locale's separator is one character (else texts are used)
    foundation::time::StampTextWriter stamps_;
};

// Spreadsheet records. The four formats differ only in their BOF and DIMENSIONS records; the cell
// records are the same in all of them. Create<T> makes any of them and writes the two head records.
class TBIFF2 : public TBaseSave {
public:
    ~TBIFF2() override;

    template <typename T>
    static std::unique_ptr<TBaseSave> Create(const QString& fileName) {
        std::unique_ptr<T> writer(new T(fileName));
        writer->WriteBOF();
        writer->WriteDimensions();
        return writer;
    }

protected:
    explicit TBIFF2(const QString& fileName);

    // Record type and body of the format's BOF and DIMENSIONS records.
    virtual std::uint16_t BIFFBOF() const { return 0x0009; }
    virtual std::uint16_t BIFFDIM() const { return 0x0000; }
    virtual QByteArray bofBody() const;
    virtual QByteArray dimensionsBody() const;

    bool WriteBlank(int row, int column) override;
    bool WriteInteger(int row, int column, std::int16_t value) override;
    bool WriteDouble(int row, int column, double value) override;
    bool WriteLabel(int row, int column, const QString& text) override;
    bool WriteBoolean(int row, int column, bool value) override;
    void writeTail() override;

    void WriteBOF();
    void WriteDimensions();
    void WriteRecordHeader(std::uint16_t type, std::uint16_t length);

private:
    // A cell record with the kind's bytes after the attribute bytes; false when the position does
    // not fit the record.
    bool writeCell(std::uint16_t type, int row, int column, const void* tail, std::size_t tailLength);
};

class TBIFF3 : public TBIFF2 {
protected:
    using TBIFF2::TBIFF2;
    friend class TBIFF2;
    std::uint16_t BIFFBOF() const override { return 0x0209; }
    std::uint16_t BIFFDIM() const override { return 0x0200; }
    QByteArray bofBody() const override;
    QByteArray dimensionsBody() const override;
};

class TBIFF4 : public TBIFF3 {
protected:
    using TBIFF3::TBIFF3;
    friend class TBIFF2;
    std::uint16_t BIFFBOF() const override { return 0x0409; }
};

class TBIFF5 : public TBIFF4 {
protected:
    using TBIFF4::TBIFF4;
    friend class TBIFF2;
    std::uint16_t BIFFBOF() const override { return 0x0809; }
};

}  // namespace reports::print
