/*
 * Holds one replaceable provider and asks it afresh at every paper lookup.
 */
#include "diagrams/plot/plot_target.h"

#include <utility>

namespace diagrams {

namespace {
PaperTargetProvider& provider() {
    // Constructed on first use, so installing a provider during static initialisation works.
    static PaperTargetProvider p;
    return p;
}
}  // namespace

void setPaperTargetProvider(PaperTargetProvider p) {
    provider() = std::move(p);
}

PaperTarget* currentPaperTarget() {
    return provider() ? provider()() : nullptr;
}

}  // namespace diagrams
