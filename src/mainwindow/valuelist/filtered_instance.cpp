/*
 * Loads a filtered list in the second copy and reports back to the first one. loadFilteredList
 * opens the first data file that exists, merges the others into it, ends the merge, restricts the
 * lines to the range and then looks up the shown lines by handle. It reaches documents and lines
 * through the callbacks of FilteredListSources, which programFilteredListSources binds to the
 * program's own objects. An exception ends the loading early but keeps what was reached.
 */
#include "mainwindow/valuelist/filtered_instance.h"

#include "foundation/app/transmit_data.h"
#include "foundation/services.h"
#include "mainwindow/program/main_services.h"
#include "measuring/line/dline.h"
#include "measuring/list/multi_line.h"

#include <QFileInfo>

#include <exception>

namespace mainwindow::valuelist {

FilteredListLoad loadFilteredList(const ValueListExchange& exchange, const FilteredListSources& sources) {
    FilteredListLoad load;
    bool merging = false;
    try {
        bool first = true;
        for (const QString& file : exchange.files) {
            if (file.isEmpty() || !sources.exists(file))
                continue;
            if (first) {
                first = false;
                // Set before the open, so an exception from open or from a later merge still
                // reaches finishMerge in the handler below.
                merging = true;
                load.dataFolder = QFileInfo(file).absolutePath();
                sources.open(file);  // a set-up that does not load fully still shows what it has
            } else {
                sources.merge(file);
            }
        }
        if (merging) {
            // Cleared before the calls, so an exception from either of them does not make the
            // handler run both a second time.
            merging = false;
            sources.finishMerge();
            sources.restrictLines(exchange.from, exchange.to);
        }
        for (const std::int32_t handle : exchange.lineHandles) {
            // Handles that find no line are dropped like the empty slots, so the result can be
            // shorter than the exchange's list while its order stays.
            if (handle != -1 && sources.showLine(handle, exchange.from, exchange.to))
                load.lineHandles.push_back(handle);
        }
    } catch (const std::exception&) {
        load.complete = false;
        if (merging) {
            try {
                sources.finishMerge();
                sources.restrictLines(exchange.from, exchange.to);
            } catch (const std::exception&) {
                // What was loaded stays as it is.
            }
        }
    }
    return load;
}

bool reportValueListShowing(const ValueListExchange& exchange, const QString& sender) {
    if (exchange.senderChannel.isEmpty())
        return false;
    return foundation::app::TransmitData(exchange.senderChannel, sender,
                                         foundation::transmit_kind::kValueListShowing,
                                         QStringLiteral(" ")) == platform::SendResult::Delivered;
}

// The callbacks hold references to both arguments, so documents and lines must outlive the
// returned sources.
FilteredListSources programFilteredListSources(const DocumentServices& documents,
                                               measuring::list::tMultiLine& lines) {
    FilteredListSources sources;
    sources.exists = [](const QString& file) { return QFileInfo(file).isFile(); };
    sources.open = [&documents](const QString& file) { return documents.open && documents.open(file); };
    sources.merge = [&documents](const QString& file) {
        if (documents.merge)
            documents.merge(file);
    };
    sources.finishMerge = [&documents] {
        if (documents.finishMerge)
            documents.finishMerge();
    };
    sources.restrictLines = [&lines](std::int32_t from, std::int32_t to) { lines.FilterToDates(from, to); };
    sources.showLine = [&lines](std::int32_t handle, std::int32_t from, std::int32_t to) {
        measuring::line::TDLine* line = lines.FindALineByHandle(handle);
        if (!line)
            return false;
        line->setLow(0, from);
        line->setHigh(0, to);
        return true;
    };
    return sources;
}

}  // namespace mainwindow::valuelist
