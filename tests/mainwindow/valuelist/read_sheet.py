#!/usr/bin/env python3
# Prints the cells of spreadsheet files as an independent reader (xlrd) sees them, one line per
# non-empty cell: file name, row, column, kind and value, separated by tabs. Texts are read as
# Windows-1252. A file xlrd refuses gives one line "<file>\tERROR\t<reason>".
import sys

import xlrd

for path in sys.argv[1:]:
    try:
        book = xlrd.open_workbook(path, encoding_override="cp1252")
        sheet = book.sheet_by_index(0)
        for r in range(sheet.nrows):
            for c in range(sheet.ncols):
                cell = sheet.cell(r, c)
                if cell.ctype == xlrd.XL_CELL_EMPTY:
                    continue
                kind = {xlrd.XL_CELL_TEXT: "text", xlrd.XL_CELL_NUMBER: "number",
                        xlrd.XL_CELL_BOOLEAN: "boolean", xlrd.XL_CELL_BLANK: "blank"}.get(cell.ctype, "other")
                value = cell.value
                if kind == "number":
                    value = repr(float(value))
                elif kind == "boolean":
                    value = "true" if value else "false"
                sys.stdout.write("%s\t%d\t%d\t%s\t%s\n" % (path, r, c, kind, value))
    except Exception as error:  # noqa: BLE001 - the test wants every refusal reported
        sys.stdout.write("%s\tERROR\t%s\n" % (path, type(error).__name__))
