#pragma once
// The device documentation of one system table (the editor's "Ixon-Protokoll"): the report network
// stands in for the table's network while the report runs, the title dialog asks for plant, system
// and location, and the report is previewed. The report network is swapped back and freed in every
// case, also when the run ends by an exception.
//
// Main thread only.

#include "logger/tables/documentation_values.h"
#include "reports/print/form/form_prepare.h"

#include <functional>
#include <memory>

class QWidget;

namespace logger::tables {
class tIxonArray;
}

namespace logger::tables::ui {

// The documentation over the devices of the network, its texts translated.
reports::print::form::PreparedReport prepareDocumentationReport(const tIxonArray& network,
                                                                const DocumentationSources& sources,
                                                                const QString& headerPicture = {});

struct DocumentationRunSteps {
    // The title dialog; true for "Ok". By default `TfrmIxonReport`, modal.
    std::function<bool(QWidget* parent)> askTitle;
    // Shows the prepared report; by default its preview, until the user closes it.
    std::function<void(const reports::print::form::PreparedReport& report)> show;
};

// network: the editor's slot of the table's network; during the run it holds the report network.
// Nothing happens when the network holds no device image.
void runDeviceDocumentation(std::shared_ptr<tIxonArray>& network, QWidget* parent,
                            const DocumentationRunSteps& steps = {});

}  // namespace logger::tables::ui
