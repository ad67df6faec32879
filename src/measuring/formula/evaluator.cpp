/*
 * Runs compiled postfix code and returns its value. CalcExpression resets the success flag and
 * hands the code to a Machine, which walks the items once: operands are pushed, operators and
 * functions replace the top. Two outcomes besides a number are kept apart: a missing value gives
 * the kNoValue marker while CalcOk stays true, and an error goes through CalcError, which clears
 * CalcOk and ends the run. Callers must therefore check CalcOk before using the result.
 */
#include "measuring/formula/evaluator.h"

#include "foundation/time/markers.h"
#include "measuring/formula/humidity.h"
#include "measuring/formula/symbols.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace measuring::formula {

namespace {

using foundation::time::kNoValue;

// These constants carry eight to ten significant digits, not full double precision, and this
// reaches the results: arcSine(1) returns exactly 1.570796327.
constexpr double kHalfPi10 = 1.570796327;
constexpr double kLog10E10 = 0.434294481;
constexpr double kLog2E10 = 1.442695041;
constexpr double kDegPerRad10 = 57.29577951;
constexpr double kRadPerDeg10 = 0.017453292;
// Bounds the magnitude of b * ln(a) in power(): 10^37 gives about 85.2 and passes, 10^38 gives
// about 87.5 and is refused, and so is 10^-38.
constexpr double kPowerLimit = 86.0;

// 0!, 8!, 16!, 24! and 32!: the factorial multiplies at most seven factors onto one of these.
constexpr std::array<double, 5> kFactorialSeeds = {1.0, 40320.0, 20922789888000.0, 6.204484017332394e23,
                                                   2.631308369336935e35};

// Each thread seeds its own engine on first use, so concurrent evaluations need no lock.
std::mt19937_64& generator() {
    thread_local std::mt19937_64 engine{std::random_device{}()};
    return engine;
}

// One evaluation; every operation reports its domain errors through fail().
class Machine {
public:
    Machine(FormulaContext& context, const TVarTab& table) : context_(context), table_(table) {}

    // The topmost value lives in top, and stack_ holds only those below it. The first operand
    // pushes the initial 0.0 as a placeholder. For "2 3 +": after 2, depth is 1 and top is 2;
    // after 3, depth is 2 and top is 3; plus takes the 2 back, leaving depth 1 and top 5.
    double run(const CompiledFormula& compiled) {
        double top = 0.0;
        int depth = 0;
        for (const CodeItem& item : compiled.code) {
            if (item.Token == tkConst || item.Token == tkVar) {
                stack_[static_cast<std::size_t>(depth++)] = top;
                if (item.Token == tkConst) {
                    top = item.Number;
                } else {
                    if (item.Index < 1 || item.Index > table_.count()) {
                        CalcError(context_, 0, formulaText(328), 328);  // code of another table
                        return kNoValue;
                    }
                    top = table_.value(item.Index);
                    // A variable without a value leaves the whole formula without one. This is no
                    // error, so CalcOk stays true.
                    if (top == kNoValue) {
                        return kNoValue;
                    }
                }
            } else {
                if (top == kNoValue) {
                    return kNoValue;
                }
                if (item.Token >= tkPlus && item.Token <= tkPower) {
                    if (depth == 0) {
                        CalcError(context_, 0, formulaText(326), 326);
                        return kNoValue;
                    }
                    const double a = stack_[static_cast<std::size_t>(--depth)];
                    if (a == kNoValue) {
                        return kNoValue;  // a marker deeper in the stack does not join the arithmetic
                    }
                    top = binary(item.Token, a, top);
                } else if (item.Token == tkNeg || isFunction(item.Token)) {
                    top = unary(item.Token, top);
                } else {
                    CalcError(context_, 0, formulaText(326), 326);
                }
                // One test catches overflow from every operation above: an exponential of 1000
                // yields infinity and becomes kind 1 here. It is skipped once CalcOk is false, so
                // an error already reported is not overwritten.
                if (context_.CalcOk && top != kNoValue && !std::isfinite(top)) {
                    CalcError(context_, 1, QString());
                }
            }
            // When depth reaches kStackSize the last slot has just been filled; stopping here
            // keeps the next push from writing past the array.
            if (depth >= kStackSize) {
                CalcError(context_, 0, formulaText(327), 327);
            }
            if (!context_.CalcOk) {
                break;
            }
        }
        return top;
    }

private:
    void fail(int kind, const QString& message) { CalcError(context_, kind, message); }
    void failText(int id) { fail(3, formulaText(id)); }

