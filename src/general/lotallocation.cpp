#include "lotallocation.h"

#include "common/clock.h"
#include "db/sqltext.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vel::general {

using vel::db::SqlText;

namespace {

// The lot lines both reads share: the component's lots with their stock up to
// today, lots without a number left out.
void addLotLines(SqlText &s, const QString &component, const QString &today)
{
    s.add(
        QStringLiteral("                    IsNull(Sum(S_PS.ipgo_su), 0) - IsNull(Sum(S_PS.culgo_su), 0) as [재고],"));
    s.add(QStringLiteral("                    MIN(S_PS.reg_date) As reg_date,"));
    s.add(QStringLiteral("                    MIN(S_PS.idx) As idx,"));
    s.add(QStringLiteral("                    CASE WHEN S_PS.lot_no LIKE '%선진행재고%' THEN '1'"));
    s.add(QStringLiteral("                    ELSE '2' END AS gubun"));
    s.add(QStringLiteral("            From S_PRODUCT_STORE S_PS"));
    s.add(QStringLiteral("            WHERE S_PS.product_code = '") + gfSqlStr(component) + QStringLiteral("'"));
    s.add(QStringLiteral("            AND S_PS.reg_date <= '") + gfSqlStr(today) + QStringLiteral("'"));
    s.add(QStringLiteral("            AND ISNULL(S_PS.lot_no,'') <> ''"));
    s.add(QStringLiteral("            GROUP BY S_PS.lot_no"));
    s.add(QStringLiteral("            Having IsNull(Sum(S_PS.ipgo_su), 0) - IsNull(Sum(S_PS.culgo_su), 0) > 0"));
}

void closeShared()
{
    if (gRs && gRs->State() == vel::db::Recordset::adStateOpen)
        gRs->Close();
}

Lot currentLot() { return {gRs->value(0).toString(), gRs->value(1).toDouble()}; }

// A cell's or a label's text as a number; what is no number counts 0.
double number(const QString &text) { return vel::readNumber(text).value_or(0); }

// A quantity or a stock as the grid shows it: truncated toward zero.
QString whole(double value) { return vel::numberText(std::trunc(value)); }

struct Work {
    LotRow row;
    bool waiting = false; // left to the second pass
};

// A copy of `from` to be inserted below it, waiting for its lot.
Work copyBelow(const Work &from)
{
    Work copy = from;
    copy.row.inserted = true;
    copy.row.chosen = false;
    copy.row.lotNo.clear();
    copy.waiting = true;
    return copy;
}

// The first pass on a component with chosen lots, its filled row at
// rows[i]: the chosen lots in their order, each at most its stock now, the
// first on the filled row and the others on rows inserted below it; when
// they leave something, a row waiting for the second pass after them. Gives
// the index of the component's last row and whether a row waits.
std::pair<qsizetype, bool> allocateChosen(QList<Work> &rows, qsizetype i, double need, const QStringList &chosen,
                                          LotReader &reader)
{
    const QList<Lot> lots = reader.lots(rows.at(i).row.component);
    double remaining = std::trunc(need);
    qsizetype at = i;
    for (qsizetype k = 0; k < chosen.size(); ++k) {
        if (k > 0) {
            Work copy = copyBelow(rows.at(at));
            copy.waiting = false;
            rows.insert(++at, copy);
        }
        // A lot another terminal emptied since is no longer listed: stock 0.
        double stock = 0;
        for (const Lot &l : lots)
            if (l.lotNo == chosen.at(k))
                stock = l.stock;
        const double take = stock >= remaining ? remaining : std::trunc(stock);
        remaining -= take;
        LotRow &r = rows[at].row;
        r.lotNo = chosen.at(k);
        r.lotStock = whole(stock);
        r.take = whole(take);
        r.chosen = true;
    }
    if (remaining <= 0)
        return {at, false};
    Work copy = copyBelow(rows.at(at));
    copy.row.lotStock.clear();
    copy.row.take.clear();
    rows.insert(++at, copy);
    return {at, true};
}

void closingRow(LotRow &r, double remaining)
{
    r.lotNo = QStringLiteral("0");
    r.lotStock = QStringLiteral("0");
    r.take = whole(remaining);
}

// The second pass on rows[i]: what the component's other rows leave, from
// the first lot none of them holds.
void allocateWaiting(QList<Work> &rows, qsizetype i, double need, LotReader &reader)
{
    const QString component = rows.at(i).row.component;
    double taken = 0;
    for (const Work &w : std::as_const(rows))
        if (w.row.component == component)
            taken += std::trunc(number(w.row.take));
    const double remaining = std::trunc(need) - std::trunc(taken);

    const auto heldElsewhere = [&](const QString &lotNo) {
        for (qsizetype j = 0; j < rows.size(); ++j)
            if (j != i && rows.at(j).row.component == component && rows.at(j).row.lotNo == lotNo)
                return true;
        return false;
    };
    const QList<Lot> lots = reader.lots(component);
    const auto next = std::find_if(lots.cbegin(), lots.cend(), [&](const Lot &l) { return !heldElsewhere(l.lotNo); });

    rows[i].waiting = false;
    LotRow &r = rows[i].row;
    if (next == lots.cend()) {
        closingRow(r, remaining);
        return;
    }
    r.lotNo = next->lotNo;
    r.lotStock = whole(next->stock);
    if (next->stock >= remaining) {
        r.take = whole(remaining);
        return;
    }
    r.take = whole(next->stock);
    Work copy = copyBelow(rows.at(i));
    copy.row.take = QStringLiteral("0");
    rows.insert(i + 1, copy);
}

} // namespace

