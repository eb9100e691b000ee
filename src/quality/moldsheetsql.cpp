/*
 * Builds the SQL text for the machine-condition sheet's table from one fixed column list.
 * makeColumns pairs each measurement column with its notice name, and moldColumns builds that list
 * once. Every statement here walks the same list, so the load's select list, the insert's columns
 * and values and the update's assignments share one index per measurement. Only the update changes
 * the order, through updateOrder, and it writes just the positions the caller filled or marked as
 * emptied.
 */
#include "moldsheetsql.h"

#include "db/sqltext.h"

#include <QStringList>

namespace vel::quality {

using vel::db::SqlText;

namespace {

// Escapes only; each caller adds the surrounding single quotes itself.
QString q(const QString &v) { return gfSqlStr(v); }

// An empty measurement becomes the bare keyword NULL, never quoted text, so the column is set to
// SQL NULL rather than to a string.
QString valueText(const std::optional<double> &v) { return v ? vel::numberText(*v) : QStringLiteral("NULL"); }

// The first loop adds 4 columns for each n from 1 to 5 (20), the second 2 for each of 3 times (6),
// the third 3 for each shift of each n from 1 to 3 (18): 44 in all, at the indices MoldValues
// uses.
QList<MoldColumn> makeColumns()
{
    const QStringList cylinder = {"HN", "H1", "H2", "H3", "쿠션량"};
    const QStringList sacul = {"1차", "2차", "3차", "보압1차", "보압2차"};
    // The fifth speed is headed "-" on the sheet: named by its place.
    const QStringList speed = {"1차", "2차", "3차", "4차", "5번째"};
    const QStringList mm = {"1차", "2차", "3차", "4차", "석백"};
    QList<MoldColumn> out;
    for (int n = 1; n <= 5; ++n) {
        const QString i = QString::number(n);
        out.append({QStringLiteral("cylinder") + i, QStringLiteral("실린더 온도 ") + cylinder.at(n - 1)});
        out.append({QStringLiteral("sacul") + i, QStringLiteral("사출 압력 ") + sacul.at(n - 1)});
        out.append({QStringLiteral("speed") + i, QStringLiteral("속도 ") + speed.at(n - 1)});
        out.append({QStringLiteral("mm") + i, QStringLiteral("계량 거리 ") + mm.at(n - 1)});
    }
    const QStringList times = {"s", "n", "h"};
    const QStringList timeNames = {"사출", "냉각", "행정"};
    for (int t = 0; t < 3; ++t) {
        // For t = 1, "n" and "냉각" give time_n_ju and time_n_ya.
        out.append({QStringLiteral("time_%1_ju").arg(times.at(t)), timeNames.at(t) + QStringLiteral(" 시간 주")});
        out.append({QStringLiteral("time_%1_ya").arg(times.at(t)), timeNames.at(t) + QStringLiteral(" 시간 야")});
    }
    for (int n = 1; n <= 3; ++n) {
        const QString i = QString::number(n);
        for (const char *shift : {"ju", "ya"}) {
            const QString s = QString::fromLatin1(shift);
            // Only "ju" and "ya" come through the loop, so every shift other than "ju" is shown as
            // night.
            const QString shown = s == QLatin1String("ju") ? QStringLiteral(" 주 ") : QStringLiteral(" 야 ");
            out.append({QStringLiteral("cv_") + s + i, QStringLiteral("생산 C/V 수") + shown + i});
            out.append({QStringLiteral("shot_") + s + i, QStringLiteral("생산 SHOT수") + shown + i});
            out.append({QStringLiteral("gadong_") + s + i, QStringLiteral("가동 시간") + shown + i});
        }
    }
    return out;
}

// The update names the times first, then the rest in the insert's order.
QList<int> updateOrder()
{
    // The time columns sit at indices 20 to 25, so the result is 20..25, then 0..19, then 26..43,
    // each index exactly once.
    QList<int> order;
    const QList<MoldColumn> &cols = moldColumns();
    for (int i = 0; i < cols.size(); ++i)
        if (cols.at(i).column.startsWith(QLatin1String("time_")))
            order << i;
    for (int i = 0; i < cols.size(); ++i)
        if (!cols.at(i).column.startsWith(QLatin1String("time_")))
            order << i;
    return order;
}

} // namespace

const QList<MoldColumn> &moldColumns()
{
    // A function-local static, built on the first call; later calls get the same list, so returned
    // references stay valid for the program's life.
    static const QList<MoldColumn> columns = makeColumns();
    return columns;
}

int moldColumnIndex(const QString &column)
{
    const QList<MoldColumn> &cols = moldColumns();
    // Linear search over the 44 entries; the names are distinct, so the first match is the only
    // one.
    for (int i = 0; i < cols.size(); ++i)
        if (cols.at(i).column == column)
            return i;
    return -1;
}

QString sqlMoldLoad(const QString &key)
{
    const QList<MoldColumn> &cols = moldColumns();
    SqlText s;
    // first() needs a non-empty list, which makeColumns always gives.
    s.add(QStringLiteral("SELECT  ") + cols.first().column);
    for (int i = 1; i < cols.size(); ++i)
        s.add(QStringLiteral("        ,") + cols.at(i).column);
    s.add(QStringLiteral("From Q_MOLDTEST_RESULT"));
    s.add(QStringLiteral("WHERE op_seq_sub = '") + q(key) + QStringLiteral("'"));
    // Newest first, so a caller that reads only the first row gets the latest saved date.
    s.add(QStringLiteral("ORDER BY test_date DESC"));
    return s;
}

QString sqlMoldCount(const QString &key, const QString &date)
{
    return SqlText{QStringLiteral("SELECT COUNT(*) FROM Q_MOLDTEST_RESULT"),
                   QStringLiteral("WHERE op_seq_sub = '") + q(key) + QStringLiteral("' AND test_date = '") + q(date)
                       + QStringLiteral("'")};
}

QString sqlMoldTouch(const QString &key, const QString &date)
{
    // Assigning the column to itself changes no value, yet the statement matches exactly the rows
    // sqlMoldCount counts.
    return SqlText{QStringLiteral("UPDATE Q_MOLDTEST_RESULT SET test_date = test_date"),
                   QStringLiteral("WHERE op_seq_sub = '") + q(key) + QStringLiteral("' AND test_date = '") + q(date)
                       + QStringLiteral("'")};
}

QString sqlMoldInsert(const QString &key, const QString &product, const QString &date, const MoldValues &values)
{
    const QList<MoldColumn> &cols = moldColumns();
    SqlText s;
    s.add({QStringLiteral("INSERT INTO Q_MOLDTEST_RESULT("), QStringLiteral("    op_seq_sub"),
           QStringLiteral("    ,product_code"), QStringLiteral("    ,test_date")});
    // The column list and the value list both walk moldColumns in the same order, so the i-th
    // value lands in the i-th column.
    for (const MoldColumn &c : cols)
        s.add(QStringLiteral("    ,") + c.column);
    s.add({QStringLiteral("    )VALUES("), QStringLiteral("    '") + q(key) + QStringLiteral("'"),
           QStringLiteral("    ,'") + q(product) + QStringLiteral("'"),
           QStringLiteral("    ,'") + q(date) + QStringLiteral("'")});
    for (int i = 0; i < cols.size(); ++i)
        s.add(QStringLiteral("    ,") + valueText(values.at(size_t(i))));
    s.add(QStringLiteral(")"));
    return s;
}

QString sqlMoldUpdate(const QString &key, const QString &date, const MoldValues &values, const QSet<int> &emptied)
{
    // Computed once, on the first update, since the column list never changes.
    static const QList<int> order = updateOrder();
    const QList<MoldColumn> &cols = moldColumns();
    SqlText s;
    s.add({QStringLiteral("UPDATE Q_MOLDTEST_RESULT"), QStringLiteral("SET"),
           QStringLiteral("    test_date = '") + q(date) + QStringLiteral("'")});
    for (const int i : order) {
        const std::optional<double> &v = values.at(size_t(i));
        // Empty and not emptied: the column is left out and keeps its stored value. Empty and
        // emptied: valueText writes NULL. Example: values[20] = 12.5 gives ",time_s_ju = 12.5".
        if (!v && !emptied.contains(i))
            continue;
        const QString &name = cols.at(i).column;
        // The cylinder lines carry a blank after the comma.
        const QString lead =
            name.startsWith(QLatin1String("cylinder")) ? QStringLiteral("    , ") : QStringLiteral("    ,");
        s.add(lead + name + QStringLiteral(" = ") + valueText(v));
    }
    s.add(QStringLiteral("WHERE op_seq_sub = '") + q(key) + QStringLiteral("' AND test_date = '") + q(date)
          + QStringLiteral("'"));
    return s;
}

} // namespace vel::quality