    // Trunc or Round into an integer within [low, high]; NaN and values beyond are kind 3.
    bool toInteger(double x, bool round, double low, double high, std::int64_t& out) {
        const double r = round ? std::nearbyint(x) : std::trunc(x);
        // The negated form also refuses NaN, for which both comparisons are false. Casting such a
        // value to an integer would be undefined.
        if (!(r >= low && r <= high)) {
            fail(3, QStringLiteral("Trunc(x): x out of range"));
            return false;
        }
        out = static_cast<std::int64_t>(r);
        return true;
    }
    // The whole 64-bit range as doubles: -2^63 up to 2^63 - 1024, the largest double below 2^63.
    static constexpr double kInt64Low = -9223372036854775808.0;
    // 2^63 - 1 has no exact double and would round up to 2^63, which the cast could not hold.
    static constexpr double kInt64High = 9223372036854774784.0;
    bool toInt64(double x, std::int64_t& out, bool round = false) {
        return toInteger(x, round, kInt64Low, kInt64High, out);
    }
    bool toInt32(double x, std::int64_t& out) { return toInteger(x, false, -2147483647.0, 2147483647.0, out); }

    // Handle and index are truncated, so 3.9 means 3. The range check comes before the test for a
    // line source, so a handle out of range is an error even when there is no source.
    double line(LineFunction function, double handle, double index = 0.0) {
        std::int64_t h = 0;
        std::int64_t i = 0;
        if (!toInt32(handle, h) || !toInt32(index, i)) {
            return 0.0;
        }
        if (context_.lines == nullptr) {
            return kNoValue;
        }
        return context_.lines->lineValue(function, static_cast<std::int32_t>(h),
                                         static_cast<std::int32_t>(i));
    }

    double binary(int token, double a, double b) {
        std::int64_t x = 0;
        std::int64_t y = 0;
        switch (token) {
            case tkPlus:
                return a + b;
            case tkLess:
                // Comparisons yield 1 or 0 as ordinary numbers, so (3 > 2) * 5 is 5.
                return a < b ? 1.0 : 0.0;
            case tkEqual:
                return a == b ? 1.0 : 0.0;
            case tkGreater:
                return a > b ? 1.0 : 0.0;
            case tkMinus:
                return a - b;
            case tkTimes:
                return a * b;
            case tkSlash:
                if (b == 0.0) {
                    fail(2, QString());
                    return 0.0;
                }
                return a / b;
            case tkDiv:
            case tkMod:
                // Operands are cut to whole numbers first: 7.9 DIV 2.9 is 7 / 2, giving 3. The
                // zero test must follow the conversion, since a divisor of 0.5 becomes 0.
                if (!toInt64(a, x) || !toInt64(b, y)) {
                    return 0.0;
                }
                if (y == 0) {
                    fail(2, QString());
                    return 0.0;
                }
                if (y == -1) {
                    // Negating the lowest value leaves the range; the hardware division would trap.
                    if (token == tkDiv && x == std::numeric_limits<std::int64_t>::min()) {
                        fail(1, QString());
                        return 0.0;
                    }
                    return token == tkDiv ? -static_cast<double>(x) : 0.0;
                }
                // Division truncates toward zero and the remainder takes the dividend's sign: x =
                // -7 and y = 3 give -2 and -1.
                return static_cast<double>(token == tkDiv ? x / y : x % y);
            case tkI:
            case tkIndex:
                return line(LineFunction::Index, a, b);
            case tkGgt:
            case tkKgv: {
                if (!toInt32(a, x) || !toInt32(b, y)) {
                    return 0.0;
                }
                const std::int64_t g = gcd(x, y);
                if (token == tkGgt) {
                    return static_cast<double>(g);
                }
                // For 4 and 6, g is 2 and the result 6 * 2 = 12. Both factors stay within 31 bits
                // of magnitude, so 64 bits hold the product. g is 0 only when both operands are 0.
                return g == 0 ? 0.0 : static_cast<double>(y * (x / g));
            }
            case tkTp:
                return Taupunkt(a, b);
            case tkAh:
                return AbsHum(a, b);
            case tkAhkg: {
                // Table indexes begin at 1, so 0 means there is no such entry and
                // kStandardPressure takes its place.
                const int baro = table_.baroIndex();
                return AbsHumgKG(a, b, baro != 0 ? table_.value(baro) : kStandardPressure);
            }
            case tkPower:
                return power(a, b);
            default:
                return 0.0;
        }
    }

