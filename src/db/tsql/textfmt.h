#pragma once
// Fast text assembly for the translator: fmt(u"(%1 = %2)", {a, b}) fills the
// numbered places in one pass (QString::arg walks its pattern once per
// argument and allocates each time).

#include <QString>
#include <QStringView>

#include <initializer_list>

namespace vel::tsql {

inline QStringView sv(const QString &s) { return s; }
inline QStringView sv(QStringView s) { return s; }
inline QString sv(QLatin1StringView s) { return QString(s); }
inline QString sv(int v) { return QString::number(v); }
inline QString sv(long v) { return QString::number(v); }
inline QString sv(long long v) { return QString::number(v); }
inline QString sv(unsigned long v) { return QString::number(v); }

inline QString fmt(QStringView pattern, std::initializer_list<QStringView> args)
{
    qsizetype size = pattern.size();
    for (QStringView a : args)
        size += a.size();
    QString out;
    out.reserve(size);
    const QChar *p = pattern.data();
    const qsizetype n = pattern.size();
    qsizetype run = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] == u'%' && i + 1 < n && p[i + 1] >= u'1' && p[i + 1] <= u'9') {
            const qsizetype k = p[i + 1].unicode() - u'1';
            if (k < qsizetype(args.size())) {
                out.append(p + run, i - run);
                out.append(*(args.begin() + k));
                ++i;
                run = i + 1;
            }
        }
    }
    out.append(p + run, n - run);
    return out;
}

} // namespace vel::tsql
