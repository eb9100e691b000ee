/*
 * Writes a Script as readable text for the statement trace: a lone SQL step as its bare statement,
 * anything else as one line per step.
 */
#include "script.h"

namespace vel::tsql {

QString Script::text() const
{
    if (steps.size() == 1 && steps.first().kind == Step::Sql)
        return steps.first().sql;
    QString out;
    // Lines carry the step index that jump targets use, e.g. "[0] unless (x > 0) goto 3".
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const Step &s = steps.at(i);
        if (!out.isEmpty())
            out += QLatin1Char('\n');
        switch (s.kind) {
        case Step::Sql: out += QStringLiteral("[%1] %2;").arg(i).arg(s.sql); break;
        case Step::JumpIfFalse:
            out += QStringLiteral("[%1] unless (%2) goto %3").arg(i).arg(s.sql).arg(s.target);
            break;
        case Step::Jump: out += QStringLiteral("[%1] goto %2").arg(i).arg(s.target); break;
        }
    }
    return out;
}

} // namespace vel::tsql
