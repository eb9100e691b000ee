#include "script.h"

namespace vel::tsql {

QString Script::text() const
{
    QString out;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const Step &s = steps.at(i);
        if (!out.isEmpty())
            out += QLatin1Char('\n');
        switch (s.kind) {
        case Step::Sql:
            out += s.sql + QLatin1Char(';');
            break;
        case Step::JumpIfTableExists:
            out += QStringLiteral("-- [%1] if table %2%3 exists goto %4").arg(i).arg(s.tempTable ? QStringLiteral("temp.") : QString(), s.table).arg(s.target);
            break;
        case Step::JumpIfTableMissing:
            out += QStringLiteral("-- [%1] if table %2%3 is missing goto %4").arg(i).arg(s.tempTable ? QStringLiteral("temp.") : QString(), s.table).arg(s.target);
            break;
        case Step::Jump:
            out += QStringLiteral("-- [%1] goto %2").arg(i).arg(s.target);
            break;
        }
    }
    return out;
}

} // namespace vel::tsql
