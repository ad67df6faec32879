/*
 * Gives each token code its spelling. Position is the only link to the enum, so a spelling moves
 * only together with its code: "^" stands at index 25, which is tkPower, and "END" at 65 closes
 * the table.
 */
#include "measuring/formula/symbols.h"

namespace measuring::formula {

const std::array<const char*, kTokenCount> SymTab = {
    "ERR",     "CONST",   "VAR",    ";",      "PI",     "E",    "(",    ")",    "NEG",   "+",       "<",
    "=",       ">",       "-",      "*",      "/",      "DIV",  "MOD",  "I",    "INDEX", "GGT",     "KGV",
    "TP",      "AH",      "AHKG",   "^",      "SQR",    "SQRT", "EXP",  "LN",   "LG",    "LD",      "RAND",
    "MEAN",    "MIN",     "MAX",    "LAST",   "FIRST",  "SUM",  "VMIN", "VMAX", "SIN",   "COS",     "TAN",
    "COT",     "ARCSIN",  "ARCCOS", "ARCTAN", "ARCCOT", "SINH", "COSH", "TANH", "COTH",  "ARCSINH", "ARCCOSH",
    "ARCTANH", "ARCCOTH", "ABS",    "DEG",    "RAD",    "REZ",  "FAK",  "RND",  "INT",   "SGN",     "END",
};

}  // namespace measuring::formula
