#include "membercheck.h"

#include "common/busycursor.h"
#include "db/dbhelpers.h"
#include "db/errorlog.h"
#include "db/sqltext.h"

#include <QStringList>

namespace vel::login {

QString failedMessage(int attempt)
{
    return QStringLiteral("로그인실패! (") + QString::number(attempt)
        + QStringLiteral("회) 다시 확인하여 주시기 바랍니다.");
}

QString confirmedMessage(const QString &name) { return name + QStringLiteral("님 확인되었습니다."); }

QString sqlMemberCheck(const QString &code, const QString &password)
{
    // Unlike the other statements (SqlText: a line feed before each line),
    // this one ends every line with a carriage return and line feed.
    static const QString crlf = QStringLiteral("\r\n");
    const QStringList lines = {
        QStringLiteral("SELECT EMP.idx, emp.emp_power,emp.employee_name "),
        QStringLiteral("FROM B_EMPLOYEE EMP"),
        QStringLiteral("WHERE employee_no = "),
        QLatin1Char('\'') + gfSqlStr(code) + QLatin1Char('\''),
        QStringLiteral("AND pwd = "),
        QLatin1Char('\'') + gfSqlStr(password) + QLatin1Char('\''),
    };
    QString sql;
    for (const QString &line : lines)
        sql += line + crlf;
    return sql;
}

LogInAttempts::Result LogInAttempts::attempt(const QString &codeText, const QString &passwordText)
{
    Result r;
    r.code = codeText.toUpper();
    r.attempt = m_counter;
    const QString password = passwordText.toUpper();

    // The master code needs both boxes; alone it is checked like any code.
    bool accepted = r.code == kMasterCode && password == kMasterCode;
    if (!accepted)
        accepted = gfMEMBER_CHECK(r.code, password, r.name);

    if (accepted) {
        r.outcome = Outcome::Accepted;
        return r;
    }
    if (m_counter >= 3) {
        r.outcome = Outcome::Final;
        return r;
    }
    r.outcome = Outcome::Failed;
    ++m_counter;
    return r;
}

} // namespace vel::login

bool gfMEMBER_CHECK(const QString &code, const QString &password, QString &name)
{
    gSql = vel::login::sqlMemberCheck(code, password);
    if (!gfOpenRS(gSql, false)) {
        // gfOpenRS has shown and logged the database's error, which leaves
        // no current error behind; this record names the form it came from.
        gsErrorLog(vel::db::DbError{}, QString(), vel::login::kLogInCaption);
        return false;
    }
    bool found = false;
    if (gRs && !gRs->eof()) {
        name = gRs->value(2).toString();
        found = true;
    }
    if (gRs)
        gRs->Close();
    gRs.reset();
    vel::setHourglass(false);
    return found;
}
