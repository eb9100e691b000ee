#!/usr/bin/python3
"""Dumps a spreadsheet file as JSON for the export tests: every cell (value,
type, number format, alignment, shrink), merged ranges, hidden columns and
widths, the page set-up, the defined print area and titles, and the page
header and footer as the sheet's XML holds them (codes such as "&&" are
read raw, not interpreted)."""
import json
import re
import sys
import zipfile
from xml.etree import ElementTree

import openpyxl

NS = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}


def raw_header_footer(path):
    with zipfile.ZipFile(path) as z:
        root = ElementTree.fromstring(z.read("xl/worksheets/sheet1.xml"))
        names = z.namelist()
    out = {}
    for tag in ("oddHeader", "oddFooter"):
        el = root.find(".//m:headerFooter/m:" + tag, NS)
        out[tag] = el.text if el is not None else None
    out["protected"] = root.find("m:sheetProtection", NS) is not None
    with zipfile.ZipFile(path) as z:
        book = ElementTree.fromstring(z.read("xl/workbook.xml"))
    for dn in book.findall(".//m:definedNames/m:definedName", NS):
        out["defined:" + dn.get("name")] = dn.text
    out["files"] = sorted(names)
    return out


def main(path):
    wb = openpyxl.load_workbook(path)
    ws = wb.worksheets[0]
    cells = {}
    for row in ws.iter_rows():
        for c in row:
            if c.value is None and not c.has_style:
                continue
            v = c.value
            if hasattr(v, "isoformat"):
                v = v.isoformat()
            cells[c.coordinate] = {
                "v": v,
                "t": c.data_type,
                "fmt": c.number_format,
                "h": c.alignment.horizontal,
                "shrink": bool(c.alignment.shrink_to_fit),
            }
    cols = {}
    for key, dim in ws.column_dimensions.items():
        cols[key] = {"hidden": bool(dim.hidden), "width": dim.width}
    ps = ws.page_setup
    pm = ws.page_margins
    out = {
        "sheet": ws.title,
        "cells": cells,
        "max_row": ws.max_row,
        "merges": sorted(str(r) for r in ws.merged_cells.ranges),
        "cols": cols,
        "orientation": ps.orientation,
        # Absent attributes take the file format's default of 1.
        "fitToWidth": 1 if ps.fitToWidth is None else int(ps.fitToWidth),
        "fitToHeight": 1 if ps.fitToHeight is None else int(ps.fitToHeight),
        "fitToPage": bool(ws.sheet_properties.pageSetUpPr and ws.sheet_properties.pageSetUpPr.fitToPage),
        "margins": [pm.left, pm.right, pm.top, pm.bottom],
        "centerH": bool(ws.print_options.horizontalCentered),
        "centerV": bool(ws.print_options.verticalCentered),
    }
    out.update(raw_header_footer(path))
    json.dump(out, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main(sys.argv[1])
