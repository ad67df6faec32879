/*
 * Keeps the report definitions in a sorted, owning list and moves that list between memory and
 * disk. The first call of AlleReports builds the list and loads it: the INI file gives the names,
 * and each name becomes a definition that then reads its own file. Additions pass through Add,
 * which checks the name, and lookups by name go through FindByName. Saving writes the INI file
 * first and then each definition, collecting failures instead of stopping at one.
 */
#include "reports/tables/alle_reports.h"

#include "foundation/settings/ini_file.h"
#include "foundation/text/lang.h"
#include "foundation/util/ansi.h"
#include "foundation/util/file_names.h"

#include <QLoggingCategory>

namespace reports::tables {
namespace {

Q_LOGGING_CATEGORY(lcReportList, "vrg.reports.list")

const QString kSection = QStringLiteral("REPORTDEFINITIONS");
const QString kCount = QStringLiteral("COUNT");

// Decides both order and equality, so two names with the same ANSI bytes count as one definition.
int compareNames(const TSelbrookReportClass* a, const TSelbrookReportClass* b) {
    return foundation::util::toAnsi(a->ReportName()).compare(foundation::util::toAnsi(b->ReportName()));
}

std::unique_ptr<TAlleReports>& theList() {
    static std::unique_ptr<TAlleReports> list;
    return list;
}

}  // namespace

TAlleReports::TAlleReports() : list_(compareNames, std::default_delete<TSelbrookReportClass>()) {
    list_.SetDuplicates(foundation::util::Duplicates::Ignore);
    list_.SetSorted(true);
}

TAlleReports::~TAlleReports() = default;

// The pointer comes in by reference so that a refused definition stays with the caller.
int TAlleReports::Add(std::unique_ptr<TSelbrookReportClass>& definition) {
    if (!definition || !foundation::util::isSafeFileName(definition->ReportName())) {
        return -1;
    }
    const int index = list_.Add(definition.get());
    if (index >= 0) {
        // Ownership is given up only after the list has accepted the pointer; without this release
        // the definition would be freed twice.
        definition.release();
    }
    return index;
}

TSelbrookReportClass* TAlleReports::FindByName(const QString& name, int& index) const {
    // The list compares whole definitions, so a temporary one that carries just the name serves as
    // the search key.
    TSelbrookReportClass key;
    key.SetReportName(name);
    if (list_.Find(&key, index)) {
        return list_.Get(index);
    }
    index = -1;
    return nullptr;
}

TSelbrookReportClass* TAlleReports::GetItem(int index) const {
    return index >= 0 && index < list_.Count() ? list_.Get(index) : nullptr;
}

TSelbrookReportClass* TAlleReports::GetItemByName(const QString& name) const {
    int index = -1;
    return FindByName(name, index);
}

TSelbrookReportClass* TAlleReports::AddSelbrookReportClass(const QString& name) {
    if (TSelbrookReportClass* listed = GetItemByName(name)) {
        return listed;
    }
    auto definition = returnNewRecord();
    definition->SetReportName(name);
    // The raw pointer is taken before Add because a successful Add leaves definition empty. After
    // a refusal, definition frees the object on return, hence the null result.
    TSelbrookReportClass* added = definition.get();
    return Add(definition) >= 0 ? added : nullptr;
}

bool TAlleReports::DeleteByName(const QString& name) {
    int index = -1;
    TSelbrookReportClass* definition = FindByName(name, index);
    if (definition == nullptr) {
        return false;
    }
    // The file goes first, since deleting the list entry frees the definition that is needed to
    // erase it.
    definition->DeleteFile();
    list_.Delete(index);
    return true;
}

std::unique_ptr<TSelbrookReportClass> TAlleReports::returnNewRecord() {
    return std::make_unique<TSelbrookReportClass>();
}

void TAlleReports::FillStrings(QStringList& strings) const {
    for (int i = 0; i < list_.Count(); ++i) {
        strings << list_.Get(i)->ReportName();
    }
}

QString TAlleReports::CreateIniFileName() {
    QString folder = reportFolder();
    if (!folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('/');
    }
    return folder + QStringLiteral("mReport.ini");
}

void TAlleReports::LoadFromFile() {
    const foundation::settings::IniFile file(CreateIniFileName());
    const foundation::settings::IniDocument doc = file.load();
    // A missing COUNT, or text that is no 16-bit number, gives 0 and so loads no names.
    const int count = doc.value(kSection, kCount).value_or(QStringLiteral("0")).toShort();
    bool rewrite = false;
    for (int i = 0; i < count; ++i) {
        const QString name = doc.value(kSection, QString::number(i)).value_or(QString());
        if (name.isEmpty()) {
            continue;
        }
        if (!foundation::util::isSafeFileName(name)) {
            qCWarning(lcReportList) << "report name refused as a file name, skipped:" << name;
            continue;
        }
        TSelbrookReportClass* definition = AddSelbrookReportClass(name);
        if (definition != nullptr && !definition->LoadFromFile()) {
            // The key i is no list index, because the list sorts itself: with the names B, A in
            // the file, A has key 1 but index 0. The position is therefore looked up again by
            // name.
            int index = -1;
            FindByName(name, index);
            list_.Delete(index);
            rewrite = true;
        }
    }
    // One rewrite after the loop covers all dropped definitions. Names that were merely skipped do
    // not cause one.
    if (rewrite) {
        SaveToFile();
    }
}

QStringList TAlleReports::SaveToFile() const {
    QStringList failed;
    const QString listFile = CreateIniFileName();
    try {
        foundation::settings::IniFile(listFile).update([this](foundation::settings::IniDocument& doc) {
            // Without erasing the section, a list shrunk from five names to three would leave the
            // old keys 3 and 4 behind.
            doc.eraseSection(kSection);
            doc.setValue(kSection, kCount, QString::number(list_.Count()));
            for (int i = 0; i < list_.Count(); ++i) {
                doc.setValue(kSection, QString::number(i), list_.Get(i)->ReportName());
            }
        });
    } catch (const foundation::settings::IniWriteError&) {
        // A failed list file is only noted, so the definitions below still get written.
        failed << listFile;
    }
    for (int i = 0; i < list_.Count(); ++i) {
        const TSelbrookReportClass* definition = list_.Get(i);
        if (!definition->SaveToFile()) {
            // A name renamed into one that is no file name has no path: the name tells which.
            const QString path = definition->CreateFileName();
            failed << (path.isEmpty() ? definition->ReportName() : path);
        }
    }
    return failed;
}

TAlleReports& AlleReports() {
    auto& list = theList();
    if (!list) {
        // The pointer is set before loading starts, so a nested call would get this same object
        // instead of starting a second load.
        list = std::make_unique<TAlleReports>();
        list->LoadFromFile();
    }
    return *list;
}

// References from AlleReports dangle after this. A later AlleReports call reads the files anew, so
// changes that were not saved are gone.
void freeAlleReports() {
    theList().reset();
}

QString reportsNotSavedText(const QStringList& files) {
    return foundation::text::GetText(0, QStringLiteral("StResReportNotSaved")) + QLatin1Char('\n') +
           files.join(QLatin1Char('\n'));
}

}  // namespace reports::tables
