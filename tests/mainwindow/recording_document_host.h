#pragma once
// The documents' dialogs for tests: the file dialogs give the names a test sets, the time-range dialog the
// range it sets, and each question and warning is recorded; questions get the answer the test sets.

#include "mainwindow/documents/documents.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <tuple>
#include <utility>

namespace mainwindow {

class RecordingDocumentHost final : public DocumentHost {
public:
    QString openFileName(const QString&, int) override { return openAs; }
    QString saveFileName(const QString&, const QString&, int) override { return saveAs; }
    bool timeRange(std::int32_t& from, std::int32_t& to, std::int32_t, std::int32_t) override {
        if (!partRange)
            return false;
        std::tie(from, to) = *partRange;
        return true;
    }
    Answer question(const QString& text, bool, bool) override {
        questions << text;
        return answer;
    }
    void warning(const QString& text) override { warnings << text; }

    QString openAs;  // empty: the open dialog is cancelled
    QString saveAs;  // empty: the save dialog is cancelled
    // The range the partial-measurement dialog is left with; none: it is cancelled.
    std::optional<std::pair<std::int32_t, std::int32_t>> partRange;
    Answer answer = Answer::No;
    QStringList questions;
    QStringList warnings;
};

}  // namespace mainwindow
