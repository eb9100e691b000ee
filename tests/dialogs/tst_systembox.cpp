// The system message box behind gfMsgBox: touch-sized in the house style,
// Qt's own Korean button words, and the caller's caption, text, icon and
// answer kept exactly.

#include "modaldriver.h"
#include "testfolder.h"

#include "common/messagebox.h"
#include "ui/housestyle.h"
#include "ui/systembox.h"
#include "ui/touchbutton.h"
#include "ui/widgetmessagesink.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QTest>

using namespace vel;
using vel::test::ModalDriver;
using vel::ui::SystemMessageBox;

// gfMsgBox goes through the widget message sink installed in initTestCase, so each call opens a
// SystemMessageBox that the driver can act on.
class tst_SystemBox : public QObject {
    Q_OBJECT
    vel::test::TestFolder m_folder;

private slots:
    void initTestCase()
    {
        vel::ui::applyHouseStyle(*qApp);
        vel::ui::setDisplaySizeOverride(QSize(1920, 1040));
        vel::ui::installWidgetMessageSink();
    }
    void cleanupTestCase()
    {
        // The sink and the display override are removed, so neither outlasts this test case.
        setMessageSink(nullptr);
        vel::ui::setDisplaySizeOverride(QSize());
    }
    void cleanup() { ModalDriver::reset(); }

    void qtsKoreanCatalogueGivesTheButtonWords()
    {
        // Loaded by the house style, from Qt's own translations.
        QVERIFY(vel::ui::installQtTranslations());
        // The expected words are those of Qt's Korean catalogue, which installQtTranslations must
        // have loaded.
        QCOMPARE(vel::ui::standardButtonText(MsgAnswer::Ok), QStringLiteral("확인"));
        QCOMPARE(vel::ui::standardButtonText(MsgAnswer::Cancel), QStringLiteral("취소"));
        // The catalogue's "예(&Y)" and "아니요(&N)" without the keyboard mnemonic.
        QCOMPARE(vel::ui::standardButtonText(MsgAnswer::Yes), QStringLiteral("예"));
        QCOMPARE(vel::ui::standardButtonText(MsgAnswer::No), QStringLiteral("아니요"));
        QCOMPARE(vel::ui::standardButtonText(MsgAnswer::Retry), QStringLiteral("다시 시도"));
    }

