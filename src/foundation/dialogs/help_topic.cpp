/*
 * Keeps one viewer callback for the whole program and hands it the requested help contexts.
 */
#include "foundation/dialogs/help_topic.h"

#include <utility>

namespace foundation::dialogs {
namespace {

// Made at first use, so setting a viewer during static initialisation already finds it
// constructed.
HelpViewer& viewer() {
    static HelpViewer v;
    return v;
}

}  // namespace

void setHelpViewer(HelpViewer v) {
    viewer() = std::move(v);
}

void ShowHelpTopic(std::int32_t context) {
    if (viewer()) {
        viewer()(context);
    }
}

}  // namespace foundation::dialogs
