#include "jobregister.h"

#include "common/clock.h"
#include "common/session.h"
#include "db/sqltext.h"

namespace vel::general {

using vel::db::SqlText;

namespace {

const QString kChooseProduct = QStringLiteral("품번을 선택해주십시오.");
const QString kSaved = QStringLiteral("저장이 완료되었습니다.");
const QString kSaveFailed = QStringLiteral("저장 실패");

// The process whose jobs take the serial after the next one.
const QString kSkipProcess = QStringLiteral("IN3");

QString quoted(const QString &value) { return gfSqlStr(value); }

// A value line of the insert: the text between quotes, then a comma.
QString valueLine(const QString &text) { return QStringLiteral("    '") + quoted(text) + QStringLiteral("',"); }

} // namespace

QString sqlRegisterProducts(const QString &processCode, const QString &equipmentCode)
{
    SqlText s;
    s.add(QStringLiteral("SELECT"));
    s.add(QStringLiteral("    B_CAR.car_code as car_code,"));
    s.add(QStringLiteral("    B_CAR.car_name as car_name,"));
    s.add(QStringLiteral("    B_PM.product_code as product_code,"));
    s.add(QStringLiteral("    B_PM.pumbun as pumbun,"));
    s.add(QStringLiteral("    B_PM.product_name as product_name"));
    s.add(QStringLiteral("    FROM B_EQUIPMENT_TIME B_ET"));
    s.add(QStringLiteral("    JOIN B_PRODUCT_MASTER B_PM on B_PM.product_code = B_ET.product_code"));
    s.add(QStringLiteral("    JOIN B_CAR B_CAR on B_PM.car_code = B_CAR.car_code"));
    s.add(QStringLiteral("    WHERE B_ET.process_code = '") + quoted(processCode) + QStringLiteral("'"));
    s.add(QStringLiteral("    AND B_ET.equipment_code = '") + quoted(equipmentCode) + QStringLiteral("'"));
    return s;
}

QString jobNumberExpression(const QString &dayDigits, bool skipOne)
{
    // The day's highest number with its serial raised, the serial kept at
    // three digits; the day's first number when the day has none.
    const QString step = skipOne ? QStringLiteral("2") : QStringLiteral("1");
    const QString next = QStringLiteral("left(MAX(prod_no),8) + Right('000' + Cast(right(Max(prod_no),3) + ") + step
        + QStringLiteral(" as varchar(10)),3)");
    const QString first = quoted(dayDigits) + (skipOne ? QStringLiteral("002") : QStringLiteral("001"));
    return QStringLiteral("    CASE wHEN ") + next + QChar(10) + QStringLiteral("   IS NULL THEN '") + first
        + QStringLiteral("' ELSE ") + next + QStringLiteral(" END");
}

QString sqlInsertJob(const JobRegisterValues &v)
{
    const bool skipOne = v.processCode == kSkipProcess;
    const QString number = jobNumberExpression(v.dayDigits, skipOne);
    const QString day = quoted(v.dayDigits);
    SqlText s;
    s.add(QStringLiteral("Insert into B_JAKUPJISI_MASTER"));
    s.add(QStringLiteral(" ( "));
    s.add(QStringLiteral("   prod_no,"));
    s.add(QStringLiteral("   seq,"));
    s.add(QStringLiteral("   process_code,"));
    s.add(QStringLiteral("   jisi_date,"));
    s.add(QStringLiteral("   equipment_code,"));
    s.add(QStringLiteral("   cproduct_code,"));
    s.add(QStringLiteral("   product_code,"));
    s.add(QStringLiteral("   pumbun,"));
    s.add(QStringLiteral("   palette_code,"));
    s.add(QStringLiteral("   Plan_Qty,"));
    s.add(QStringLiteral("   order_qty,"));
    s.add(QStringLiteral("   end_yn,"));
    s.add(QStringLiteral("   employee_Su,"));
    s.add(QStringLiteral("   employee,"));
    s.add(QStringLiteral("   employee_No,"));
    s.add(QStringLiteral("   Bom_Code,"));
    s.add(QStringLiteral("   Juya_Gubun,"));
    s.add(QStringLiteral("   jisi_time,"));
    s.add(QStringLiteral("   sunbun,"));
    s.add(QStringLiteral("   last_date,"));
    s.add(QStringLiteral("   last_time,"));
    s.add(QStringLiteral("   user_id)"));
    // The values come from a SELECT over the day's jobs rather than a VALUES
    // list: the insert computes the number from the rows it reads under its
    // own write lock (kept on the server until the commit by the hints).
    s.add(QStringLiteral("SELECT"));
    s.add(number + QStringLiteral(","));
    // The job's SEQ: its number followed by the digit 1.
    s.add(number + QStringLiteral("+'1',"));
    s.add(valueLine(v.processCode));
    s.add(valueLine(v.today));
    s.add(valueLine(v.equipmentCode));
    s.add(valueLine(v.productCode));
    s.add(valueLine(v.productCode));
    s.add(valueLine(v.partNumber));
    s.add(QStringLiteral("    '',"));
    s.add(QStringLiteral("    '0',"));
    s.add(QStringLiteral("    '1',"));
    s.add(QStringLiteral("    '1',"));
    s.add(QStringLiteral("    '1',"));
    s.add(QStringLiteral("    '',"));
    s.add(QStringLiteral("    '',"));
    s.add(QStringLiteral("    '',"));
    s.add(QStringLiteral("    '1',"));
    s.add(QStringLiteral("    '',"));
    s.add(QStringLiteral("    '001',"));
    s.add(valueLine(v.today));
    s.add(valueLine(v.changeTime));
    s.add(QStringLiteral("    '") + quoted(v.userId) + QStringLiteral("'"));
    s.add(QStringLiteral(" From B_JAKUPJISI_MASTER WITH (UPDLOCK, HOLDLOCK)"));
    s.add(QStringLiteral(" Where LEFT(PROD_NO,8) = '") + day + QStringLiteral("'"));
    // The serial has three digits: past the day's 999th the number would
    // wrap to 000 (and IN3's skip would pass 999 from 998). Such a save
    // inserts nothing and its batch is refused.
    s.add(QStringLiteral(" HAVING MAX(PROD_NO) IS NULL OR MAX(PROD_NO) < '") + day
          + (skipOne ? QStringLiteral("998'") : QStringLiteral("999'")));
    return s;
}

QString sqlRegisteredNumber(const JobRegisterValues &v)
{
    // The day's highest number among the jobs written with these values in
    // this second. Searched in the day's range of PROD_NO (at most 999 jobs):
    // a test on the machine would have the engine read every job the
    // machine ever had instead.
    SqlText s;
    s.add(QStringLiteral("SELECT MAX(PROD_NO)"));
    s.add(QStringLiteral(" From B_JAKUPJISI_MASTER"));
    s.add(QStringLiteral(" Where LEFT(PROD_NO,8) = '") + quoted(v.dayDigits) + QStringLiteral("'"));
    s.add(QStringLiteral("   AND process_code = '") + quoted(v.processCode) + QStringLiteral("'"));
    s.add(QStringLiteral("   AND product_code = '") + quoted(v.productCode) + QStringLiteral("'"));
    s.add(QStringLiteral("   AND last_date = '") + quoted(v.today) + QStringLiteral("'"));
    s.add(QStringLiteral("   AND last_time = '") + quoted(v.changeTime) + QStringLiteral("'"));
    s.add(QStringLiteral("   AND ISNULL(user_id,'') = '") + quoted(v.userId) + QStringLiteral("'"));
    return s;
}

JobRegisterPlan planJobRegister(const JobRegisterInput &in)
{
    JobRegisterPlan plan;
    // Without a chosen product the job would be written with an empty one.
    if (!in.hasProduct || in.productCode.isEmpty()) {
        plan.early.outcome = JobRegisterOutcome::Refused;
        plan.early.message = kChooseProduct;
        return plan;
    }

    const QDateTime now = vel::now();
    JobRegisterValues &v = plan.values;
    v.processCode = in.processCode;
    v.equipmentCode = in.equipmentCode.trimmed();
    v.productCode = in.productCode;
    v.partNumber = in.partNumber;
    v.today = now.date().toString(QStringLiteral("yyyy-MM-dd"));
    v.dayDigits = now.date().toString(QStringLiteral("yyyyMMdd"));
    v.changeTime = now.time().toString(QStringLiteral("HHmmss"));
    v.userId = gUserID;

    plan.ready = true;
    plan.statements << sqlInsertJob(v);
    plan.expectedRows << 1;
    return plan;
}

JobRegisterResult runJobRegister(const JobRegisterPlan &plan, ConRef con, const QString &location)
{
    if (!plan.ready)
        return plan.early;

    JobRegisterResult r;
    if (!gfExecuteBatchRows(plan.statements, con, location, plan.expectedRows)) {
        r.outcome = JobRegisterOutcome::SaveFailed;
        r.message = kSaveFailed;
        return r;
    }
    r.outcome = JobRegisterOutcome::Saved;
    r.message = kSaved;
    r.number = gfGetValue(sqlRegisteredNumber(plan.values), con, location).toString();
    return r;
}

JobRegisterResult lsJobRegister(const JobRegisterInput &in, ConRef con, const QString &location)
{
    return runJobRegister(planJobRegister(in), con, location);
}

} // namespace vel::general
