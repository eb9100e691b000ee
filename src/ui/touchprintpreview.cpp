/*
 * Builds the full-screen print preview as a ModalForm: a bar of touch buttons above a
 * QPrintPreviewWidget whose pages come from the caller's paint function. "인쇄" points the shared
 * QPrinter either at a test PDF file or at the default printer, prints the preview and closes the
 * form as Accepted; "닫기" closes it as Rejected. The zoom buttons step the view by a factor of
 * 1.25. showPreview runs the form modally and turns Accepted into true.
 */
#include "touchprintpreview.h"

#include "housestyle.h"
#include "resizer.h"
#include "touchbutton.h"

#include "common/messagebox.h"

#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>

namespace vel::ui {

namespace {

constexpr QSize kDesign(1920, 1040);
constexpr int kBarHeight = 120;

// A function-local static, so one test file name is shared by every preview and outlives each one;
// empty means the real default printer is used.
QString &printFileForTests()
{
    static QString file;
    return file;
}

// Places one bar button at design coordinates with a white caption; auto-repeat is off so a held
// finger presses once, and a glyph is set only when one is given.
TouchButton *barButton(QWidget *parent, const char *name, const QString &caption, const QRect &rect, const QColor &back,
                       TouchButton::Glyph glyph = TouchButton::Glyph::None)
{
    auto *b = new TouchButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(rect);
    b->setBackColor(back);
    b->setForeColor(Qt::white);
    b->setFont(houseFont(24, true));
    b->setAutoRepeat(false);
    if (glyph != TouchButton::Glyph::None)
        b->setGlyph(glyph);
    return b;
}

} // namespace

TouchPrintPreview::TouchPrintPreview(QPrinter *printer, std::function<void(QPrinter *)> paint, const QString &title,
                                     QWidget *parent)
    : ModalForm(parent, QStringLiteral("printPreview"), kDesign, QColor(64, 72, 84))
    , m_printer(printer)
{
    setWindowTitle(title);
    const QColor plain(90, 104, 122);
    btnPrint = barButton(this, "btnPrint", QStringLiteral("인쇄"), QRect(20, 10, 300, 100), colors::confirm(),
                         TouchButton::Glyph::Confirm);
    btnZoomIn = barButton(this, "btnZoomIn", QStringLiteral("확대"), QRect(560, 10, 260, 100), plain);
    btnZoomOut = barButton(this, "btnZoomOut", QStringLiteral("축소"), QRect(840, 10, 260, 100), plain);
    btnClose = barButton(this, "btnClose", QStringLiteral("닫기"), QRect(1600, 10, 300, 100), colors::cancel(),
                         TouchButton::Glyph::Cancel);

    // The view draws on the same printer object that print() later sets up before calling
    // view->print().
    view = new QPrintPreviewWidget(printer, this);
    view->setObjectName(QStringLiteral("previewPages"));
    view->setGeometry(0, kBarHeight, kDesign.width(), kDesign.height() - kBarHeight);
    // The lambda holds its own copy of the paint function and calls it whenever the view asks for
    // its pages.
    connect(view, &QPrintPreviewWidget::paintRequested, this, [paint](QPrinter *p) { paint(p); });

    connect(btnPrint, &QAbstractButton::clicked, this, &TouchPrintPreview::print);
    connect(btnZoomIn, &QAbstractButton::clicked, view, [this] { view->zoomIn(1.25); });
    connect(btnZoomOut, &QAbstractButton::clicked, view, [this] { view->zoomOut(1.25); });
    connect(btnClose, &QAbstractButton::clicked, this, [this] { unloadForm(QDialog::Rejected); });

    loadScaled();
    // The whole display, as the screens stand.
    setGeometry(displayGeometry());
    // Laid out again after scaling: the view starts 10 pixels under the scaled "닫기" button and
    // fills the rest of the form, replacing the design-size geometry set above.
    view->setGeometry(0, btnClose->geometry().bottom() + 10, width(), height() - btnClose->geometry().bottom() - 10);
    view->fitInView();
}

QString TouchPrintPreview::noPrinterMessage()
{
    return QStringLiteral("설정된 프린터가 없어 인쇄할 수 없습니다.\n관리자에게 프린터 설정을 요청하세요.");
}

void TouchPrintPreview::setPrintToFileForTests(const QString &pdfFile) { printFileForTests() = pdfFile; }

void TouchPrintPreview::print()
{
    // A test file name wins: output goes to PDF and no printer lookup happens, so tests print
    // without any printer.
    if (!printFileForTests().isEmpty()) {
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setOutputFileName(printFileForTests());
    } else {
        const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
        // With no default printer the notice is shown and the method returns without unloading, so
        // the preview stays open.
        if (printer.isNull()) {
            gfMsgBox(noPrinterMessage(), MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("알림"));
            return;
        }
        m_printer->setOutputFormat(QPrinter::NativeFormat);
        m_printer->setPrinterName(printer.printerName());
    }
    view->print();
    // Only reached after printing, so an Accepted result means the sheet was sent to print.
    unloadForm(QDialog::Accepted);
}

bool TouchPrintPreview::showPreview(QPrinter *printer, std::function<void(QPrinter *)> paint, const QString &title,
                                    QWidget *parent)
{
    // The form lives on the stack and is destroyed when exec returns; since only print() unloads
    // with Accepted, true means printed.
    TouchPrintPreview preview(printer, std::move(paint), title, parent);
    return preview.exec() == QDialog::Accepted;
}

} // namespace vel::ui
