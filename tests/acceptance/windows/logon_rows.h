#pragma once
// The logon window's boxes and dialogs (logon_rows.cpp): each stands above the logon window, in
// German and in English. They need the master logged on and run right after the start's logon.

#include "acceptance_row.h"

#include <vector>

namespace acceptance {

std::vector<Row> logonWindowRows();

}  // namespace acceptance
