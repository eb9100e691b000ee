#pragma once
// What the self-inspection tests share: rows of the inspection masters,
// standards, stored results and work orders for a test plant; the job a run
// screen hands over; the operator's entries on the screen (the inspection
// keypad on a touched cell, a value typed into a cell) and reading back what
// the grid shows.

#include "dbrows.h"
#include "gridtouch.h"
#include "modaldriver.h"

#include "db/sqltext.h"
#include "dialogs/frmkey2.h"
#include "grid/spreadview.h"
#include "quality/frm_s_jajutest.h"
#include "quality/qualityjob.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QStringList>

namespace inspectionplant {

inline QString q(const QString &v) { return QLatin1Char('\'') + gfSqlStr(v) + QLatin1Char('\''); }

// Item types T1 외관검사 and T2 치수검사; items L01 외관 상태 (T1), L02 전장 길이
// and L03 중량 (T2).
inline QStringList testLists()
{
    return {QStringLiteral("INSERT INTO B_TESTLIST_TYPE (testlist_type_code, testlist_type_name) VALUES "
                           "('T1', '외관검사'), ('T2', '치수검사')"),
            QStringLiteral("INSERT INTO B_TESTLIST (testlist_code, testlist_name, testlist_type_code) VALUES "
                           "('L01', '외관 상태', 'T1'), ('L02', '전장 길이', 'T2'), ('L03', '중량', 'T2')")};
}

inline QString standard(const QString &number, const QString &product, const QString &registered = "1")
{
    return QStringLiteral("INSERT INTO Q_CHOJUNGJONGTEST_STD (process_test_num, product_code, reg_yn, path) "
                          "VALUES (%1, %2, %3, '')")
        .arg(q(number), q(product), q(registered));
}

struct Item {
    QString line;
    QString list;
    QString standardText;
    QString min;
    QString max;
    QString unit;
    int samples = 3;
    int sortby = 1;
};

inline QString item(const QString &standardNo, const Item &i)
{
    return QStringLiteral("INSERT INTO Q_CHOJUNGJONGTEST_STD_SUB (process_test_num_sub, process_test_num, "
                          "testlist_code, spec_std, spec_min, spec_max, spec_unit, process_test_gu, "
                          "process_siryo_su, sortby) VALUES (%1, %2, %3, %4, %5, %6, %7, '게이지', %8, %9)")
        .arg(q(i.line), q(standardNo), q(i.list), q(i.standardText), q(i.min), q(i.max), q(i.unit))
        .arg(i.samples)
        .arg(i.sortby);
}

// A work order of `product` whose own employee is `employee`.
inline QString workOrder(const QString &seq, const QString &product, const QString &employee)
{
    return QStringLiteral("INSERT INTO B_JAKUPJISI_MASTER (SEQ, product_code, EMPLOYEE_No, end_yn) "
                          "VALUES (%1, %2, %3, '2')")
        .arg(q(seq), q(product), q(employee));
}

struct Header {
    QString seq;
    QString product;
    QString standard;
    QString number; // process_num
    QString date = QStringLiteral("2026-12-11");
    int juya = 1;
    QString quantity = QStringLiteral("5");
    QString tester;
    QString check = QStringLiteral("1");
    QString result = QStringLiteral("1");
};

inline QString header(const Header &h)
{
    const bool pass = h.result == QLatin1String("1");
    return QStringLiteral("INSERT INTO Q_CHOJUNGJONGTEST_RESULT (prod_no, seq, product_code, process_test_num, "
                          "process_test_check, process_test_result, process_test_select, process_test_su, "
                          "process_tester_id, lot_no, process_test_date, process_pass_su, process_bad_su, "
                          "process_num, process_juya, bigo, last_date, last_time, user_id) VALUES ('', %1, %2, %3, "
                          "%4, %5, '0', %6, %7, '', %8, %9, %10, %11, %12, '', %8, '080000', 'OLD')")
        .arg(q(h.seq), q(h.product), q(h.standard), q(h.check), q(h.result), h.quantity, q(h.tester), q(h.date),
             pass ? h.quantity : QStringLiteral("0"))
        .arg(pass ? QStringLiteral("0") : h.quantity, q(h.number))
        .arg(h.juya);
}

struct Line {
    QString seq;
    QString product;
    QString standard;
    QString number;
    QString itemLine;
    QStringList x; // x1, x2, x3
    QString judgement;
    int juya = 1;
};

inline QString line(const Line &l)
{
    QStringList x = l.x;
    while (x.size() < 9)
        x << QString();
    QStringList quotedX;
    for (const QString &v : x)
        quotedX << q(v);
    return QStringLiteral("INSERT INTO Q_CHOJUNGJONGTEST_RESULT_SUB (seq, process_test_num, process_test_num_sub, "
                          "process_test_date, product_code, process_num, x1, x2, x3, x4, x5, x6, x7, x8, x9, "
                          "process_check, process_test_result_sub, process_juya, contents_sub, last_date, last_time, "
                          "time, user_id) VALUES (%1, %2, %3, '2026-12-11', %4, %5, %6, '', %7, %8, '', "
                          "'2026-12-11', '080000', '', 'OLD')")
        .arg(q(l.seq), q(l.standard), q(l.itemLine), q(l.product), q(l.number), quotedX.join(QStringLiteral(", ")),
             q(l.judgement))
        .arg(l.juya);
}

// The job a run screen hands over for work order `seq` of `product`.
inline vel::quality::QualityJob job(const QString &seq, const QString &product,
                                    const QString &juya = QStringLiteral("주간"))
{
    vel::quality::QualityJob j;
    j.workOrder = seq;
    j.productCode = product;
    j.pumbun = QStringLiteral("86513-HV000");
    j.productName = QStringLiteral("프론트 범퍼 브라켓 LH");
    j.juya = juya;
    j.date = QStringLiteral("2026-12-12");
    return j;
}

inline int colOf(frm_S_jajutest *s, const QString &id) { return s->ss->colFromId(id); }

inline QString cellOf(frm_S_jajutest *s, int row, const QString &id) { return s->ss->text(colOf(s, id), row); }

// Whether the cell's text is red.
inline bool isRed(frm_S_jajutest *s, int row, const QString &id)
{
    return s->spread().GetForeColor(colOf(s, id), row) == QLatin1String("255");
}

// The next inspection keypad gets `value` and is confirmed; an empty value
// cancels it. Digits and points on their keys, "OK" and "NG" on the result
// keys, any other text typed into the display.
inline void answerKeypad(const QString &value)
{
    vel::test::ModalDriver::onNext<frmKey2_jaju>([value](frmKey2_jaju *k) {
        static const QRegularExpression keys(QStringLiteral("^[0-9][0-9.]*$"));
        if (value.isEmpty())
            vel::test::press(k, QStringLiteral("Command14"));
        else if (value == QLatin1String("OK"))
            vel::test::press(k, QStringLiteral("cmdOK"));
        else if (value == QLatin1String("NG"))
            vel::test::press(k, QStringLiteral("cmd_NG"));
        else if (keys.match(value).hasMatch())
            vel::test::type(k, value);
        else
            k->Text2->setText(value);
        if (!value.isEmpty())
            vel::test::press(k, QStringLiteral("Command13"));
    });
}

// A touch on the cell (row, column `id`) answered on the keypad with `value`.
inline void keyIn(frm_S_jajutest *s, int row, const QString &id, const QString &value)
{
    answerKeypad(value);
    vel::test::touch(s->ss, row, colOf(s, id));
}

// `value` typed into the cell as the grid's own editor does (its change
// event follows), for the columns that take no touch (hidden ones).
inline bool typeIn(frm_S_jajutest *s, int row, const QString &id, const QString &value)
{
    return s->ss->model()->setData(s->ss->model()->index(row - 1, colOf(s, id) - 1), value, Qt::EditRole);
}

} // namespace inspectionplant
