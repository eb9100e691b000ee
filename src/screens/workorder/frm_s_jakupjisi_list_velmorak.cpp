#include "frm_s_jakupjisi_list_velmorak.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

namespace {
QPointer<frm_S_jakupjisi_list_Velmorak> &slot()
{
    static QPointer<frm_S_jakupjisi_list_Velmorak> p;
    return p;
}
} // namespace

frm_S_jakupjisi_list_Velmorak::frm_S_jakupjisi_list_Velmorak(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frm_S_jakupjisi_list_Velmorak"));
    setWindowTitle(QStringLiteral("작업지시목록"));

    lblWC_name = new QLabel(this);
    lblWC_name->setObjectName(QStringLiteral("lblWC_name"));
    lblWC_name->setAlignment(Qt::AlignCenter);
    QFont f = lblWC_name->font();
    f.setPointSize(28);
    f.setBold(true);
    lblWC_name->setFont(f);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblWC_name);
    layout->addStretch(1);

    Form_Load();
}

void frm_S_jakupjisi_list_Velmorak::Form_Load()
{
    // Full screen at the top left corner.
    QRect area(0, 0, 1920, 1040);
    if (QScreen *s = QGuiApplication::primaryScreen())
        area = s->geometry();
    setGeometry(area);
    lblWC_name->setText(QStringLiteral("작업지시 현황"));
}

frm_S_jakupjisi_list_Velmorak *frm_S_jakupjisi_list_Velmorak::instance()
{
    if (!slot())
        slot() = new frm_S_jakupjisi_list_Velmorak();
    return slot();
}

bool frm_S_jakupjisi_list_Velmorak::isLoaded() { return !slot().isNull(); }

void frm_S_jakupjisi_list_Velmorak::unload()
{
    delete slot().data();
    slot() = nullptr;
}
