#pragma once
// The statements of the machine-condition sheet (frm_S_test), without
// widgets. Q_MOLDTEST_RESULT keeps one row per work order and date: the
// moulding conditions of the injection machine, 44 measurements.
//
// The measurements only ever reach a statement as parsed numbers, written
// in the C locale's shortest form (vel::numberText), or as NULL; the work
// order, product and date go through gfSqlStr. So nothing the operator
// types can change a statement's shape.

#include <QList>
#include <QSet>
#include <QString>

#include <array>
#include <optional>

namespace vel::quality {

inline constexpr int kMoldColumnCount = 44;

// One measurement: its column and the name a notice gives it
// ("실린더 온도 HN").
struct MoldColumn {
    QString column;
    QString field;
};

// The measurements in the order the load and the insert list them: for n =
// 1 to 5 cylinder n, sacul n, speed n, mm n; then time_s_ju, time_s_ya,
// time_n_ju, time_n_ya, time_h_ju, time_h_ya; then for n = 1 to 3 cv_ju n,
// shot_ju n, gadong_ju n, cv_ya n, shot_ya n, gadong_ya n.
const QList<MoldColumn> &moldColumns();
// The position of `column` in moldColumns(), or -1.
int moldColumnIndex(const QString &column);

// The measurements by position in moldColumns(); nothing stands for an
// empty label.
using MoldValues = std::array<std::optional<double>, kMoldColumnCount>;

// The stored measurements of work order `key`, the latest date first, so
// that the first row is the sheet's own date when it was saved, else the
// latest earlier one.
QString sqlMoldLoad(const QString &key);
// The rows of work order `key` on `date`.
QString sqlMoldCount(const QString &key, const QString &date);
// Touches the rows of work order `key` on `date` without changing them: a
// batch that has just inserted the first one expects exactly one row, so a
// row another terminal saved meanwhile makes it roll back whole.
QString sqlMoldTouch(const QString &key, const QString &date);
// A new row: every measurement, NULL for the empty ones.
QString sqlMoldInsert(const QString &key, const QString &product, const QString &date, const MoldValues &values);
// The rows of work order `key` on `date`: the measurements given, NULL for
// those at the positions in `emptied` (emptied on purpose); any other empty
// one keeps its stored value.
QString sqlMoldUpdate(const QString &key, const QString &date, const MoldValues &values, const QSet<int> &emptied = {});

} // namespace vel::quality
