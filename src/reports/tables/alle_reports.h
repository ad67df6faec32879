#pragma once
// The program's named report definitions (`AlleReports`): a list sorted by name, compared byte by
// byte (case-sensitive, "ABC" before "abc", a prefix before the longer name), that owns its
// definitions. The list is the INI file "mReport.ini" in the report folder: section
// "REPORTDEFINITIONS" with "COUNT" and the dense keys "0", "1", ... holding the names; each definition
// is the ".rp2" file of its name beside it.
//
// Names become file names: a name that is no safe file name of the folder ("/", "\", "..", a control
// character) is never listed, so nothing is read, written or erased outside the folder.
//
// Main thread only.

#include "foundation/util/sort_list.h"
#include "reports/tables/report_definition.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace reports::tables {

class TAlleReports {
public:
    TAlleReports();
    ~TAlleReports();
    TAlleReports(const TAlleReports&) = delete;
    TAlleReports& operator=(const TAlleReports&) = delete;

    int Count() const { return list_.Count(); }
    // Its index; -1 when a definition of that name is listed or the name is refused (the definition
    // then stays with the caller), else the list owns it.
    int Add(std::unique_ptr<TSelbrookReportClass>& definition);
    TSelbrookReportClass* FindByName(const QString& name, int& index) const;
    TSelbrookReportClass* GetItem(int index) const;
    TSelbrookReportClass* GetItemByName(const QString& name) const;
    // The listed definition of that name, or a new one of that name added to the list; none for an
    // empty or refused name.
    TSelbrookReportClass* AddSelbrookReportClass(const QString& name);
    // True when it was listed: its file is erased and it is removed and freed.
    bool DeleteByName(const QString& name);
    // A new, empty definition that is not listed.
    static std::unique_ptr<TSelbrookReportClass> returnNewRecord();
    void FillStrings(QStringList& strings) const;

    // Reads the list and every listed definition; a definition whose file cannot be read is dropped
    // and the list is written again. A name from the file that is refused is skipped with a log line.
    void LoadFromFile();
    // Writes the list file and every definition's file. Answers the files that could not be written
    // (empty when all were); the list in memory stays as it is.
    QStringList SaveToFile() const;
    static QString CreateIniFileName();

private:
    foundation::util::TSortList<TSelbrookReportClass> list_;
};

// The one list of the program, made and loaded on first use; freed by freeAlleReports (program end).
TAlleReports& AlleReports();
void freeAlleReports();

// The warning that names the files SaveToFile could not write.
QString reportsNotSavedText(const QStringList& files);

}  // namespace reports::tables
