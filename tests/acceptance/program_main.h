#pragma once
// The main of both acceptance programs. As VRG7's own main, it first serves as the crash report's
// zip helper when started as that. Started with a job switch (the program starts itself as a
// job copy: "/MKT", "/EVPR" ...), it is that job copy: VRG7 runs the command line as its own main
// does, in the program folder its first instance runs in (the environment hands it on). Otherwise it
// is the first instance: the demo's program folder and simulator, what the program adds to it, the
// session bus with the backup module, then VRG7 with the rows inside it (program_run.h).

#include <QString>

#include <functional>
#include <memory>

namespace acceptance {

class DemoRig;

// What a program adds to the demo's folder before the program starts (the alarm plug-ins); kept
// until the program has ended. Sets the error text when it is not ready.
using FolderAddition = std::function<std::shared_ptr<void>(const DemoRig& demo, QString* error)>;

int acceptanceMain(int argc, char** argv, const FolderAddition& addition = {});

}  // namespace acceptance
