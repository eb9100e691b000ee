#pragma once
// The print preview of the terminal's sheets (the process sheet, the route
// sheet): a full-screen form with the pages and four large buttons, "인쇄",
// "확대", "축소" and "닫기". A desktop preview has a title bar with its close
// box and a row of small icons, and the panel's kiosk session has no window
// manager to draw the title bar: nothing would lead out of it.
//
// "인쇄" prints on the machine's default printer at once (no desktop print
// dialog) and closes the preview; with no printer set up it says so and the
// preview stays, instead of writing a file nobody looks for.

#include "ui/modalform.h"

#include <QString>

#include <functional>

class QPrinter;
class QPrintPreviewWidget;

namespace vel::ui {

class TouchButton;

class TouchPrintPreview : public ModalForm {
    Q_OBJECT
public:
    // `paint` paints the sheet on the printer it gets (the preview's pages,
    // then the print).
    TouchPrintPreview(QPrinter *printer, std::function<void(QPrinter *)> paint, const QString &title,
                      QWidget *parent = nullptr);

    QPrintPreviewWidget *view = nullptr;
    TouchButton *btnPrint = nullptr;   // "인쇄"
    TouchButton *btnZoomIn = nullptr;  // "확대"
    TouchButton *btnZoomOut = nullptr; // "축소"
    TouchButton *btnClose = nullptr;   // "닫기"

    // Shows the preview modally; true when the sheet was printed.
    static bool showPreview(QPrinter *printer, std::function<void(QPrinter *)> paint, const QString &title,
                            QWidget *parent = nullptr);

    // The message when no printer is set up.
    static QString noPrinterMessage();

    // Where "인쇄" prints: the default printer's name, empty for none.
    // Tests put a PDF file in its place (empty name: the printer again).
    static void setPrintToFileForTests(const QString &pdfFile);

private:
    void print();
    QPrinter *m_printer;
};

} // namespace vel::ui