    // Euclid's algorithm on the magnitudes: 12 and 18 go through (18, 12), (12, 6) and (6, 0) to
    // 6.
    static std::int64_t gcd(std::int64_t a, std::int64_t b) {
        a = a < 0 ? -a : a;
        b = b < 0 ? -b : b;
        while (b != 0) {
            const std::int64_t r = a % b;
            a = b;
            b = r;
        }
        return a;
    }

    double power(double a, double b) {
        if (a == 0.0 && b == 0.0) {
            return 1.0;
        }
        if (a > 0.0) {
            const double l = b * std::log(a);
            if (std::fabs(l) > kPowerLimit) {
                failText(1134);
                return 0.0;
            }
            return std::exp(l);
        }
        const double n = std::trunc(b);
        if (std::fabs(n) < std::fabs(b)) {
            failText(1135);
            return 0.0;
        }
        if (a == 0.0) {
            return 0.0;
        }
        const double l = b * std::log(std::fabs(a));
        if (std::fabs(l) > kPowerLimit) {
            failText(1134);
            return 0.0;
        }
        // The logarithm was taken of the magnitude, so the sign comes from the parity of the
        // exponent: (-2)^3 computes 8 and returns -8.
        return std::fmod(n, 2.0) == 0.0 ? std::exp(l) : -std::exp(l);
    }

    double tangent(double x) {
        const double c = std::cos(x);
        if (c == 0.0) {
            failText(1141);
            return 0.0;
        }
        return std::sin(x) * (1.0 / c);
    }

    // textId lets arc sine and arc cosine share this code and still report their own texts.
    double arcSine(double x, int textId) {
        if (std::fabs(x) > 1.0) {
            failText(textId);
            return 0.0;
        }
        // Handled apart because the formula below would divide by sqrt(0).
        if (std::fabs(x) == 1.0) {
            return x * kHalfPi10;
        }
        return std::atan(x / std::sqrt(1.0 - x * x));
    }

    // This form stays finite for large x: exp overflows to infinity, the quotient becomes 0 and
    // the result 1.
    double tanh(double x) { return 1.0 - 2.0 / (std::exp(2.0 * x) + 1.0); }

    double factorial(double x) {
        std::int64_t n = 0;
        if (!toInt64(x, n, true)) {
            return 0.0;
        }
        if (n < 0) {
            failText(1129);
            return 0.0;
        }
        if (n > 170) {
            return HUGE_VAL;  // beyond the double range: kind 1
        }
        double product = 1.0;
        std::int64_t k = 1;
        // Starts from the largest stored factorial not above n: for n = 10 the seed is 40320 and k
        // begins at 9, giving 40320 * 9 * 10 = 3628800. From 40 to 170 the product is built from
        // 1.
        if (n <= 39) {
            product = kFactorialSeeds[static_cast<std::size_t>(n / 8)];
            k = (n / 8) * 8 + 1;
        }
        for (; k <= n; ++k) {
            product *= static_cast<double>(k);
        }
        return product;
    }

    double random(double x) {
        std::int64_t n = 0;
        if (!toInt64(x, n, true)) {
            return 0.0;
        }
        // The distribution needs an upper bound not below 0, so zero and negative arguments end
        // here. For x = 6 the result is a whole number from 0 to 5.
        if (n <= 0) {
            return 0.0;
        }
        std::uniform_int_distribution<std::int64_t> pick(0, n - 1);
        return static_cast<double>(pick(generator()));
    }

