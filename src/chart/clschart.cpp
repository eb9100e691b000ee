/*
 * Both public binders funnel into bind(), which checks the attached view and the shared
 * connection, selects the configured database and runs the query through the shared record set. It
 * then sorts the rows into one or two label and value lists and rebuilds the chart's series and
 * axes from scratch. The hourglass is set after the view check and cleared on every return path
 * after it.
 */
#include "clschart.h"

#include "common/busycursor.h"
#include "db/dbhelpers.h"
#include "db/errorlog.h"
#include "grid/cellformat.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDebug>
#include <QValueAxis>

namespace {

// Turns a field value into a bar height. Invalid or Null gives 0. Text goes through the grid's
// number reader, so "1,234.5" gives 1234.5. Anything else QVariant cannot convert also gives 0.
double chartValue(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return 0;
    switch (v.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        const auto n = vel::grid::parseNumber(v.toString());
        return n ? *n : 0;
    }
    default: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok ? d : 0;
    }
    }
}

// Series go first, then each axis is detached and deleted; removeAxis hands ownership back to the
// caller, so the delete keeps repeated binds from piling up axes.
void clearChart(QChart *chart)
{
    chart->removeAllSeries();
    const auto axes = chart->axes();
    for (QAbstractAxis *a : axes) {
        chart->removeAxis(a);
        delete a;
    }
}

} // namespace

void clsChart::Spr(QChartView *chart) { mSPR = chart; }

int clsChart::SetbindRS(const QString &argSql, const QString &argX, const QString &argY, const QString &argCaption)
{
    return bind(argSql, argX, argY, argCaption, 1);
}

int clsChart::SetbindRSGantt(const QString &argSql, const QString &argX, const QString &argY, const QString &argCaption)
{
    return bind(argSql, argX, argY, argCaption, 2);
}

int clsChart::bind(const QString &sql, const QString &x, const QString &y, const QString &caption, int seriesCount)
{
    using namespace vel::db;
    if (!mSPR) {
        qWarning() << "clsChart: no chart attached";
        return -1;
    }
    vel::setHourglass(true);
    // The -99 path touches neither the record set nor the chart; the hourglass is reset because it
    // was set just above.
    if (!gCon || gCon->State() != Connection::adStateOpen) {
        vel::setHourglass(false);
        return -99;
    }

    DbError err;
    // A failed database switch, a failed open or a missing field all fall through to the failure
    // path below.
    if (gCon->setDefaultDatabase(connectSettings().DBNAME, err)) {
        Recordset &rs = ensureRecordset();
        if (rs.State() == Recordset::adStateOpen)
            rs.Close();
        rs.CursorLocation = 3;
        rs.CursorType = 3;
        if (rs.Open(sql, gCon.get(), err)) {
            const int xi = rs.fieldIndex(x);
            const int yi = rs.fieldIndex(y);
            // The message names the first field not found, checking x before y.
            if (xi < 0 || yi < 0) {
                err.number = kErrCommand;
                err.description = QStringLiteral("항목 '%1'을(를) 찾을 수 없습니다.").arg(xi < 0 ? x : y);
            } else {
                QStringList labels[2];
                QList<qreal> values[2];
                int n = 0;
                for (rs.MoveFirst(); !rs.eof(); rs.MoveNext(), ++n) {
                    // With two series, record n goes to list n % 2: records 0, 2, 4 go to the
                    // first and 1, 3, 5 to the second.
                    const int s = seriesCount == 2 ? n % 2 : 0;
                    labels[s].append(vel::grid::variantText(rs.value(xi)));
                    values[s].append(chartValue(rs.value(yi)));
                }
                rs.Close();

                QChart *chart = mSPR->chart();
                clearChart(chart);
                // With no rows the chart stays cleared and 0 is returned; otherwise one QBarSeries
                // holds one set per series, each named after the y field.
                if (n > 0) {
                    auto *series = new QBarSeries;
                    for (int s = 0; s < seriesCount; ++s) {
                        auto *set = new QBarSet(y);
                        set->append(values[s]);
                        series->append(set);
                    }
                    chart->addSeries(series);
                    auto *axisX = new QBarCategoryAxis;
                    // The category labels come only from labels[0], the first series' records.
                    axisX->append(labels[0]);
                    chart->addAxis(axisX, Qt::AlignBottom);
                    series->attachAxis(axisX);
                    auto *axisY = new QValueAxis;
                    chart->addAxis(axisY, Qt::AlignLeft);
                    series->attachAxis(axisY);
                }
                vel::setHourglass(false);
                return n;
            }
        }
    }

    // A failed fill: the record set is released, the pointer restored, a lost
    // provider link reconnected, and the error reaches the user and the log.
    if (gRs && gRs->State() == Recordset::adStateOpen)
        gRs->Close();
    gRs.reset();
    vel::setHourglass(false);
    // A provider error means the link is lost; reconnecting before logging lets the next call
    // start on an open connection.
    if (err.number == kErrProvider)
        gfDBConnect();
    gsErrorLog(err, err.description, caption);
    return -1;
}
