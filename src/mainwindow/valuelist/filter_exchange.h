#pragma once
// The filtered value list runs in a second copy of the program ("/Y"): the first copy writes the
// exchange file "mwListen.Ini" in the program folder with the time range, the candidate data files
// and the handles of the lines shown, and the second copy reads it. The receiver of the second copy's
// messages is the first copy's instance channel, kept under [Settings] WNDHandle.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace mainwindow::valuelist {

inline const QString kValueListExchangeFile = QStringLiteral("mwListen.Ini");

// Filter kinds of the value filter dialog.
inline constexpr int kFilterRange = 0;
inline constexpr int kFilterOneDay = 1;

struct FilterRange {
    std::int32_t from = 0;
    std::int32_t to = 0;  // included
};

// The range of the dialog's choice, in ascending order: one day is the picked date's 00:00:00 and the
// 86399 s after it; a range runs from the first to the last picked date and time (floating days).
FilterRange filterRange(int kind, double first, double last);

// The data files that may hold samples of [from, to]: the current data file, then the day, week and
// month files of the data folder, in this order; duplicates are kept.
QStringList candidateFiles(std::int32_t from, std::int32_t to, const QString& currentFile,
                           const QString& dataFolder);

struct ValueListExchange {
    std::int32_t from = 0;
    std::int32_t to = 0;
    bool limits = false;                    // the filtered list is a limit list
    QString senderChannel;                  // the first copy's channel; empty when none is named
    QStringList files;                      // candidate data files; missing ones are allowed
    std::vector<std::int32_t> lineHandles;  // in column order; -1 an empty slot
};

// [Settings] first; [Files] and [Lines] are erased before they are written, so nothing of an earlier,
// longer list remains. Throws IniWriteError when the file cannot be written.
void writeValueListExchange(const QString& file, const ValueListExchange& exchange);
ValueListExchange readValueListExchange(const QString& file);

// The exchange file the second copy reads for its argument: the argument's base name with ".ini",
// found in the program folder without regard to case (the first copy writes "mwListen.Ini"). Empty
// when the argument is empty or no such file exists.
QString exchangeFileOfArgument(const QString& argument);

// The second copy's command: the program in double quotes, " /Y ", the exchange file in double quotes.
QString valueListCommandLine(const QString& program, const QString& exchangeFile);

}  // namespace mainwindow::valuelist
