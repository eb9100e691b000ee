#include "frm_s_jakupjisi_list_velmorak.h"

#include "ui/housestyle.h"

#include <QLabel>

frm_S_jakupjisi_list_Velmorak::frm_S_jakupjisi_list_Velmorak(QWidget *parent)
    : vel::ui::TouchScreen(parent)
{
    using namespace vel::ui;
    setObjectName(QStringLiteral("frm_S_jakupjisi_list_Velmorak"));
    setWindowTitle(QStringLiteral("작업지시목록"));

    // Title bar across the top, at design coordinates.
    lblWC_name = new QLabel(this);
    lblWC_name->setObjectName(QStringLiteral("lblWC_name"));
    lblWC_name->setGeometry(0, 0, kDesignWidth, 90);
    lblWC_name->setAlignment(Qt::AlignCenter);
    lblWC_name->setAutoFillBackground(true);
    QPalette pal = lblWC_name->palette();
    pal.setColor(QPalette::Window, colors::titleBar());
    pal.setColor(QPalette::WindowText, colors::titleText());
    lblWC_name->setPalette(pal);
    lblWC_name->setFont(houseFont(30, true));

    Form_Load();
}

void frm_S_jakupjisi_list_Velmorak::Form_Load()
{
    lblWC_name->setText(QStringLiteral("작업지시 현황"));
}
