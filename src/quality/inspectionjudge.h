#pragma once
// Judging the self-inspection sheet, without widgets.
//
// A row is one inspection item with its limits (the "MIN" and "MAX" texts of
// the standard) and up to three shown measurements x1..x3 (the hidden x4..x9
// are never judged). A measurement that reads as a number (vel::readNumber:
// an optional sign, digits, at most one decimal point) is compared with the
// limits that read as numbers:
//   both limits    MIN <= v <= MAX passes
//   MAX only       v <= MAX passes
//   MIN only       v >= MIN passes
//   neither        fails (a number where no number is expected)
// Any other text is a result: "OK", the empty text and "양호" pass (letter
// case aside), everything else ("NG", "불량", "1.2.3", ".") fails.
//
// The row fails when any of its measurements fails, whatever the order they
// were entered in, and every failing measurement is marked (red on the
// screen). The sheet's verdict fails when any row's judgement is "불합격";
// the input is complete when every row has all three measurements.

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace vel::quality {

inline const QString kJudgePass = QStringLiteral("합격");
inline const QString kJudgeFail = QStringLiteral("불합격");

// The grid's column identifiers of the measurements and the check.
inline const QString kCheckColumn = QStringLiteral("검사확인");
QString measurementColumn(int n); // "x1" .. "x9"

// A change of this column re-judges its row: x1 .. x9.
bool rejudgesRow(const QString &columnId);
// A touch on this column opens the inspection keypad: x1 .. x9 and "검사확인".
bool takesKeypadEntry(const QString &columnId);

// Whether one measurement passes the limits (rules above).
bool measurementPasses(const QString &value, const QString &min, const QString &max);

using ShownMeasurements = std::array<QString, 3>; // x1, x2, x3

struct RowJudgement {
    bool pass = true;
    std::array<bool, 3> failing{}; // x1, x2, x3: the cells to mark
    QString text() const { return pass ? kJudgePass : kJudgeFail; }
};
RowJudgement judgeRow(const QString &min, const QString &max, const ShownMeasurements &values);

// The sheet's verdict from the rows' judgement texts: false when any is
// "불합격" (an empty sheet passes).
bool sheetPasses(const QStringList &judgements);

// True when every row has x1, x2 and x3 all non-empty.
bool inputComplete(const QList<ShownMeasurements> &rows);

} // namespace vel::quality
