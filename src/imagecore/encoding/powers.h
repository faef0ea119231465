// Powers that are exact for whole exponents, and fractions that approximate a real number.
#pragma once

namespace qm {

// By repeated squaring.
double IEIntPower(int exponent, double base);

double IEPower(double base, double exponent);

// As IEPower, except that a base of 0 gives 0 for negative exponents too.
double IEPowerD(double base, double exponent);

struct Fraction {
    int Numerator = 0;
    int Denominator = 1;
    bool operator==(const Fraction&) const = default;
};

// The first continued-fraction convergent within `tolerance`, or the last that fits 32 bits. Values too
// large or too small for any give 999,999,999 / 1 and 1 / 999,999,999.
Fraction IEFloatToRational(double value, double tolerance);

}  // namespace qm
