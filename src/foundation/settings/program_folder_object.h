#pragma once
// A process-wide object read from a file of the program folder (a table the program keeps for its
// whole run): made on first use, and made again when the program folder has changed since, so that it
// always answers for the folder the program works in now. It is made again in place: a reference
// handed out before stays good and sees the new contents.

#include "foundation/settings/program_folder.h"

#include <QString>

#include <mutex>
#include <optional>

namespace foundation::settings {

template <class T>
class ProgramFolderObject {
public:
    // argumentFor(folder) gives what T is made from for that program folder (its file's path).
    template <class ArgumentFor>
    T& get(const ArgumentFor& argumentFor) {
        QString folder = programmPfad();
        const std::lock_guard guard(lock_);
        if (!object_ || folder != folder_) {
            object_.emplace(argumentFor(folder));
            folder_ = std::move(folder);
        }
        return *object_;
    }

private:
    std::mutex lock_;
    QString folder_;
    std::optional<T> object_;
};

}  // namespace foundation::settings
