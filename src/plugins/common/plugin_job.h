#pragma once
// What the exports of a plug-in ask of its alarm job (the voice job, the SMS job). The export units
// make the job on first use through their accessor, never while the library loads: the host's probe
// process only loads a library and asks its version and name.

#include <QString>

class QWidget;

namespace plugins::common {

class PluginJob {
public:
    virtual ~PluginJob() = default;
    // Configured and able to run.
    virtual bool isInit() = 0;
    // Shows the configuration form modally with parent as its parent (main thread).
    virtual void configure(QWidget* parent) = 0;
    // Delivers one alarm and returns when done (the plug-in's worker thread); result is the text the
    // host shows. May throw; the export decides what an exception means.
    virtual bool run(QString& result) = 0;
};

}  // namespace plugins::common
