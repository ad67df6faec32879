/*
 * Finds the name of a sensor number in two sources: a fixed list for derived lines and the records
 * loaded from a file in the program folder. A name lookup goes through the fixed list first; an
 * entry there either settles the answer or only supplies a default that a record of the same
 * number overrides. The records stay raw bytes, and number and names are decoded from them at each
 * call.
 */
#include "logger/setup/sensor_table.h"

#include "foundation/settings/program_folder_object.h"
#include "foundation/text/lang.h"
#include "foundation/util/ansi.h"
#include "foundation/util/file_lookup.h"
#include "foundation/util/le_bytes.h"
#include "logger/record_file.h"

#include <span>

namespace logger::setup {

namespace {

constexpr int kNameWidth = 15;

// The field begins with its length byte, so the span is one byte longer than the 15 characters:
// offset 5 covers bytes 5 to 20, and the next name starts at 21.
QString shortString(const FuehlerRecord& r, std::size_t offset) {
    return foundation::util::readShortString(std::span(r.bytes).subspan(offset, kNameWidth + 1));
}

// Names of the sensor numbers that derived lines use. The first four only preset the name: a record
// of the same number in the table replaces it.
struct BuiltIn {
    std::int32_t number;
    int catalogueId;
    const char* name;  // catalogue name, or the name itself when catalogueId is 0
    bool preset;
};
constexpr BuiltIn kBuiltIn[] = {
    {-203, 1554, "StResTesmorComStKabTemp", true},
    {-200, 1555, "StResTesmorComStOfenTemp", true},
    {-201, 1556, "StResTesmorComStKabFeuchte", true},
    {-202, 0, "Ext. Sensor", true},
    {-3, 0, "MW1", false},
    {-4, 0, "MW2", false},
    {-5, 0, "MW3", false},
    {-7, 0, "Summe", false},
    {-8, 0, "Standard (MW)", false},
    {-9, 0, "Turbulenz (MW)", false},
    {-10, 0, "PDWert", false},
    {-20, 0, "Portaflow 300", false},
    {-30, 0, "Turbulenz", false},
    {-110, 0, "Dig.ZeitSignal", false},
    {-100, 0, "PelvaroA", false},
    {-101, 0, "PelvaroB", false},
    {-102, 0, "PelvaroC", false},
    {-103, 0, "PelvaroD", false},
    {-104, 0, "Pt 100 4Ltr.", false},
    {-105, 0, "Luftdruck", false},
    {-2, 1100, "ViZidEVORUV293", false},
};

// Current language of the catalogue: 0 German, 1 English, 2 French, 3..5 the others. Without a
// language database the texts are the built-in German ones.
int catalogueLanguage() {
    const auto switcher = foundation::text::LangClass().Switcher();
    return switcher ? static_cast<int>(switcher->CurrentLanguage()) : 0;
}

}  // namespace

std::int32_t FuehlerRecord::number() const {
    return foundation::util::getLE<std::int32_t>(bytes, 1);
}
QString FuehlerRecord::germanName() const {
    return shortString(*this, 5);
}
QString FuehlerRecord::frenchName() const {
    return shortString(*this, 21);
}
QString FuehlerRecord::englishName() const {
    return shortString(*this, 37);
}

TFuehlerDat::TFuehlerDat(const QString& path) {
    if (!readRecordFile(path, records_))
        error_ = foundation::text::GetText(0, QStringLiteral("StResFuehlerNichtLesbar")) + " " + path;
}

void TFuehlerDat::RTFuehlerDatRec(int position, FuehlerRecord& out) const {
    if (position < 1 || position > MaxRecs()) {
        out = FuehlerRecord{};
        return;
    }
    out = records_[static_cast<std::size_t>(position - 1)];
}

int TFuehlerDat::rtRecNoByIndex(std::int32_t number, FuehlerRecord& out) const {
    for (std::size_t i = 0; i < records_.size(); ++i) {
        // Copied before the comparison, so out changes on a miss too; callers must go by the
        // returned position, as RTFuehlerDat does.
        out = records_[i];
        if (records_[i].number() == number)
            return static_cast<int>(i + 1);
    }
    return -1;
}

QString TFuehlerDat::nameInLanguage(const FuehlerRecord& record) const {
    // The records hold three languages only, so languages 3 to 5 share the English name with
    // language 1, and any other value gives the German one.
    switch (catalogueLanguage()) {
        case 1:
        case 3:
        case 4:
        case 5:
            return record.englishName();
        case 2:
            return record.frenchName();
        default:
            return record.germanName();
    }
}

QString TFuehlerDat::RTFuehlerDat(std::int32_t number) const {
    QString name;
    for (const BuiltIn& b : kBuiltIn) {
        if (b.number != number)
            continue;
        name = b.catalogueId != 0 ? foundation::text::GetText(b.catalogueId, QString::fromLatin1(b.name))
                                  : QString::fromLatin1(b.name);
        // A fixed entry ends the search here: -3 gives "MW1" even if the table has a record
        // numbered -3.
        if (!b.preset)
            return name.left(kNameWidth);
        break;
    }
    FuehlerRecord record;
    // A found record replaces the preset even when its name in the current language is empty.
    // Without one, -202 keeps "Ext. Sensor", and a number unknown to both sources gives an empty
    // text.
    if (rtRecNoByIndex(number, record) > 0)
        name = nameInLanguage(record);
    return name.left(kNameWidth);
}

TFuehlerDat& fuehler() {
    static foundation::settings::ProgramFolderObject<TFuehlerDat> table;
    // The file name is matched without regard to case.
    return table.get([](const QString& folder) {
        return foundation::util::findFileNoCase(folder, QStringLiteral("VRGFUEHL.DAT"));
    });
}

}  // namespace logger::setup
