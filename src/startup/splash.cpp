/*
 * Runs the start-up window: it draws its own picture, runs the three load steps and then, one
 * second later, connects to the database and hands over to the home screen. All drawing is done in
 * a fixed 640 by 400 space that productPicture scales to the size asked for. Form_Load must run
 * first because only it starts the one-shot Timer1, and only when the guard, configuration and
 * version check all return Continue. The tick ends the splash either way: it closes the window and
 * emits finished with the decision. The guard is held by reference, so it must outlive the window.
 */
#include "splash.h"
#include "singleinstance.h"

#include "screens/workorder/frm_s_jakupjisi_list_velmorak.h"
#include "ui/forms.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QScreen>
#include <QTimer>
#include <QtMath>

using vel::startup::StartupDecision;

namespace {
// Units of the picture's drawing space and the fixed window size; at 640 by 400 the picture is
// drawn one to one.
constexpr int kWidth = 640;
constexpr int kHeight = 400;

QFont pictureFont(int pixelSize, bool bold)
{
    QFont f(QStringLiteral("NanumGothic"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// A gear outline centred on `c`.
QPainterPath gearPath(QPointF c, qreal outer, qreal inner, int teeth, qreal hole)
{
    QPainterPath p;
    // Four steps per tooth: two points on the outer radius, then two on the inner one. With 14
    // teeth that is 56 steps. The loop runs to steps inclusive, so the last point lands on the
    // first.
    const int steps = teeth * 4;
    for (int i = 0; i <= steps; ++i) {
        const qreal a = 2 * M_PI * i / steps;
        const qreal r = (i % 4 == 0 || i % 4 == 1) ? outer : inner;
        const QPointF pt(c.x() + r * qCos(a), c.y() + r * qSin(a));
        if (i == 0)
            p.moveTo(pt);
        else
            p.lineTo(pt);
    }
    p.closeSubpath();
    // With the odd-even rule, the ellipse inside the outline is left unfilled, which cuts the
    // centre hole.
    p.addEllipse(c, hole, hole);
    p.setFillRule(Qt::OddEvenFill);
    return p;
}
} // namespace

QPixmap FrmSplash::productPicture(const QSize &size)
{
    QPixmap pm(size);
    // A size with another aspect ratio stretches the picture unevenly. For 1280 by 800, sx and sy
    // are both 2.
    const qreal sx = size.width() / qreal(kWidth);
    const qreal sy = size.height() / qreal(kHeight);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(sx, sy);

    // Steel-blue ground with a faint blueprint grid.
    QLinearGradient ground(0, 0, 0, kHeight);
    ground.setColorAt(0, QColor(14, 38, 66));
    ground.setColorAt(1, QColor(28, 76, 122));
    // The gradient covers the whole scaled area, so the pixmap's uninitialised contents never
    // show.
    p.fillRect(QRectF(0, 0, kWidth, kHeight), ground);
    p.setPen(QPen(QColor(255, 255, 255, 18), 1));
    // Grid every 20 units: 33 vertical lines for x from 0 to 640 and 21 horizontal lines for y
    // from 0 to 400.
    for (int x = 0; x <= kWidth; x += 20)
        p.drawLine(QPointF(x, 0), QPointF(x, kHeight));
    for (int y = 0; y <= kHeight; y += 20)
        p.drawLine(QPointF(0, y), QPointF(kWidth, y));

    // Two meshing gears behind the terminal.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 28));
    p.drawPath(gearPath(QPointF(505, 120), 92, 76, 14, 30));
    p.setBrush(QColor(255, 128, 0, 60));
    p.drawPath(gearPath(QPointF(388, 96), 50, 40, 10, 16));

    // The panel terminal: a touch screen on a stand, showing a work-order
    // list and a bar chart.
    p.setBrush(QColor(60, 66, 74));
    p.drawRoundedRect(QRectF(470, 300, 70, 40), 6, 6); // stand
    p.setBrush(QColor(40, 44, 50));
    p.drawRoundedRect(QRectF(380, 150, 250, 165), 12, 12); // bezel
    QLinearGradient glass(0, 162, 0, 303);
    glass.setColorAt(0, QColor(236, 242, 248));
    glass.setColorAt(1, QColor(198, 212, 228));
    p.setBrush(glass);
    p.drawRect(QRectF(392, 162, 226, 141));
    p.setBrush(QColor(255, 128, 0));
    p.drawRect(QRectF(392, 162, 226, 18)); // title bar
    p.setBrush(QColor(120, 136, 156));
    for (int r = 0; r < 5; ++r)
        p.drawRect(QRectF(400, 188 + r * 14, 100, 7)); // list rows
    const int bars[] = {40, 62, 52, 88, 74};
    for (int i = 0; i < 5; ++i) {
        p.setBrush(i == 3 ? QColor(255, 128, 0) : QColor(28, 96, 160));
        // Bars stand on a baseline at y 295. The fourth bar, 88 high, spans y 207 to 295 and is
        // the orange one.
        p.drawRect(QRectF(512 + i * 20, 295 - bars[i], 13, bars[i]));
    }
    p.setBrush(QColor(40, 44, 50));
    p.drawRect(QRectF(440, 338, 130, 8)); // foot

    // Name and line of the product.
    p.setPen(Qt::white);
    p.setFont(pictureFont(56, true));
    p.drawText(QRectF(34, 60, 340, 70), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Velmorak"));
    p.setPen(QColor(255, 128, 0));
    p.setFont(pictureFont(26, true));
    p.drawText(QRectF(38, 128, 340, 36), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Production Terminal"));
    p.setPen(QColor(220, 230, 242));
    p.setFont(pictureFont(20, false));
    p.drawText(QRectF(38, 176, 340, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("생산정보화 시스템"));
    p.drawText(QRectF(38, 206, 340, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("현장 작업실적 단말기"));

    // Orange strip along the bottom.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 128, 0));
    p.drawRect(QRectF(0, kHeight - 14, kWidth, 14));
    p.setPen(QColor(200, 214, 230));
    p.setFont(pictureFont(13, false));
    p.drawText(QRectF(38, 340, 320, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Shop-floor production information"));
    return pm;
}

FrmSplash::FrmSplash(vel::startup::SingleInstanceGuard &guard, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
    , m_guard(guard)
{
    setObjectName(QStringLiteral("FrmSplash"));
    setWindowTitle(QStringLiteral("Velmorak"));
    setFixedSize(kWidth, kHeight);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(rect());
    Image1->setScaledContents(true);
    // The label covers the whole window, so the picture is drawn at the window size and scaled
    // contents only matter if the window is resized.
    Image1->setPixmap(productPicture(size()));

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(20, kHeight - 60, kWidth - 40, 24);
    // Created hidden; Timer1_Timer later sets its text to the connecting message.
    Label1->hide();

    lbl_msg_1 = new QLabel(vel::startup::productLineText(), this);
    lbl_msg_1->setObjectName(QStringLiteral("lbl_msg_1"));
    lbl_msg_1->setGeometry(20, 20, kWidth - 40, 24);
    lbl_msg_1->hide();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    // One tick, one second after Form_Load starts it, and never started when a load step stops the
    // start-up.
    Timer1->setSingleShot(true);
    // The lambda drops the decision that Timer1_Timer returns; callers learn it through
    // finished().
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });

    // Centred on the screen.
    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
}

FrmSplash::~FrmSplash() = default;

StartupDecision FrmSplash::Form_Load()
{
    using namespace vel::startup;
    // Each step's first non-Continue decision is returned as it stands, the later steps are
    // skipped and the timer never starts.
    StartupDecision d = guardSingleInstance(m_guard);
    if (d != StartupDecision::Continue)
        return d;
    d = loadConfiguration();
    if (d != StartupDecision::Continue)
        return d;
    // Kept so versionCheckSettings() can report afterwards what the check ran with; the timeout is
    // 10000 ms unless set before this call.
    m_versionSettings = versionCheckSettingsFromConfig(m_versionTimeoutMs);
    d = lsVersionCheck(m_versionSettings);
    if (d != StartupDecision::Continue)
        return d;
    Timer1->start();
    return StartupDecision::Continue;
}

StartupDecision FrmSplash::Timer1_Timer()
{
    Label1->setText(vel::startup::connectingText());
    Timer1->stop();
    const StartupDecision d = vel::startup::connectDatabase();
    // On failure the window closes, finished carries End, and homeScreen() stays null.
    if (d != StartupDecision::Continue) {
        close();
        emit finished(d);
        return d;
    }
    // The home screen is shown before this window goes, so the program
    // never stands without a window.
    m_home = m_homeLoader ? m_homeLoader() : vel::ui::form<frm_S_jakupjisi_list_Velmorak>();
    m_home->show();
    close();
    emit finished(StartupDecision::Continue);
    return StartupDecision::Continue;
}
