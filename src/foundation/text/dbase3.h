#pragma once
// A small dBase III table of character fields: the container of the language database. Texts are
// stored in code page 850 and handed out as QString, one slot per field of the current record.

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace foundation::text {

class TDBase3Plus {
public:
    static constexpr int kMaxFields = 16;
    static constexpr int kHeaderSize = 32;
    static constexpr int kDescriptorSize = 32;

    TDBase3Plus() = default;
    virtual ~TDBase3Plus();
    TDBase3Plus(const TDBase3Plus&) = delete;
    TDBase3Plus& operator=(const TDBase3Plus&) = delete;

    // The folder of name and its file name with the extension replaced by ".DBF". The file name
    // part is matched without regard to case in its folder, so "LSWITCH" finds "lswitch.dbf".
    virtual void SetFileName(const QString& name);
    QString FileName() const { return fileName_; }
    // The path that SetFileName(name) stores.
    static QString DbfFileName(const QString& name);

    // Opens the table for reading and writing (writes fail when the file is write-protected). A
    // missing or malformed file leaves the table closed; nothing is reported to the user. A header
    // that counts more records than the file holds is not trusted: the table has the whole records,
    // and the log device is told (once per table and file).
    //
    // The table keeps the file's bytes as it last read or wrote them: an Open that finds the file
    // of the same size and time of change as then reads nothing (the catalogue is opened again for
    // every text). A file changed so soon after it was read that its time of change could hide a
    // second change is read again at every Open.
    virtual bool Open();
    virtual void Close();
    bool isOpen() const { return open_; }

    // Positions on record n and fills the field slots; a record beyond the end of the file (or a
    // short one) gives empty slots. Deleted records are read like any other.
    virtual void Seek(std::int32_t n);
    // Writes the field slots as record n, each text blank-padded or cut to its field's width.
    virtual void Write(std::int32_t n);
    // Appends an empty record, counts it in the header and positions on it.
    virtual void NewRecord();
    void GotoStart() { Seek(0); }
    void GotoEnd() { Seek(RecordCount() - 1); }

    std::int32_t RecordCount() const;
    std::int32_t CurrentRecord() const { return current_; }
    int FieldCount() const { return static_cast<int>(fields_.size()); }

    // Slot i (1-based, as the fields are numbered) of the current record.
    QString Field(int i) const;
    // Field i of record n as Seek(n) would fill its slot, without positioning there (no OnSeek, the
    // slots stay): a pass over one column need not decode every field of every record.
    QString FieldOf(std::int32_t n, int i) const;
    void SetField(int i, const QString& text);

    // Fired after every positioning.
    std::function<void()> OnSeek;

protected:
    // Makes a missing file; the plain table makes none.
    virtual bool CreateFile() { return false; }

private:
    struct FieldInfo {
        int offset = 0;  // from the start of the record (byte 0 is the deletion flag)
        int width = 0;
    };

    // What the file was when its bytes were taken.
    struct Stamp {
        QString path;
        qint64 size = -1;
        QDateTime changed;
        QDateTime statusChanged;
        bool operator==(const Stamp&) const = default;
    };

    // The bytes of record n, or nullptr for a record beyond the end of the file or a short one.
    const char* recordBytes(std::int32_t n) const;
    QString fieldText(const char* record, std::size_t field) const;
    bool readStructure();
    void boundRecordCount();
    void clearSlots();
    static Stamp stampOf(const QString& path);
    bool takeImage(const Stamp& stamp);
    void keepStamp();
    // Opens the file for the writes of this Open (the reads come from the image).
    bool openForWriting();
    // Writes bytes at offset into the file and the image alike.
    bool writeAt(qint64 offset, const QByteArray& bytes);

    QString fileName_;
    QFile file_;
    bool open_ = false;
    QByteArray image_;
    Stamp imageStamp_;
    // The image's stamp cannot tell a later change within the file system's time resolution.
    bool imageTrusted_ = false;
    std::array<std::uint8_t, kHeaderSize> header_{};
    std::uint16_t headerLength_ = 0;
    std::uint16_t recordLength_ = 0;
    std::vector<FieldInfo> fields_;
    std::array<QString, kMaxFields + 1> slots_;  // slot 0 unused
    std::int32_t current_ = 0;
    QString countReportedFor_;
};

}  // namespace foundation::text
