#pragma once
// Paths in the heads of printouts, shortened to fit: the first folders make way for ".../", then the
// drive goes. The value-list printout measures what fits on paper; the MKT report counts characters.

#include <QString>

#include <functional>

namespace reports::print {

// Shortens path until fits(candidate) holds or only the file name is left. Paths use "/"; a drive is
// "X:" at the start.
QString shortenPrintPath(const QString& path, const std::function<bool(const QString&)>& fits);

// `MinimizeName`: the path shortened to at most maxChars characters (or to its file name).
QString MinimizeName(const QString& path, int maxChars);

}  // namespace reports::print
