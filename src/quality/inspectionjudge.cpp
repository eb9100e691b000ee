/*
 * Implements the sheet's judging rules as free functions: measurementPasses judges one value,
 * judgeRow applies it to a row's three shown values, and sheetPasses and inputComplete reduce over
 * the rows.
 */
#include "inspectionjudge.h"

#include "db/sqltext.h"

#include <algorithm>

namespace vel::quality {

QString measurementColumn(int n) { return QStringLiteral("x%1").arg(n); }

bool rejudgesRow(const QString &columnId)
{
    // Only x1 to x9 match; x0 and x10 do not.
    for (int n = 1; n <= 9; ++n)
        if (columnId == measurementColumn(n))
            return true;
    return false;
}

bool takesKeypadEntry(const QString &columnId) { return rejudgesRow(columnId) || columnId == kCheckColumn; }

bool measurementPasses(const QString &value, const QString &min, const QString &max)
{
    const auto v = vel::readNumber(value);
    if (!v) {
        const QString t = value.toUpper();
        return t == QLatin1String("OK") || t.isEmpty() || t == QStringLiteral("양호");
    }
    const auto lo = vel::readNumber(min);
    const auto hi = vel::readNumber(max);
    if (lo && hi)
        return *lo <= *v && *v <= *hi;
    if (hi)
        return *v <= *hi;
    if (lo)
        return *v >= *lo;
    return false;
}

RowJudgement judgeRow(const QString &min, const QString &max, const ShownMeasurements &values)
{
    RowJudgement j;
    // There is no early exit, so every failing cell gets marked. With MIN 1.0, MAX 2.0 and values
    // 1.5, 2.5 and empty, only x2 fails, and so does the row.
    for (size_t i = 0; i < values.size(); ++i) {
        j.failing[i] = !measurementPasses(values[i], min, max);
        if (j.failing[i])
            j.pass = false;
    }
    return j;
}

bool sheetPasses(const QStringList &judgements) { return !judgements.contains(kJudgeFail); }

bool inputComplete(const QList<ShownMeasurements> &rows)
{
    // An empty list of rows counts as complete, and a value of spaces counts as entered, because
    // only isEmpty is tested.
    return std::all_of(rows.begin(), rows.end(), [](const ShownMeasurements &r) {
        return std::none_of(r.begin(), r.end(), [](const QString &x) { return x.isEmpty(); });
    });
}

} // namespace vel::quality
