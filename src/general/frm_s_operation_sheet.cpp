/*
 * Asks whether to issue the process sheet for the sheet copy it was built with. On "발행" it hands a
 * print preview a painter that draws that copy, then closes the dialog with Accepted. "닫기" closes
 * it with Rejected. The static open runs the dialog modally on the stack.
 */
#include "frm_s_operation_sheet.h"

#include "ui/housestyle.h"
#include "ui/touchprintpreview.h"

#include <QLabel>
#include <QPrinter>

using vel::ui::TouchButton;

namespace {

const QString kFormName = QStringLiteral("frm_S_operation_sheet");

// Every button shares the white 22-point bold house font and has auto-repeat off, so a held touch
// gives one click; only the name, caption, geometry and back colour differ.
TouchButton *button(QWidget *parent, const char *name, const QString &caption, const QRect &rect, const QColor &back)
{
    auto *b = new TouchButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(rect);
    b->setBackColor(back);
    b->setForeColor(Qt::white);
    b->setFont(vel::ui::houseFont(22, true));
    b->setAutoRepeat(false);
    return b;
}

} // namespace

frm_S_operation_sheet::frm_S_operation_sheet(const vel::print::ProcessSheet &sheet, QWidget *parent)
    : EntryForm(parent, kFormName, QSize(508, 380), QColor(19, 150, 227))
    , m_sheet(sheet)
{
    setWindowTitle(QStringLiteral("공정이동표 발행"));
    lblCaption = addCaption(QStringLiteral("lblCaption"), windowTitle(), QRect(16, 14, 476, 48), 22);
    lblQuestion = addCaption(QStringLiteral("lblQuestion"), QStringLiteral("공정이동표 발행을 하시 겠습니까? "),
                             QRect(16, 90, 476, 110), 18);
    lblQuestion->setWordWrap(true);
    cmdmakestatement =
        button(this, "cmdmakestatement", QStringLiteral("발행"), QRect(48, 240, 196, 110), vel::ui::colors::confirm());
    cmdUnload = button(this, "cmdUnload", QStringLiteral("닫기"), QRect(264, 240, 196, 110), vel::ui::colors::cancel());
    cmdUnload->setGlyph(TouchButton::Glyph::Cancel);

    connect(cmdmakestatement, &QAbstractButton::clicked, this, &frm_S_operation_sheet::cmdmakestatement_Click);
    connect(cmdUnload, &QAbstractButton::clicked, this, &frm_S_operation_sheet::cmdUnload_Click);
    loadCentred();
}

frm_S_operation_sheet::~frm_S_operation_sheet() = default;

void frm_S_operation_sheet::open(const vel::print::ProcessSheet &sheet, QWidget *parent)
{
    // The dialog is a local, so it is destroyed as soon as exec returns and open gives no result
    // back.
    frm_S_operation_sheet form(sheet, parent);
    form.exec();
}

void frm_S_operation_sheet::cmdmakestatement_Click()
{
    // The printer gets the process sheet's own page layout before the preview opens, so the
    // preview and the printed page share one page size and orientation.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(vel::print::processSheetPageLayout());
    printer.setDocName(windowTitle());
    // The painter lambda reads m_sheet through this, so every page it paints comes from the copy
    // taken in the constructor.
    vel::ui::TouchPrintPreview::showPreview(
        &printer, [this](QPrinter *p) { vel::print::paintProcessSheetPage(*p, m_sheet); }, m_sheet.title, this);
    // Printed or not, the sheet has been issued: back to the run screen.
    unloadForm(QDialog::Accepted);
}

void frm_S_operation_sheet::cmdUnload_Click() { unloadForm(QDialog::Rejected); }
