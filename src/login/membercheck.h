#pragma once
// The log-in without widgets: the employee check against B_EMPLOYEE and the
// decision of one press of "OK" (master code, employee check, the attempts
// counted up to the third failure, which ends the program).
//
// The code is remembered as typed (upper-cased), never as quoted for a
// statement: gUserID goes into the User_id columns of every record through
// gfSqlStr, so a code holding a quote must reach them with one quote.

#include <QString>

namespace vel::login {

// The caption of the log-in form; also where its errors are logged.
inline const QString kLogInCaption = QStringLiteral(" 로그인");
// Opens the terminal without an employee record when typed in both boxes.
inline const QString kMasterCode = QStringLiteral("TOVRA");

inline const QString kFailedCaption = QStringLiteral("로그인실패");
inline const QString kFinalMessage = QStringLiteral("비밀번호 3회 오류입니다. 프로그램을 종료합니다.");
// "로그인실패! (n회) 다시 확인하여 주시기 바랍니다."
QString failedMessage(int attempt);
// "<name>님 확인되었습니다."
QString confirmedMessage(const QString &name);

// The employee check, one line at a time, each line followed by CR LF; the
// code and the password go in through gfSqlStr.
QString sqlMemberCheck(const QString &code, const QString &password);

} // namespace vel::login

// True when an employee with this code and password exists; `name` then
// holds its employee_name. `code` and `password` are the values themselves
// (they are quoted here). A query that fails is reported by the error
// handler and gives false, like a wrong password.
bool gfMEMBER_CHECK(const QString &code, const QString &password, QString &name);

namespace vel::login {

// The attempts of one log-in form: the counter starts at 1 and rises with
// each failure; a failure while it stands at 3 or more is the final one.
class LogInAttempts {
public:
    enum class Outcome {
        Accepted, // `code` and `name` of who logged in (name empty for the master code)
        Failed,   // counted failure number `attempt`: failedMessage(attempt)
        Final,    // the third failure: kFinalMessage, then the program ends
    };
    struct Result {
        Outcome outcome = Outcome::Failed;
        QString code; // the code box's text in upper case
        QString name;
        int attempt = 0; // the counter this press was judged at
    };

    // One press of "OK" with the boxes' texts as they stand.
    Result attempt(const QString &codeText, const QString &passwordText);

    int counter() const { return m_counter; }

private:
    int m_counter = 1;
};

} // namespace vel::login
