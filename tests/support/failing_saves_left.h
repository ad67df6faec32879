#pragma once
// Saving marked failing by the writes a test made ends as it ends in the program: a file that failed
// is saved again. A test that leaves the mark hides the next test's first failure in the same process.

#include "foundation/util/save_monitor.h"

#include <QStringList>

namespace testsupport {

// Ends the failing saves of the test unless saving failed already when it began (failingBefore). A
// fixture that made a program which must hear that saving works again calls this while it listens.
inline void endFailingSavesOfTheTest(bool failingBefore) {
    const QStringList failing = foundation::util::failingSaves();
    if (!failingBefore && !failing.isEmpty())
        foundation::util::noteSaveOutcome(failing.front(), true);
}

}  // namespace testsupport
