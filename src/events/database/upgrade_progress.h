#pragma once
// What the schema upgrade shows while it fills the channel column of every row: the transfer window
// of the logger subsystem used as a plain progress window. The program entry plugs the window in;
// without it the fill runs without a window. Every call comes on the main thread.

#include <QString>

namespace events::database {

class UpgradeProgress {
public:
    virtual ~UpgradeProgress() = default;
    // Opens the window with its caption (catalogue text 1841), message (1842) and the number of rows.
    virtual void show(const QString& caption, const QString& message, int rows) = 0;
    // Rows done so far (every 100 rows).
    virtual void progress(int rowsDone) = 0;
    virtual void close() = 0;
};

}  // namespace events::database
