#pragma once
// What a load or save of the event store answers: fine, or a text that says what went wrong. A store
// reports through it instead of failing silently; the caller (the main window's open and save) shows it.

#include <QString>

#include <utility>

namespace events {

struct StoreResult {
    bool ok = true;
    QString message;

    static StoreResult success() { return {}; }
    static StoreResult failure(QString text) { return {false, std::move(text)}; }
};

}  // namespace events
