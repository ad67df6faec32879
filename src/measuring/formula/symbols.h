#pragma once
// The token table of the formula language: every spelling a formula text may use, indexed by its
// token code. Compiled code items carry these codes.

#include <array>
#include <cstdint>

namespace measuring::formula {

enum Token : std::uint8_t {
    tkErr = 0,
    tkConst = 1,  // a number constant in compiled code
    tkVar = 2,    // a variable reference in compiled code
    tkSemi = 3,
    tkPi = 4,
    tkE = 5,
    tkOpen = 6,
    tkClose = 7,
    tkNeg = 8,
    tkPlus = 9,
    tkLess = 10,
    tkEqual = 11,
    tkGreater = 12,
    tkMinus = 13,
    tkTimes = 14,
    tkSlash = 15,
    tkDiv = 16,
    tkMod = 17,
    tkI = 18,
    tkIndex = 19,
    tkGgt = 20,
    tkKgv = 21,
    tkTp = 22,
    tkAh = 23,
    tkAhkg = 24,
    tkPower = 25,
    tkSqr = 26,
    tkSqrt,
    tkExp,
    tkLn,
    tkLg,
    tkLd,
    tkRand,
    tkMean,
    tkMin,
    tkMax,
    tkLast,
    tkFirst,
    tkSum,
    tkVMin,
    tkVMax,
    tkSin,
    tkCos,
    tkTan,
    tkCot,
    tkArcSin,
    tkArcCos,
    tkArcTan,
    tkArcCot,
    tkSinh,
    tkCosh,
    tkTanh,
    tkCoth,
    tkArcSinh,
    tkArcCosh,
    tkArcTanh,
    tkArcCoth,
    tkAbs,
    tkDeg,
    tkRad,
    tkRez,
    tkFak,
    tkRnd,
    tkInt,
    tkSgn = 64,
    tkEnd = 65,
};

inline constexpr int kTokenCount = 66;

// `SymTab`: the spelling of every code.
extern const std::array<const char*, kTokenCount> SymTab;

constexpr bool isAdditive(int code) {
    return code >= tkPlus && code <= tkMinus;
}
constexpr bool isMultiplicative(int code) {
    return code >= tkTimes && code <= tkAhkg;
}
constexpr bool isFunction(int code) {
    return code >= tkSqr && code <= tkSgn;
}

// The constants as the language stores them: ten significant digits.
inline constexpr double kPi10 = 3.141592654;
inline constexpr double kE10 = 2.718281829;

}  // namespace measuring::formula
