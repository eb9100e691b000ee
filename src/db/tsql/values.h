#pragma once
// SQL Server's conversions between text, numbers and dates, shared by the
// translator (to fold literals) and the SQL functions (at run time).

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <string_view>

namespace vel::tsql {

// Text to number as CAST/implicit conversion does it. Leading and trailing
// blanks (and tabs/line breaks) are ignored.
//  int: optional sign and digits only; empty text is 0.
//  decimal: sign, digits, one decimal point; no exponent; empty text fails.
//  float: as decimal, with an optional exponent; empty text is 0.
//  bit: 'TRUE'/'FALSE' or an integer (non-zero is 1); empty text is 0.
bool textToInt(std::string_view s, qint64 &out);
bool textToDecimal(std::string_view s, double &out);
bool textToFloat(std::string_view s, double &out);
bool textToBit(std::string_view s, int &out);

// ISNUMERIC: 1 when the text converts to any numeric type (money included:
// currency sign, thousands commas), else 0.
bool isNumericText(std::string_view s);

// The messages SQL Server gives for failed conversions.
QString conversionFailed(std::string_view value, const char *typeName); // int, bigint, bit, smallint...
QString decimalConversionFailed(); // "Error converting data type varchar to numeric."
QString floatConversionFailed();   // "Error converting data type varchar to float."
QString dateConversionFailed();    // "Conversion failed when converting date and/or time from character string."
QString divideByZero();            // "Divide by zero error encountered."
QString numericOverflow();         // "Arithmetic overflow error converting numeric to data type numeric."
QString intOverflow(const char *typeName); // "Arithmetic overflow error converting expression to data type int."

// Rounds half away from zero to `scale` decimals (what conversion to
// NUMERIC(p,s) does).
// 10 to the power n; from a table for 0..22 (each exactly a double, as
// std::pow gives them), which the decimal functions ask for on every row.
double powerOfTen(int n);
double roundHalfAway(double v, int scale);
// Whether |v| fits NUMERIC(precision, scale).
bool fitsDecimal(double v, int precision, int scale);

// Decimals of more significant digits than a double keeps (over 15) are
// exact text: "12345678901234567.89". The number written in `s` (sign,
// digits, one point, no exponent) rounded half away from zero to `scale`
// decimals, as that text; false when it is not such a number, with
// `overflow` set when it does not fit NUMERIC(precision, scale).
bool exactDecimal(std::string_view s, int precision, int scale, QByteArray &out, bool &overflow);
// Significant digits of a number written as above (leading zeros left out).
int significantDigits(std::string_view s);

// Number to text as CAST(... AS VARCHAR) gives it.
QByteArray intToText(qint64 v);
QByteArray decimalToText(double v, int scale); // fixed scale: 12.500
QByteArray floatToText(double v);              // at most 6 significant digits: 1.23457e+006
// CONVERT's float styles: 1 gives 8 significant digits (1.0000000e-001), 2
// gives 16 (1.000000000000000e-001), 0 the above.
QByteArray floatToText(double v, int style);

// Datetime values are stored as "yyyy-MM-dd HH:mm:ss.zzz" text.
QByteArray canonicalDateTime(const QDateTime &t);        // also rounds to SQL Server's 1/300 s ticks
bool textToDateTime(std::string_view s, QDateTime &out); // empty text gives 1900-01-01
// The same with CONVERT's input style: 1/101 and 110 read month/day/year,
// 3/103, 4/104 and 5/105 day/month/year (styles under 100: two-digit years).
bool textToDateTime(std::string_view s, QDateTime &out, int style);
// Whether a value is within DATETIME's range (years 1753 to 9999).
bool dateTimeInRange(const QDateTime &t);
// Days since 1900-01-01 (fraction = time of day) to a datetime.
QDateTime daysToDateTime(double days);
// CONVERT(varchar, datetime, style); false for a style that is not known.
bool dateTimeToText(const QDateTime &t, int style, QByteArray &out);
bool isKnownDateStyle(int style);

} // namespace vel::tsql
