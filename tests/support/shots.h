#pragma once
// Pictures of a dialog for a person to look at: saved alone and over a
// dimmed screen when VELMORAK_SHOTS names a folder, nothing otherwise.

#include <QColor>
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace vel::test {

inline void shoot(QWidget *form, const QString &name)
{
    const QString dir = qEnvironmentVariable("VELMORAK_SHOTS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    const QPixmap alone = form->grab();
    alone.save(QDir(dir).filePath(name + QStringLiteral(".png")));
    QPixmap screen(QSize(1920, 1080));
    screen.fill(QColor(232, 236, 241));
    QPainter p(&screen);
    p.fillRect(screen.rect(), QColor(0, 0, 0, 60));
    p.drawPixmap(form->pos(), alone);
    p.end();
    screen.save(QDir(dir).filePath(name + QStringLiteral("_onscreen.png")));
}

// A screen with a window of its own drawn over it (the on-screen keyboard):
// `over` is that window's picture, `at` where it stands on the screen.
inline void shootWithOverlay(QWidget *under, const QPixmap &over, const QPoint &at, const QString &name)
{
    const QString dir = qEnvironmentVariable("VELMORAK_SHOTS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    QPixmap screen(QSize(1920, 1080));
    screen.fill(QColor(232, 236, 241));
    QPainter p(&screen);
    p.drawPixmap(under->mapToGlobal(QPoint(0, 0)), under->grab());
    p.drawPixmap(at, over);
    p.end();
    screen.save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

} // namespace vel::test
