#pragma once
// A grid as a spreadsheet file (Office Open XML, .xlsx): the column-header
// rows with their merged captions, then the data rows, typed as the cells
// are (numbers, dates and times as such, check boxes 1/0, everything else
// as text), laid out for printing: the header rows repeat on every page, one
// page wide, page header and "page P of N" footer. The grid is only read.

#include <QDateTime>
#include <QString>

namespace vel::grid {

class SpreadModel;

struct ExportPage {
    QString center;      // 24-point centre header
    QString left, right; // 10-point left and right headers
    bool landscape = true;
};

// Writes `model` to `path`. False with the reason when the file could not be
// written completely (the library's close decides).
bool writeSpreadsheet(const SpreadModel &model, const QString &path, const ExportPage &page, QString &reason);

// The page header as the file stores it: left, centre and right sections,
// each with its font-size code; "&" in a text doubled (a single one would be
// a code), a blank between the size code and a text that starts with a
// digit, texts shortened so that the whole header keeps to 255 characters.
QString pageHeader(const ExportPage &page);

// A name in `dir` for an export of a screen captioned `caption` at `when`:
// the caption without "/", then YYMMDDhhmmss, ".xlsx"; "_2", "_3", ... when
// that name is taken. The folder is not changed.
QString exportFilePath(const QString &dir, const QString &caption, const QDateTime &when);

} // namespace vel::grid
