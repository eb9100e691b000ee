#include "sqltext.h"

#include "dbhelpers.h"

#include <QLocale>

#include <cmath>

QString gfSqlStr(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    QString text = value.toString();
    // A NUL ends a literal for the server's parser: the rest of the statement
    // would be read as the literal's continuation. No text of the terminal
    // carries one; a pasted one is dropped.
    text.remove(QChar(0));
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    return text;
}

namespace vel::db {

void queueStatement(const QString &statement)
{
    if (gSqlArr.isEmpty())
        gSqlArr.append(QString());
    gSqlArr.last() = statement;
    gSqlArr.append(QString());
}

} // namespace vel::db

namespace vel {

QString numberText(double value)
{
    if (!std::isfinite(value))
        return QString();
    if (value == 0)
        return QStringLiteral("0");
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

std::optional<double> readNumber(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+')))
        ++i;
    int digits = 0;
    int points = 0;
    for (; i < t.size(); ++i) {
        const char16_t c = t.at(i).unicode();
        if (c >= u'0' && c <= u'9')
            ++digits;
        else if (c == u'.' && points == 0)
            ++points;
        else
            return std::nullopt;
    }
    if (digits == 0)
        return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(t.startsWith(QLatin1Char('+')) ? t.mid(1) : t, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace vel
