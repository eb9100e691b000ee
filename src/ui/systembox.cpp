/*
 * Builds a frameless, always-on-top modal message box laid out by hand from design numbers
 * multiplied by the display scale, and runs it through ask, which returns the answer of the button
 * pressed. Button captions come from Qt's translated standard-button texts, which
 * installQtTranslations loads in Korean. finish records the answer and ends exec; Escape and a
 * window close go through escapeAnswer, so the box either ends with a fitting answer or stays
 * open.
 */
#include "systembox.h"

#include "housestyle.h"
#include "touchbutton.h"
#include "touchguard.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QRegularExpression>
#include <QStyle>
#include <QTranslator>

#include <algorithm>
#include <cmath>

namespace vel::ui {

namespace {

// Design sizes (pixels at 1920 x 1040), scaled like the message forms.
constexpr int kMinWidth = 720;
constexpr int kMargin = 28;
constexpr int kTitleH = 60;
constexpr int kIcon = 80;
constexpr int kGap = 24;
constexpr int kButtonW = 260; // the message forms' confirm picture
constexpr int kButtonH = 92;
constexpr int kMaxTextH = 520;

QList<MsgAnswer> answersOf(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok: return {MsgAnswer::Ok};
    case MsgButtons::OkCancel: return {MsgAnswer::Ok, MsgAnswer::Cancel};
    case MsgButtons::RetryCancel: return {MsgAnswer::Retry, MsgAnswer::Cancel};
    case MsgButtons::YesNo: return {MsgAnswer::Yes, MsgAnswer::No};
    case MsgButtons::YesNoCancel: return {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel};
    }
    // A value outside the enum gets a single OK button.
    return {MsgAnswer::Ok};
}

QString objectNameOf(MsgAnswer a)
{
    switch (a) {
    case MsgAnswer::Ok: return QStringLiteral("cmdOk");
    case MsgAnswer::Cancel: return QStringLiteral("cmdCancel");
    case MsgAnswer::Retry: return QStringLiteral("cmdRetry");
    case MsgAnswer::Yes: return QStringLiteral("cmdYes");
    case MsgAnswer::No: return QStringLiteral("cmdNo");
    }
    return QString();
}

// Retry counts as affirmative, so it gets the confirm colour and glyph.
bool isAffirmative(MsgAnswer a) { return a == MsgAnswer::Ok || a == MsgAnswer::Yes || a == MsgAnswer::Retry; }

QStyle::StandardPixmap pixmapOf(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Information: return QStyle::SP_MessageBoxInformation;
    case MsgIcon::Exclamation: return QStyle::SP_MessageBoxWarning;
    case MsgIcon::Question: return QStyle::SP_MessageBoxQuestion;
    case MsgIcon::Critical: return QStyle::SP_MessageBoxCritical;
    case MsgIcon::None: break;
    }
    // The constructor asks for a pixmap only when the icon is not None.
    return QStyle::SP_CustomBase;
}

// "예(&Y)" -> "예", "&Cancel" -> "Cancel", "A && B" -> "A & B".
QString withoutMnemonic(QString text)
{
    static const QRegularExpression bracketed(QStringLiteral("\\s*\\(&[^)]\\)"));
    text.remove(bracketed);
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&')) {
            // A doubled ampersand keeps its second one and skips past it; a single ampersand is
            // dropped.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&'))
                out += text.at(++i);
            continue;
        }
        out += text.at(i);
    }
    return out;
}

} // namespace

bool installQtTranslations()
{
    // One translator per process; a failed load leaves this null, so a later call tries again.
    static QTranslator *installed = nullptr;
    if (installed)
        return true;
    auto *t = new QTranslator(QCoreApplication::instance());
    // The file is looked up as a Korean qtbase translation in Qt's own translations folder.
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // The terminal speaks Korean whatever the panel's system language is.
    if (!t->load(QLocale(QLocale::Korean, QLocale::SouthKorea), QStringLiteral("qtbase"), QStringLiteral("_"),
                 folder)) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    installed = t;
    return true;
}

