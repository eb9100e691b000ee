#pragma once
// Statement lines joined the way the screens build them: a line feed before
// every line.

#include <QString>

#include <initializer_list>

namespace vel::test {

inline QString lines(std::initializer_list<const char *> parts)
{
    QString s;
    for (const char *p : parts)
        s += QLatin1Char('\n') + QString::fromUtf8(p);
    return s;
}

inline QString lines(std::initializer_list<QString> parts)
{
    QString s;
    for (const QString &p : parts)
        s += QLatin1Char('\n') + p;
    return s;
}

} // namespace vel::test
