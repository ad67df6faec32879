#pragma once
// The formula variable table: up to 1200 named doubles that formulas compile and run against.
// Compiled code refers to an entry by its index, so a deletion, which moves every later entry down by
// one, makes code compiled before it invalid until it is compiled again.
//
// A table has no lock: compiling, evaluating and changing one table never overlap (the line list's
// live table is touched only inside the cycle's locked calculations, every other user owns a table
// of its own). Searching never writes into the table, so readers of one table do not race.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace measuring::formula {

struct FormulaContext;

struct TVarEntry {
    QString Name;  // upper case, at most 10 characters
    double Value = 0.0;
    std::uint8_t Listed = 0;  // 1: shown in the variable lists of the dialogs
};

class TVarTab {
public:
    static constexpr int kCapacity = 1200;
    static constexpr int kNameLength = 10;

    TVarTab() { entries_.resize(1); }
    // Entries 1..count are in use.
    int count() const { return static_cast<int>(entries_.size()) - 1; }
    const TVarEntry& entry(int index) const { return entries_[static_cast<std::size_t>(index)]; }
    double value(int index) const { return entries_[static_cast<std::size_t>(index)].Value; }
    void setValue(int index, double value) { entries_[static_cast<std::size_t>(index)].Value = value; }
    // Index of the name (upper-cased, first 10 characters), 0 when absent; from the last entry down.
    std::int16_t search(const QString& name) const;
    // The entry "BARO" (air pressure of the mixing ratio), 0 when the table has none.
    std::int16_t baroIndex() const { return baro_; }

    // -1 when the name is present or the table is full; else the new entry's index.
    std::int16_t add(const QString& name, bool listed);
    // Removes the first entry whose name equals the whole upper-cased name; later entries move down.
    void remove(const QString& name);

private:
    void findBaro();
    std::vector<TVarEntry> entries_;  // entry 0 is the header
    std::int16_t baro_ = 0;
};

using VarTabPtr = std::unique_ptr<TVarTab>;

// The name as the table keeps it: upper case (Windows-1252 rules), cut to 10 characters.
QString varTabName(const QString& name);

VarTabPtr NewVarTab();
void KillVarTab(VarTabPtr& table);
std::int16_t SearchVarTab(const TVarTab* table, const QString& name);
std::int16_t AddToVarTab(VarTabPtr& table, const QString& name, bool listed);
bool DelFromVarTab(TVarTab* table, const QString& name);
// Sets the value of a name; a missing table or name is run-time error 336 in the context.
void AssignVar(FormulaContext& context, TVarTab* table, const QString& name, double value);

// The listed entries in table order, each through longName (the line list's display form).
void VarTabFillListe(const TVarTab* table, QStringList& list,
                     const std::function<QString(const QString&)>& longName);
// The listed entries; with onlyTargets, only those that target() accepts (lines and variables).
void RulesTabFillListe(const TVarTab* table, QStringList& list, bool onlyTargets,
                       const std::function<bool(const QString&)>& target);

}  // namespace measuring::formula