QString standardButtonText(MsgAnswer answer)
{
    // The texts and context Qt's own standard buttons are translated with.
    const char *source = "OK";
    switch (answer) {
    case MsgAnswer::Ok: source = "OK"; break;
    case MsgAnswer::Cancel: source = "Cancel"; break;
    case MsgAnswer::Retry: source = "Retry"; break;
    case MsgAnswer::Yes: source = "&Yes"; break;
    case MsgAnswer::No: source = "&No"; break;
    }
    // Without a loaded translation, translate gives back the source, so the English text shows,
    // minus its mnemonic.
    return withoutMnemonic(QCoreApplication::translate("QPlatformTheme", source));
}

SystemMessageBox::SystemMessageBox(const MessageRequest &request, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_request(request)
{
    installTouchGuard();
    setObjectName(QStringLiteral("SystemMessageBox"));
    setWindowTitle(request.caption);
    setModal(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colors::screenBackground());
    setPalette(pal);

    m_scale = displayScale();
    // Every design number goes through px: 260 at scale 0.75 gives 195.
    const auto px = [this](double design) { return int(std::lround(design * m_scale)); };
    const QList<MsgAnswer> answers = answersOf(request.buttons);
    const int n = int(answers.size());
    // Two buttons need 2 × 260 + 24 + 2 × 28 = 600, so the 720 minimum holds; three need 884.
    const int designW = std::max(kMinWidth, n * kButtonW + (n - 1) * kGap + 2 * kMargin);

    // The caption as the form's own title band: the terminal runs without a
    // window manager's title bar, and the caption is part of the message.
    m_title = new QLabel(request.caption, this);
    m_title->setObjectName(QStringLiteral("lblCaption"));
    m_title->setGeometry(0, 0, px(designW), px(kTitleH));
    m_title->setAutoFillBackground(true);
    m_title->setIndent(px(kMargin));
    QPalette titlePal = m_title->palette();
    titlePal.setColor(QPalette::Window, colors::titleBar());
    titlePal.setColor(QPalette::WindowText, colors::titleText());
    m_title->setPalette(titlePal);
    // Font sizes are multiplied by the same scale as the geometry.
    m_title->setFont(houseFont(16 * m_scale, true));

    // Icon and text both start one gap below the title band, at design 84.
    const int top = kTitleH + kGap;
    int textLeft = kMargin;
    if (request.icon != MsgIcon::None) {
        m_icon = new QLabel(this);
        m_icon->setObjectName(QStringLiteral("lblIcon"));
        m_icon->setGeometry(px(kMargin), px(top), px(kIcon), px(kIcon));
        const QIcon icon = style()->standardIcon(pixmapOf(request.icon), nullptr, this);
        m_icon->setPixmap(icon.pixmap(QSize(px(kIcon), px(kIcon))));
        m_icon->setScaledContents(true);
        // Beside an icon the text starts at 28 + 80 + 24 = 132.
        textLeft = kMargin + kIcon + kGap;
    }

    // The text in the message forms' type (18 point bold), wrapped.
    m_text = new QLabel(request.text, this);
    m_text->setObjectName(QStringLiteral("lblText"));
    m_text->setFont(namedFont(QStringLiteral("굴림"), 18 * m_scale, true));
    m_text->setWordWrap(true);
    // Plain text, so markup in a message is shown as typed.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_text->setTextInteractionFlags(Qt::NoTextInteraction);
    const int textW = px(designW - textLeft - kMargin);
    const QRect needed =
        QFontMetrics(m_text->font()).boundingRect(QRect(0, 0, textW, px(kMaxTextH)), Qt::TextWordWrap, request.text);
    // The wrapped height plus 8, at least the icon's height and at most 520 design pixels: at
    // scale 1, text needing 40 gets 80.
    const int textH = std::min(px(kMaxTextH), std::max(px(kIcon), needed.height() + px(8)));
    m_text->setGeometry(px(textLeft), px(top), textW, textH);

    // Buttons sit a gap plus 4 below the text's measured height.
    const int buttonsTop = px(top) + textH + px(kGap + 4);
    const int rowW = n * px(kButtonW) + (n - 1) * px(kGap);
    // Each part is rounded on its own, so the row width is summed from the scaled parts before
    // centring.
    int x = (px(designW) - rowW) / 2;
    for (const MsgAnswer a : answers) {
        auto *b = new TouchButton(standardButtonText(a), this);
        b->setObjectName(objectNameOf(a));
        b->setProperty("answer", int(a));
        b->setGeometry(x, buttonsTop, px(kButtonW), px(kButtonH));
        b->setFont(houseFont(22 * m_scale, true));
        b->setBackColor(isAffirmative(a) ? colors::confirm() : colors::cancel());
        b->setForeColor(Qt::white);
        b->setGlyph(isAffirmative(a) ? TouchButton::Glyph::Confirm : TouchButton::Glyph::Cancel);
        // Each button ends the box with its own answer.
        connect(b, &QAbstractButton::clicked, this, [this, a] { finish(a); });
        m_buttons.append(b);
        x += px(kButtonW) + px(kGap);
    }
    // The height follows the measured text: the buttons, then a gap below them.
    setFixedSize(px(designW), buttonsTop + px(kButtonH) + px(kGap));

    // Centred on the window that asked, else on the display.
    const QRect over = parentWidget() ? parentWidget()->window()->geometry() : displayGeometry();
    move(over.center() - QPoint(width() / 2, height() / 2));
}

void SystemMessageBox::finish(MsgAnswer answer)
{
    m_answer = answer;
    // m_finishing lets any close event after this through without replacing the answer.
    m_finishing = true;
    done(QDialog::Accepted);
}

bool SystemMessageBox::escapeAnswer(MsgAnswer &answer) const
{
    const QList<MsgAnswer> answers = answersOf(m_request.buttons);
    // Cancel is preferred to No: YesNoCancel gives Cancel, YesNo gives No, Ok alone gives Ok.
    for (MsgAnswer a : {MsgAnswer::Cancel, MsgAnswer::No}) {
        if (answers.contains(a)) {
            answer = a;
            return true;
        }
    }
    if (answers.size() == 1) {
        answer = answers.first();
        return true;
    }
    return false;
}

void SystemMessageBox::reject()
{
    MsgAnswer a;
    // Escape ends the box only when escapeAnswer finds an answer.
    if (escapeAnswer(a))
        finish(a);
}

void SystemMessageBox::closeEvent(QCloseEvent *event)
{
    MsgAnswer a;
    if (m_finishing) {
        QDialog::closeEvent(event);
    } else if (escapeAnswer(a)) {
        // A window close without a button takes the escape answer and is let through.
        m_answer = a;
        m_finishing = true;
        QDialog::closeEvent(event);
    } else {
        // An ignored close keeps the box open when no answer fits.
        event->ignore();
    }
}

void SystemMessageBox::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    // The dark edge of the terminal's own forms.
    QPainter p(this);
    // At least 2 pixels: scale 1 gives int(3.5) = 3.
    const int w = std::max(2, int(3 * m_scale + 0.5));
    p.setPen(QPen(QColor(30, 36, 46), w));
    p.setBrush(Qt::NoBrush);
    // Inset by half the pen so the whole stroke falls inside the box.
    p.drawRect(QRectF(rect()).adjusted(w / 2.0, w / 2.0, -w / 2.0, -w / 2.0));
}

MsgAnswer SystemMessageBox::ask(const MessageRequest &request, QWidget *parent)
{
    // A local dialog: exec blocks until finish or a close ends it, and the answer is read before
    // the box goes.
    SystemMessageBox box(request, parent);
    box.exec();
    return box.answer();
}

} // namespace vel::ui
