#pragma once
// clsChart: fills a bar chart from a query in one call, the labels from one
// named field and the values from another. SetbindRS draws one series;
// SetbindRSGantt two, the 1st, 3rd, 5th ... records in the first and the
// 2nd, 4th ... in the second. Every call replaces the chart's series and
// axes.
//
// Values: numbers as they are, texts read as the grid reads them ("1,234.5"),
// Null and unreadable texts 0. Results: the number of records charted (0
// for an empty result, which clears the chart); -1 after an error (the
// record set released, the pointer restored, a lost link reconnected, the
// error shown and logged with argCaption as location); -99 when the shared
// connection is not open (nothing touched).

#include <QPointer>
#include <QString>

class QChartView;

class clsChart {
public:
    void Spr(QChartView *mSPR);
    QChartView *Spr() const { return mSPR; }

    int SetbindRS(const QString &argSql, const QString &argX, const QString &argY, const QString &argCaption);
    int SetbindRSGantt(const QString &argSql, const QString &argX, const QString &argY, const QString &argCaption);

private:
    int bind(const QString &sql, const QString &x, const QString &y, const QString &caption, int seriesCount);

    QPointer<QChartView> mSPR;
};