void chooseLot(QList<ChosenLot> &chosen, const QString &component, const QString &previousLot, const QString &lotNo)
{
    if (lotNo.isEmpty())
        return;
    const ChosenLot now{component, lotNo};
    const qsizetype at = chosen.indexOf(ChosenLot{component, previousLot});
    if (at < 0) {
        if (!chosen.contains(now))
            chosen.append(now);
        return;
    }
    chosen[at] = now;
    for (qsizetype j = chosen.size() - 1; j >= 0; --j)
        if (j != at && chosen.at(j) == now)
            chosen.removeAt(j);
}

QString sqlFirstLot(const QString &component, const QString &today)
{
    SqlText s;
    s.add(QStringLiteral("SELECT  TOP 1 AA.lot_no,"));
    s.add(QStringLiteral("        AA.재고"));
    s.add(QStringLiteral("FROM ("));
    s.add(QStringLiteral("            SELECT  ISNULL(S_PS.lot_no,0) as lot_no ,"));
    addLotLines(s, component, today);
    s.add(QStringLiteral(") AA"));
    s.add(QStringLiteral("ORDER BY AA.gubun,AA.lot_no"));
    return s;
}

QString sqlLots(const QString &component, const QString &today)
{
    SqlText s;
    s.add(QStringLiteral("            SELECT  S_PS.lot_no,"));
    addLotLines(s, component, today);
    s.add(QStringLiteral("            ORDER BY gubun, S_PS.lot_no"));
    return s;
}

LedgerLots::LedgerLots(ConRef con, QString location)
    : m_con(con)
    , m_location(std::move(location))
    , m_today(vel::now().date().toString(QStringLiteral("yyyy-MM-dd")))
{}

std::optional<Lot> LedgerLots::firstLot(const QString &component)
{
    std::optional<Lot> lot;
    if (gfExists(sqlFirstLot(component, m_today), m_con, false, m_location))
        lot = currentLot();
    closeShared();
    return lot;
}

QList<Lot> LedgerLots::lots(const QString &component)
{
    QList<Lot> out;
    if (gfExists(sqlLots(component, m_today), m_con, false, m_location))
        for (; !gRs->eof(); gRs->MoveNext())
            out.append(currentLot());
    closeShared();
    return out;
}

LotAllocation allocateLots(const QList<LotRow> &grid, const LotQuantities &q, LotReader &reader,
                           const QList<ChosenLot> &chosen)
{
    LotAllocation out;
    out.bad = q.bad.isEmpty() ? QStringLiteral("0") : q.bad;

    QList<Work> rows;
    for (qsizetype i = 0; i < grid.size(); ++i) {
        if (grid.at(i).inserted)
            continue;
        Work w{grid.at(i)};
        w.row.source = int(i);
        w.row.marked = false;
        w.row.chosen = false;
        rows.append(w);
    }

    const double produced = (number(q.good) - number(q.goodLoaded)) + (number(out.bad) - number(q.badLoaded));
    const auto need = [produced](const LotRow &r) { return produced * number(r.usage); };

    // First pass: the filled rows, each from its component's first lot.
    bool waiting = false;
    if (!q.produced.isEmpty()) {
        QStringList seen;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            LotRow &r = rows[i].row;
            if (seen.contains(r.component)) {
                r.lotNo.clear();
                r.lotStock.clear();
                r.take.clear();
                rows[i].waiting = waiting = true;
                continue;
            }
            seen.append(r.component);
            const double n = need(r);
            QStringList mine;
            for (const ChosenLot &c : chosen)
                if (c.component == r.component && !mine.contains(c.lotNo))
                    mine.append(c.lotNo);
            if (!mine.isEmpty()) {
                const auto [last, waits] = allocateChosen(rows, i, n, mine, reader);
                i = last;
                waiting = waiting || waits;
                continue;
            }
            const std::optional<Lot> lot = reader.firstLot(r.component);
            if (!lot) {
                closingRow(r, n);
                continue;
            }
            r.lotNo = lot->lotNo;
            r.lotStock = whole(lot->stock);
            if (lot->stock >= n) {
                r.take = whole(n);
                continue;
            }
            r.take = r.lotStock;
            Work copy = copyBelow(rows.at(i));
            copy.row.lotStock.clear();
            copy.row.take.clear();
            rows.insert(++i, copy);
            waiting = true;
        }
    }

    if (number(q.good) != 0 || waiting) {
        for (qsizetype i = 0; i < rows.size(); ++i)
            if (rows.at(i).waiting)
                allocateWaiting(rows, i, need(rows.at(i).row), reader);
        for (Work &w : rows)
            w.row.marked = true;
    }

    out.rows.reserve(rows.size());
    for (const Work &w : std::as_const(rows))
        out.rows.append(w.row);
    return out;
}

} // namespace vel::general
