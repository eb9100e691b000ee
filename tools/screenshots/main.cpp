// Renders every message form and keypad of the terminal to PNG files, the
// way an operator sees them, for review without a panel at hand.
//
//   velmorak-dialog-shots [--out DIR] [--display WIDTHxHEIGHT]
//
// Runs on any Qt platform; with QT_QPA_PLATFORM=offscreen no display is
// needed. The display size (default 1920x1080) sets the scale, as on a panel.

#include "dialogs/frm_msg_001.h"
#include "dialogs/frm_msg_002.h"
#include "dialogs/frm_msg_003.h"
#include "dialogs/frm_msg_004.h"
#include "dialogs/frm_msg_countdown.h"
#include "dialogs/frmkey2.h"
#include "dialogs/frmkey2_letters.h"
#include "ui/housestyle.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTextStream>

namespace {

QString g_out;
QSize g_display(1920, 1080);

// The form as it stands on the panel: drawn over a dimmed full-screen
// backdrop at its real place, and on its own.
void save(QWidget &form, const QString &name)
{
    const QPixmap alone = form.grab();
    alone.save(QDir(g_out).filePath(name + QStringLiteral(".png")));

    QPixmap screen(g_display);
    screen.fill(QColor(232, 236, 241));
    QPainter p(&screen);
    p.fillRect(QRect(QPoint(0, 0), g_display), QColor(0, 0, 0, 60));
    p.drawPixmap(form.pos(), alone);
    p.end();
    screen.save(QDir(g_out).filePath(name + QStringLiteral("_onscreen.png")));
    QTextStream(stdout) << name << ": " << form.width() << "x" << form.height() << " at " << form.x() << "," << form.y()
                        << "\n";
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    vel::ui::applyHouseStyle(app);

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("out"), QStringLiteral("Folder for the PNG files."), QStringLiteral("DIR"),
                      QStringLiteral("screenshots")});
    parser.addOption({QStringLiteral("display"), QStringLiteral("Display size, e.g. 1920x1080."), QStringLiteral("WxH"),
                      QStringLiteral("1920x1080")});
    parser.process(app);
    g_out = parser.value(QStringLiteral("out"));
    QDir().mkpath(g_out);
    const QStringList wh = parser.value(QStringLiteral("display")).split(QLatin1Char('x'));
    if (wh.size() == 2)
        g_display = QSize(wh[0].toInt(), wh[1].toInt());
    vel::ui::setDisplaySizeOverride(g_display);

    {
        frm_MSG_001 f;
        f.Lb_msg->setText(QStringLiteral("저장이 완료되었습니다."));
        save(f, QStringLiteral("frm_MSG_001"));
    }
    {
        frm_MSG_001 f;
        f.Lb_msg->setText(QStringLiteral("미완료인 품번은 작업시작을 눌러주세요."));
        save(f, QStringLiteral("frm_MSG_001_long"));
    }
    {
        frm_MSG_002 f;
        save(f, QStringLiteral("frm_MSG_002"));
    }
    {
        frm_MSG_003 f;
        save(f, QStringLiteral("frm_MSG_003"));
    }
    {
        QLabel deleteType;
        frm_MSG_004 f(&deleteType);
        save(f, QStringLiteral("frm_MSG_004"));
    }
    {
        bool pop = false;
        frm_MSG_Start f(pop);
        save(f, QStringLiteral("frm_MSG_Start"));
        f.Timer2_Timer();
        f.Timer2_Timer();
        save(f, QStringLiteral("frm_MSG_Start_3s"));
    }
    {
        bool pop = false;
        frm_MSG_End f(pop);
        save(f, QStringLiteral("frm_MSG_End"));
    }
    {
        frmKey2 k;
        k.Text2->setText(QStringLiteral("1250"));
        save(k, QStringLiteral("frmKey2"));
    }
    {
        frmKey2_jaju k;
        k.Text2->setText(QStringLiteral("12.57"));
        save(k, QStringLiteral("frmKey2_jaju"));
    }
    {
        frmKey2_English k;
        k.Text2->setText(QStringLiteral("AB-12"));
        save(k, QStringLiteral("frmKey2_English"));
    }
    {
        frmKey2_EnglishandNum k;
        k.Text2->setText(QStringLiteral("M2024"));
        save(k, QStringLiteral("frmKey2_EnglishandNum"));
    }
    return 0;
}
