#include "moldsheet.h"

#include "db/columnlimits.h"
#include "db/sqltext.h"
#include "screens/run/runscreensql.h"

namespace vel::quality {

namespace {

const QString kSaved = QStringLiteral("저장이 완료되었습니다.");
const QString kSaveFailed = QStringLiteral("저장 실패");

MoldSaveResult resultOf(MoldSaveOutcome outcome, const QString &message = QString())
{
    MoldSaveResult r;
    r.outcome = outcome;
    r.message = message;
    return r;
}

MoldSavePlan earlyPlan(MoldSaveOutcome outcome, const QString &message = QString())
{
    MoldSavePlan p;
    p.early = resultOf(outcome, message);
    return p;
}

// The positions in moldColumns() in the order the sheet reads: the four
// condition rows left to right, the time block row by row, then the day's
// and the night's readings. The first value that is no number in this
// order is the one the notice names.
const QList<int> &readingOrder()
{
    static const QList<int> order = [] {
        QStringList names;
        for (const char *row : {"cylinder", "sacul", "speed", "mm"})
            for (int n = 1; n <= 5; ++n)
                names << QString::fromLatin1(row) + QString::number(n);
        for (const char *shift : {"ju", "ya"})
            for (const char *kind : {"s", "n", "h"})
                names << QStringLiteral("time_%1_%2").arg(QString::fromLatin1(kind), QString::fromLatin1(shift));
        for (const char *shift : {"ju", "ya"})
            for (int n = 1; n <= 3; ++n)
                for (const char *kind : {"cv", "shot", "gadong"})
                    names
                        << QStringLiteral("%1_%2%3").arg(QString::fromLatin1(kind), QString::fromLatin1(shift)).arg(n);
        QList<int> out;
        for (const QString &name : names)
            out << moldColumnIndex(name);
        return out;
    }();
    return order;
}

void closeShared()
{
    if (gRs && gRs->State() == vel::db::Recordset::adStateOpen)
        gRs->Close();
}

} // namespace

MoldSavePlan planMoldSave(const MoldSheetInput &in, ConRef con, const QString &location)
{
    // Without a work order the row would be written under an empty key.
    if (in.key.isEmpty())
        return earlyPlan(MoldSaveOutcome::NoKey);

    MoldValues values;
    vel::db::EntryCheck check;
    for (const int i : readingOrder()) {
        const QString text = in.values.value(i);
        const MoldColumn &column = moldColumns().at(i);
        check.numberEntry(column.field, text, QStringLiteral("Q_MOLDTEST_RESULT"), column.column);
        if (!check.ok())
            return earlyPlan(MoldSaveOutcome::Refused, check.message());
        if (!text.isEmpty())
            values[size_t(i)] = vel::readNumber(text);
    }

    gSql = sqlMoldCount(in.key, in.date);
    const QVariant counted = gfGetValue(gSql, con, location);
    bool ok = false;
    const qlonglong existing = counted.toLongLong(&ok);
    if (!counted.isValid() || !ok || existing < 0)
        return earlyPlan(MoldSaveOutcome::SaveFailed, kSaveFailed); // the count failed (reported)

    MoldSavePlan plan;
    plan.ready = true;
    plan.existing = existing;
    gSqlArr = QStringList{QString()};
    if (existing == 0) {
        vel::db::queueStatement(sqlMoldInsert(in.key, in.product, in.date, values));
        plan.expectedRows << 1;
        // Another terminal may have saved the first row of the day since it
        // was counted: then this batch finds two and is refused whole.
        vel::db::queueStatement(sqlMoldTouch(in.key, in.date));
        plan.expectedRows << 1;
    } else {
        // Rows of one work order and date are one sheet: all of them take
        // the values, and no more rows than were counted may change.
        vel::db::queueStatement(sqlMoldUpdate(in.key, in.date, values, in.emptied));
        plan.expectedRows << int(existing);
    }
    gSqlArr.removeLast();
    plan.statements = gSqlArr;
    return plan;
}

MoldSaveResult runMoldSave(const MoldSavePlan &plan, ConRef con, const QString &location)
{
    if (!plan.ready)
        return plan.early;
    if (plan.statements.isEmpty() || !gfExecuteBatchRows(plan.statements, con, location, plan.expectedRows))
        return resultOf(MoldSaveOutcome::SaveFailed, kSaveFailed);
    return resultOf(MoldSaveOutcome::Saved, kSaved);
}

MoldSaveResult lsMoldSave(const MoldSheetInput &in, ConRef con, const QString &location)
{
    return runMoldSave(planMoldSave(in, con, location), con, location);
}

QStringList lsMoldLoad(const QString &key, ConRef con, const QString &location)
{
    const QList<MoldColumn> &cols = moldColumns();
    QStringList out(cols.size());
    gSql = sqlMoldLoad(key);
    if (gfExists(gSql, con, false, location)) {
        for (int i = 0; i < cols.size(); ++i) {
            // A column is looked up by its name; numbers as the sheet shows
            // them (a server's 230.000 reads 230).
            const QString text = vel::screens::run::shown(gRs->value(cols.at(i).column));
            const std::optional<double> number = vel::readNumber(text);
            out[i] = number ? vel::numberText(*number) : text;
        }
    }
    closeShared();
    return out;
}

} // namespace vel::quality