    double unary(int token, double x) {
        switch (token) {
            case tkNeg:
                return -x;
            case tkSqr:
                return x * x;
            case tkSqrt:
                if (x < 0.0) {
                    fail(3, QStringLiteral("Sqrt(x): x <= 0"));
                    return 0.0;
                }
                return std::sqrt(x);
            case tkExp:
                return std::exp(x);
            case tkLn:
            case tkLg:
            case tkLd:
                if (x <= 0.0) {
                    if (token == tkLn) {
                        fail(3, QStringLiteral("ln(x): x <= 0"));
                    } else {
                        failText(token == tkLg ? 1132 : 1133);
                    }
                    return 0.0;
                }
                return std::log(x) * (token == tkLn ? 1.0 : token == tkLg ? kLog10E10 : kLog2E10);
            case tkRand:
                return random(x);
            case tkMean:
                return line(LineFunction::Mean, x);
            case tkMin:
                return line(LineFunction::Min, x);
            case tkMax:
                return line(LineFunction::Max, x);
            case tkLast:
                return line(LineFunction::Last, x);
            case tkFirst:
                return line(LineFunction::First, x);
            case tkSum:
                return line(LineFunction::Sum, x);
            case tkVMin:
                return line(LineFunction::VMin, x);
            case tkVMax:
                return line(LineFunction::VMax, x);
            case tkSin:
                return std::sin(x);
            case tkCos:
                return std::cos(x);
            case tkTan:
                return tangent(x);
            case tkCot: {
                if (x == std::trunc(x / kHalfPi10) * kHalfPi10) {
                    failText(1142);
                    return 0.0;
                }
                const double t = tangent(x);
                // tangent() may have failed already; going on would take its 0.0 for a real
                // tangent and report a second error over the first.
                if (!context_.CalcOk) {
                    return 0.0;
                }
                if (t == 0.0) {
                    failText(1130);
                    return 0.0;
                }
                return 1.0 / t;
            }
            case tkArcSin:
                return arcSine(x, 1143);
            case tkArcCos: {
                const double s = arcSine(x, 1144);
                return context_.CalcOk ? kHalfPi10 - s : 0.0;
            }
            case tkArcTan:
                return std::atan(x);
            case tkArcCot:
                return kHalfPi10 - std::atan(x);
            case tkSinh:
                return (std::exp(x) - 1.0 / std::exp(x)) / 2.0;
            case tkCosh:
                return (std::exp(x) + 1.0 / std::exp(x)) / 2.0;
            case tkTanh:
                return tanh(x);
            case tkCoth:
                // At x = 0 tanh gives 1 - 2/2 = 0, the quotient is infinite, and run() reports
                // kind 1.
                return 1.0 / tanh(x);
            case tkArcSinh:
                return std::log(x + std::sqrt(x * x + 1.0));
            case tkArcCosh:
                if (x < 1.0) {
                    failText(1138);
                    return 0.0;
                }
                return std::log(x + std::sqrt(x * x - 1.0));
            case tkArcTanh:
                // Both ends are excluded: 1 would divide by zero, and -1 would take the logarithm
                // of 0.
                if (std::fabs(x) >= 1.0) {
                    failText(1139);
                    return 0.0;
                }
                return 0.5 * std::log((1.0 + x) / (1.0 - x));
            case tkArcCoth:
                if (std::fabs(x) <= 1.0) {
                    failText(1140);
                    return 0.0;
                }
                return 0.5 * std::log((x + 1.0) / (x - 1.0));
            case tkAbs:
                return std::fabs(x);
            case tkDeg:
                return x * kDegPerRad10;
            case tkRad:
                return x * kRadPerDeg10;
            case tkRez:
                if (x == 0.0) {
                    failText(1130);
                    return 0.0;
                }
                return 1.0 / x;
            case tkFak:
                return factorial(x);
            case tkRnd:
                return std::trunc(x + 0.5);
            case tkInt:
                return std::trunc(x);
            case tkSgn:
                return x > 0.0 ? 1.0 : x < 0.0 ? -1.0 : 0.0;
            default:
                // Reached by a token that isFunction accepts but this switch has no case for.
                CalcError(context_, 0, formulaText(326), 326);
                return 0.0;
        }
    }

    FormulaContext& context_;
    const TVarTab& table_;
    // Left uninitialised: run() reads a slot only after a matching push has written it.
    std::array<double, kStackSize> stack_;
};

}  // namespace

double CalcExpression(FormulaContext& context, const CompiledFormula* compiled, const TVarTab* table) {
    // Only the flag is reset. runKind, runCode and runMessage keep the last error, so they
    // describe this evaluation only when CalcOk is false afterwards.
    context.CalcOk = true;
    if (compiled == nullptr || table == nullptr) {
        CalcError(context, 0, formulaText(328), 328);
        return kNoValue;
    }
    Machine machine(context, *table);
    return machine.run(*compiled);
}

}  // namespace measuring::formula
