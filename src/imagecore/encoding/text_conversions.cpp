#include "imagecore/encoding/text_conversions.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace qm {
namespace {

// Rewrites the "E+07" of the C library with as few digits as asked for.
QString WithExponentDigits(const QString& text, int digits, bool plusSign) {
    const qsizetype mark = text.indexOf(u'E');
    if (mark < 0) {
        return text;
    }
    const int exponent = text.mid(mark + 1).toInt();
    const char* sign = exponent < 0 ? "-" : plusSign ? "+" : "";
    return text.left(mark + 1) + sign + QString::number(std::abs(exponent)).rightJustified(digits, u'0');
}

double RoundToSignificant(double value, int precision) {
    return QString::number(value, 'E', precision - 1).toDouble();
}

QString ShiftLetters(QString text, char16_t fromA, char16_t toA) {
    for (QChar& letter : text) {
        const int index = letter.unicode() - fromA;
        if (index >= 0 && index < 26) {
            letter = QChar(toA + index);
        }
    }
    return text;
}

}  // namespace

QString IEFloatToStrDot(double value) {
    return IEFloatToStrF(value, ffGeneral, 15, 0);
}

QString IEFloatToStrF(double value, TFloatFormat format, int precision, int digits) {
    precision = std::clamp(precision, 1, 17);
    digits = std::clamp(digits, 0, 18);
    switch (format) {
        case ffExponent: return WithExponentDigits(QString::number(value, 'E', precision - 1), digits, true);
        case ffFixed: return QString::number(RoundToSignificant(value, precision), 'f', digits);
        case ffNumber: return QLocale(QLocale::English).toString(RoundToSignificant(value, precision), 'f', digits);
        case ffGeneral: break;
    }
    return WithExponentDigits(QString::number(value, 'G', precision), digits, false);
}

double IEStrToFloatDef(const QString& text, double fallback) {
    bool parsed = false;
    const double value = QString(text).replace(u',', u'.').toDouble(&parsed);
    return parsed && std::isfinite(value) ? value : fallback;
}

int IEStrToIntDef(const QString& text, int fallback) {
    static const QRegularExpression kInteger(R"(\A *([+-]?)(?:([0-9]+)|(?:\$|0?[xX])([0-9A-Fa-f]+))\z)");
    const QRegularExpressionMatch match = kInteger.match(text);
    bool parsed = false;
    if (match.hasCaptured(3)) {
        // All 32 bits may be given: "$FFFFFFFF" is -1.
        const std::uint32_t bits = match.captured(3).toUInt(&parsed, 16);
        return parsed ? static_cast<int>(match.captured(1) == "-" ? 0 - bits : bits) : fallback;
    }
    const int value = match.captured().toInt(&parsed);
    return parsed ? value : fallback;
}

QString IEIntToStr(std::int64_t value) {
    return QString::number(value);
}

QString IEIntToHex(std::uint32_t value, int digits) {
    return QString::number(value, 16).toUpper().rightJustified(digits, u'0');
}

QString IETrim(const QString& text) {
    QStringView rest = text;
    while (!rest.isEmpty() && rest.front() <= u' ') {
        rest = rest.sliced(1);
    }
    while (!rest.isEmpty() && rest.back() <= u' ') {
        rest.chop(1);
    }
    return rest.toString();
}

QString IEUpperCase(QString text) {
    return ShiftLetters(std::move(text), u'a', u'A');
}

QString IELowerCase(QString text) {
    return ShiftLetters(std::move(text), u'A', u'a');
}

QString IECopyStr(const QString& text, int start, int count) {
    return text.mid(std::max(start, 1) - 1, std::max(count, 0));
}

int IEPos(const QString& part, const QString& text) {
    return part.isEmpty() ? 0 : static_cast<int>(text.indexOf(part)) + 1;
}

TIEURLType IEIsURL(const QString& text) {
    const QString lower = IELowerCase(text);
    if (lower.startsWith("http://")) {
        return ieurlHTTP;
    }
    if (lower.startsWith("https://")) {
        return ieurlHTTPS;
    }
    return lower.startsWith("ftp://") ? ieurlFTP : ieurlNone;
}

}  // namespace qm
