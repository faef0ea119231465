// Conversions between numbers and text that no locale can change, and the library's string routines.
#pragma once

#include <QString>
#include <cstdint>

namespace qm {

// Up to 15 significant digits, without trailing zeros: "0.25", "1500", "1E-7".
QString IEFloatToStrDot(double value);

// With `precision` significant digits. `digits` is the number of decimals of the fixed and number
// formats (the latter with "," between thousands), and the least digits of an exponent in the other two.
enum TFloatFormat : std::uint8_t { ffGeneral, ffExponent, ffFixed, ffNumber };
QString IEFloatToStrF(double value, TFloatFormat format, int precision, int digits);

// Takes "." or "," as the decimal separator.
double IEStrToFloatDef(const QString& text, double fallback);

// Decimal, or hexadecimal after "$", "x" or "0x". Blanks may lead, nothing may follow.
int IEStrToIntDef(const QString& text, int fallback);

QString IEIntToStr(std::int64_t value);

// In capitals, padded with zeros to at least `digits`.
QString IEIntToHex(std::uint32_t value, int digits);

// Drops blanks and control characters, NUL among them, from both ends.
QString IETrim(const QString& text);

// These change the letters A to Z only.
QString IEUpperCase(QString text);
QString IELowerCase(QString text);

// Positions count from 1; IEPos gives 0 when `part` is empty or absent.
QString IECopyStr(const QString& text, int start, int count);
int IEPos(const QString& part, const QString& text);

enum TIEURLType : std::uint8_t { ieurlNone, ieurlHTTP, ieurlHTTPS, ieurlFTP };
TIEURLType IEIsURL(const QString& text);

}  // namespace qm
