#pragma once
// The named export definitions of the extended text export's free configuration: each a name and the
// ordered run-time handles of its data lines. The names are kept in "ExtExport.INI" of the
// export-definition folder (folder kind 13), the handles of each in "<name>.EXP" beside it (int32 n,
// then n int32 handles, little-endian).
//
// A definition's name becomes a file name, so a name that would reach outside the folder ("/", "\",
// "..") or holds a control character is never used: the collection skips it with a log line.
//
// Main thread only.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace reports::exports {

// What the definitions ask of the line list: whether it holds any line, and whether a handle is one
// of its lines. An empty function answers false.
struct DefinitionLines {
    std::function<bool()> hasLines;
    std::function<bool(std::int32_t handle)> exists;
};

class TOneExpConf {
public:
    TOneExpConf(QString folder, const DefinitionLines& lines) : folder_(std::move(folder)), lines_(lines) {}
    // Saves the handles when the definition has a name (unless told to leave its file alone).
    ~TOneExpConf();
    TOneExpConf(const TOneExpConf&) = delete;
    TOneExpConf& operator=(const TOneExpConf&) = delete;

    const QString& GetName() const { return name_; }
    // Deletes the old name's file, takes the new name and adds the handles of its file. An empty name
    // leaves the definition without a file.
    void SetName(const QString& name);

    // The index of the new entry, or -1 when the handle is in the list already.
    int Add(std::int32_t handle);
    void Delete(int index);
    bool IsIn(std::int32_t handle) const;
    int GetCount() const { return static_cast<int>(handles_.size()); }
    std::int32_t GetLine(int index) const;
    const std::vector<std::int32_t>& handles() const { return handles_; }

    // While the line list holds lines, drops the handles of lines that are gone; true when none is
    // left. With no lines at all, false and nothing changes.
    bool AllLinesDeleted();

    // "<folder>/<name without extension>.EXP"; empty for an empty name.
    QString CreateFileName() const;
    // Adds the handles of the file; a missing file adds nothing. Reading stops at the file's end,
    // whatever its count says.
    void LoadFromFile();
    // Writes the file through a temporary file and a rename; a file that cannot be written is skipped.
    void SaveToFile() const;
    // The definition's end leaves its file as it is.
    void LeaveFileAsItIs() { saveAtEnd_ = false; }

private:
    QString folder_;
    const DefinitionLines& lines_;
    bool saveAtEnd_ = true;
    QString name_;
    std::vector<std::int32_t> handles_;
};

class eExportCollectionError : public std::runtime_error {
public:
    eExportCollectionError()
        : std::runtime_error("Creation of Object TExportCollection not allowed in this context") {}
};

class tExportCollection {
public:
    // Only one collection may live at a time; a second raises eExportCollectionError. Loads the
    // definitions of folder.
    tExportCollection(QString folder, DefinitionLines lines);
    // Saves the definitions, unless told to leave the files alone.
    ~tExportCollection();
    tExportCollection(const tExportCollection&) = delete;
    tExportCollection& operator=(const tExportCollection&) = delete;

    void LoadFromFile();
    // Forgets the definitions held, without writing their files, and loads them from the files again.
    void reload();
    // Removes the definitions left empty, then writes "ExtExport.INI" and every ".EXP" file.
    void SaveToFile();
    // The definitions as they stand in memory, each name with its lines, and putting them back
    // without writing a file: a dialog left without its OK goes back to what it found, also where
    // that was not stored yet.
    using Snapshot = std::vector<std::pair<QString, std::vector<std::int32_t>>>;
    Snapshot snapshot() const;
    void putBack(const Snapshot& definitions);
    // The collection's end writes nothing and deletes no file: for a process whose line list is not
    // the one the handles were stored for.
    void LeaveFilesAsTheyAre();

    // The definition of that name (letter case ignored) and its index; a new one when there is none.
    // An empty or unusable name gives none and index -1.
    TOneExpConf* AddExpConf(const QString& name, int& index);
    int IndexByName(const QString& name) const;
    bool NameExists(const QString& name, int& index) const;
    QString NameByIndex(int index) const;
    QString GetName(int index) const { return NameByIndex(index); }
    TOneExpConf* GetOneExpConf(int index) const;
    int GetCount() const { return static_cast<int>(list_.size()); }
    void DeleteExpConfByIndex(int index);
    void Clear();
    QStringList FillStrings() const;
    // From the last definition to the first: one that has no handles, or whose lines are all gone,
    // loses its file and leaves. While the line list is empty nothing changes.
    void DelAllEmpty();

    const QString& folder() const { return folder_; }
    QString iniFileName() const;
    DefinitionLines& lines() { return lines_; }

    // A name that can become a file name in the folder.
    static bool usableName(const QString& name);

private:
    QString folder_;
    DefinitionLines lines_;
    bool saveAtEnd_ = true;
    std::vector<std::unique_ptr<TOneExpConf>> list_;
};

// The program's collection in the export-definition folder, created on the first call. Its line
// hooks are plugged in by the program entry.
tExportCollection& ExportCollection();
// Program end: saves and frees the collection, if it was created. A copy of the program that runs a
// job for another (foundation::g_jobCopy) frees it without saving: its line list holds only the
// job's lines, under handles of its own, so saving would strip the definitions of their lines.
void FreeExportCollection();

}  // namespace reports::exports
