#pragma once
// The layout of the device documentation ("frReport1" of the system-table editor), a commissioning
// form: a title page, one section per device with one subsection per channel (or CAN display slot),
// and a closing page for remarks and signatures. Which child bands print is decided per device kind
// while the report runs (device_documentation_report.h).

#include "reports/print/form/form_report.h"

#include <QString>

#include <memory>

namespace logger::tables::ui {

// The child bands below the device band and below the channel band, in print order.
inline const QStringList kDeviceChildren{QStringLiteral("Child7"), QStringLiteral("Child3"), QStringLiteral("Child4")};
inline const QStringList kChannelChildren{QStringLiteral("Child6"), QStringLiteral("Child1"), QStringLiteral("Child2"),
                                          QStringLiteral("Child5")};

// headerPicture: the picture file across the top of every page (none: no picture).
std::unique_ptr<reports::print::form::FormReport> makeDocumentationLayout(const QString& headerPicture = {});

}  // namespace logger::tables::ui