    // Each row gives the message, caption, button set and icon, the expected button captions in
    // order, what to press, and the answer gfMsgBox must return.
    void aBoxIsTouchSizedAndAnswersWithTheButtonTouched_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("touch");
        QTest::addColumn<int>("answer");
        QTest::newRow("notice, no icon") << "해당 등록인원의 이전 작업을 완료시켜주세요."
                                         << "Velmorak" << int(MsgButtons::Ok) << int(MsgIcon::None)
                                         << QStringList{"확인"} << "확인" << int(MsgAnswer::Ok);
        // The "cmdOk" and "cmdCancel" rows press by object name; the other rows press by caption.
        QTest::newRow("input error, critical") << "시작시간이 잘못 입력되었습니다."
                                               << "입력오류" << int(MsgButtons::Ok) << int(MsgIcon::Critical)
                                               << QStringList{"확인"} << "cmdOk" << int(MsgAnswer::Ok);
        QTest::newRow("question, yes") << "데이타베이스 연결이 끊어졌습니다. 다시 연결하시겠습니까?"
                                       << "Velmorak" << int(MsgButtons::YesNo) << int(MsgIcon::Question)
                                       << QStringList{"예", "아니요"} << "예" << int(MsgAnswer::Yes);
        QTest::newRow("question, no") << "다시 연결하시겠습니까?"
                                      << "Velmorak" << int(MsgButtons::YesNo) << int(MsgIcon::Exclamation)
                                      << QStringList{"예", "아니요"} << "아니요" << int(MsgAnswer::No);
        QTest::newRow("retry or cancel, cancel")
            << "SQL Error"
            << "오류" << int(MsgButtons::RetryCancel) << int(MsgIcon::Critical) << QStringList{"다시 시도", "취소"}
            << "취소" << int(MsgAnswer::Cancel);
        QTest::newRow("three buttons, cancel")
            << "저장하시겠습니까?"
            << "Velmorak" << int(MsgButtons::YesNoCancel) << int(MsgIcon::Information)
            << QStringList{"예", "아니요", "취소"} << "cmdCancel" << int(MsgAnswer::Cancel);
    }
    void aBoxIsTouchSizedAndAnswersWithTheButtonTouched()
    {
        QFETCH(QString, text);
        QFETCH(QString, caption);
        QFETCH(int, buttons);
        QFETCH(int, icon);
        QFETCH(QStringList, words);
        QFETCH(QString, touch);
        QFETCH(int, answer);

        QStringList shownWords;
        QString shownTitle, shownCaption, shownText;
        bool hasIcon = false;
        QList<QSize> buttonSizes;
        qreal textPoints = 0;
        QSize boxSize;
        // Everything is read inside the action, before the press, because the box closes as soon
        // as a button is touched.
        ModalDriver::onNext<SystemMessageBox>([&](SystemMessageBox *box) {
            shownTitle = box->windowTitle();
            shownCaption = box->titleLabel()->text();
            shownText = box->textLabel()->text();
            // An icon counts only when the icon label exists and holds a pixmap. MsgIcon::None
            // must give neither.
            hasIcon = box->iconLabel() && !box->iconLabel()->pixmap().isNull();
            // QFontInfo reports the point size actually resolved, not just the one requested.
            textPoints = QFontInfo(box->textLabel()->font()).pointSizeF();
            boxSize = box->size();
            for (vel::ui::TouchButton *b : box->buttons()) {
                shownWords << b->caption();
                buttonSizes << b->size();
            }
            vel::test::press(box, touch);
        });
        const MsgAnswer got = gfMsgBox(text, MsgButtons(buttons), MsgIcon(icon), caption);
        QVERIFY(ModalDriver::finish());

        QCOMPARE(int(got), answer);
        // The caption must appear twice: as the window title and in the box's own title label.
        QCOMPARE(shownTitle, caption);
        QCOMPARE(shownCaption, caption);
        QCOMPARE(shownText, text);
        QCOMPARE(hasIcon, MsgIcon(icon) != MsgIcon::None);
        QCOMPARE(shownWords, words);
        // As large as the message forms' buttons (260 x 92) and type (18 pt).
        for (const QSize &s : buttonSizes)
            QVERIFY2(s.width() >= 260 && s.height() >= 92,
                     qPrintable(QStringLiteral("%1x%2").arg(s.width()).arg(s.height())));
        QVERIFY2(textPoints >= 18, qPrintable(QString::number(textPoints)));
        QVERIFY(boxSize.width() >= 640);
        // The box must be at least 640 wide and fit inside the 1920x1040 display override set in
        // initTestCase.
        QVERIFY(boxSize.width() <= 1920 && boxSize.height() <= 1040);
    }

    void aLongTextWrapsInsideTheBox()
    {
        // The text is repeated three times so it must wrap over several lines.
        const QString text = QStringLiteral("[Microsoft][ODBC Driver Manager] 데이터 원본 이름이 없고 기본 드라이버를"
                                            " 지정하지 않았습니다. 서버 연결을 확인하고 다시 시도해 주십시오.")
                                 .repeated(3);
        // The box is built but never shown or run. The checks read its geometry as it stands after
        // construction.
        SystemMessageBox box({text, QStringLiteral("오류"), MsgIcon::Critical, MsgButtons::Ok});
        QLabel *label = box.textLabel();
        // This is the height word wrapping needs at the label's width. The label must be at least
        // that tall, so no line is cut. The label must also end above the first button, and that
        // button must lie inside the box.
        const QRect needed =
            QFontMetrics(label->font()).boundingRect(QRect(0, 0, label->width(), 10000), Qt::TextWordWrap, text);
        QVERIFY2(needed.height() <= label->height(),
                 qPrintable(QStringLiteral("%1 > %2").arg(needed.height()).arg(label->height())));
        QVERIFY(label->geometry().bottom() < box.buttons().first()->geometry().top());
        QVERIFY(box.rect().contains(box.buttons().first()->geometry()));
    }

    // Escape must give the cancelling answer: Ok when Ok is the only button, Cancel whenever
    // Cancel is offered, and No for Yes/No.
    void escapeGivesTheAnswerADesktopBoxGives_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("answer");
        QTest::newRow("ok") << int(MsgButtons::Ok) << int(MsgAnswer::Ok);
        QTest::newRow("ok cancel") << int(MsgButtons::OkCancel) << int(MsgAnswer::Cancel);
        QTest::newRow("retry cancel") << int(MsgButtons::RetryCancel) << int(MsgAnswer::Cancel);
        QTest::newRow("yes no") << int(MsgButtons::YesNo) << int(MsgAnswer::No);
        QTest::newRow("yes no cancel") << int(MsgButtons::YesNoCancel) << int(MsgAnswer::Cancel);
    }
    void escapeGivesTheAnswerADesktopBoxGives()
    {
        QFETCH(int, buttons);
        QFETCH(int, answer);
        ModalDriver::onNext<SystemMessageBox>([](SystemMessageBox *box) { QTest::keyClick(box, Qt::Key_Escape); });
        const MsgAnswer got = gfMsgBox(QStringLiteral("?"), MsgButtons(buttons));
        QVERIFY(ModalDriver::finish());
        QCOMPARE(int(got), answer);
    }
};

QTEST_MAIN(tst_SystemBox)
#include "tst_systembox.moc"
