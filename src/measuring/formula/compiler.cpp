/*
 * Translates a formula text into a list of code items in postfix order, operands before their
 * operator, so A+B; becomes A B +. CompileExpression() sets up the variable table and the output,
 * then runs one Compiler over the text. The scanner getSymbol() stays one symbol ahead, and
 * expression(), term() and factor() decide by that symbol and append items as they return. The
 * first error is the one recorded; it turns the current symbol into tkErr, which lets the
 * recursion unwind without reading on, and the partial code is then discarded.
 */
#include "measuring/formula/compiler.h"

#include "foundation/util/ansi.h"
#include "measuring/formula/symbols.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace measuring::formula {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
// Umlauts and other characters outside A to Z are no part of a name; small letters were already
// upper-cased with the text.
bool isLetter(char c) {
    return c >= 'A' && c <= 'Z';
}

// One compilation: the scanner over the upper-cased text and the recursive-descent parser.
class Compiler {
public:
    Compiler(FormulaContext& context, const QString& text, const TVarTab& table, CompiledFormula& out)
        : context_(context),
          original_(text),
          text_(foundation::util::upperAnsi(foundation::util::toAnsi(text))),
          table_(table),
          out_(out) {}

    // True when the text compiled.
    bool run() {
        // The limit also bounds the recursion depth, since every nested bracket, operator or
        // function uses up characters.
        if (text_.size() > kMaxFormulaLength) {
            error(325, kMaxFormulaLength + 1, formulaText(325));
            return false;
        }
        getSymbol();
        expression();
        // A complete expression must be followed by the semicolon; what stands behind it is not
        // parsed. After an earlier error symbol_ is tkErr, so this branch runs too, but error()
        // keeps the first report.
        if (symbol_ != tkSemi) {
            error(325, start_, formulaText(325));
        }
        return !failed_;
    }

private:
    // Reading characters: the position counts from 1; beyond the end the scanner sees blanks.
    void advance() {
        current_ = ' ';
        ++position_;
        if (position_ > text_.size()) {
            atEnd_ = true;
        } else {
            current_ = text_[position_ - 1];
        }
    }

    void getSymbol() {
        previous_ = symbol_;
        if (failed_) {
            symbol_ = tkErr;  // unwind: nothing more is read after the first error
            return;
        }
        // Taken before blanks are skipped, so an error column based on start_ points directly
        // behind the previous symbol.
        start_ = position_;
        QByteArray spelling;
        while (current_ == ' ' && !atEnd_) {
            advance();
        }
        if (current_ == '.' || isDigit(current_)) {
            getNumber();
            if (!failed_) {
                symbol_ = tkConst;
                advance();
            }
            return;
        }
        if (isLetter(current_)) {
            while (isLetter(current_) || isDigit(current_)) {
                spelling.append(current_);
                advance();
            }
        } else {
            spelling.append(current_);
            advance();
        }
        int code = tkErr;
        // The whole run of letters and digits is compared, so a name that merely begins with a
        // function's spelling stays a variable.
        for (int c = 1; c < kTokenCount; ++c) {
            if (spelling == SymTab[static_cast<std::size_t>(c)]) {
                code = c;
                break;
            }
        }
        if (code == tkConst) {
            // The internal spelling of a number has no value of its own.
            error(324, start_, formulaText(324));
            return;
        }
        if (code == tkErr && isLetter(spelling[0])) {
            code = tkVar;
        }
        if (code == tkErr) {
            // A blank can get here only at the end of the text. It is no error yet, because the
            // parser knows which one fits: 318 where an operand is due, 323 for an open bracket,
            // 325 after a complete expression.
            if (spelling != " ") {
                error(320, start_, formulaText(320));
            }
            symbol_ = tkErr;
            return;
        }
        symbol_ = code;
        if (code == tkVar) {
            if (previous_ == tkVar) {
                // At the very end of the text the missing ";" is the fault, not the missing operator;
                // it is shown where the symbol that stands in the place of the ";" starts.
                if (onlyBlanksFollow()) {
                    error(325, start_, formulaText(325));
                } else {
                    error(322, start_, formulaText(322));
                }
                return;
            }
            index_ = table_.search(foundation::util::fromAnsi(spelling));
            if (index_ == 0) {
                error(320, start_, formulaText(320));
            }
        }
    }

    bool onlyBlanksFollow() const {
        for (qsizetype i = position_ - 1; i < text_.size(); ++i) {
            if (text_[i] != ' ') {
                return false;
            }
        }
        return true;
    }

    // Reads the number that starts at the current character and leaves the position on its last one.
    void getNumber() {
        // The five blanks let the exponent checks look ahead without running past the buffer. A
        // comma counts as a decimal point, so 1,5 reads as 1.5.
        QByteArray taken = text_.mid(position_ - 1, kMaxFormulaLength) + QByteArray(5, ' ');
        taken.replace(',', '.');
        int run = 0;
        while (isDigit(taken[run]) || taken[run] == '.') {
            ++run;
        }
        if (taken[run] == 'E') {
            int at = run + 1;
            if (taken[at] == '+' || taken[at] == '-') {
                ++at;
            }
            const char a = taken[at];
            const char b = taken[at + 1];
            // Looks only at the first two exponent digits and ignores the sign: 1E36 passes, while
            // 1E37 and 1E-40 are refused. 1E100 passes as well, since its first digits are 1 and
            // 0; exponents of that kind are left to the range checks below.
            if ((a == '3' && b >= '7' && b <= '9') || (a >= '4' && a <= '9' && isDigit(b))) {
                error(319, position_ + at, formulaText(319));
                return;
            }
        }
        // The longest leading decimal number: digits, an optional point and digits, an optional exponent.
        int end = 0;
        int digits = 0;
        while (isDigit(taken[end])) {
            ++end;
            ++digits;
        }
        if (taken[end] == '.') {
            ++end;
            while (isDigit(taken[end])) {
                ++end;
                ++digits;
            }
        }
        if (digits == 0) {
            error(320, position_, formulaText(320));  // a lone decimal point
            return;
        }
        int exponentColumn = position_;  // where a range error points: the exponent's first digit
        // The exponent is taken only when a digit follows. In 2E+X the number ends after the 2,
        // and the E is left for the next symbol.
        if (taken[end] == 'E') {
            int at = end + 1;
            if (taken[at] == '+' || taken[at] == '-') {
                ++at;
            }
            if (isDigit(taken[at])) {
                exponentColumn = position_ + at;
                while (isDigit(taken[at])) {
                    ++at;
                }
                end = at;
            }
        }
        double value = 0.0;
        const auto result = std::from_chars(taken.constData(), taken.constData() + end, value);
        // On a range error from_chars leaves value unchanged and does not tell which end was
        // passed. The only minus sign possible in the number is that of the exponent, so finding
        // one means too small, as in 1E-1000.
        if (result.ec == std::errc::result_out_of_range) {
            // Too small reads as 0; too large (an exponent of 1000 or more) is out of range.
            if (std::memchr(taken.constData(), '-', static_cast<std::size_t>(end)) != nullptr) {
                value = 0.0;
            } else {
                error(319, exponentColumn, formulaText(319));
                return;
            }
        }
        if (!std::isfinite(value)) {
            error(319, exponentColumn, formulaText(319));
            return;
        }
        number_ = value;
        // Stops on the last character because getSymbol() advances once more: for 12+ starting at
        // position 1, end is 2, the position becomes 2, and that advance loads the plus sign.
        position_ += end - 1;
    }

    void expression() {
        int sign = tkErr;
        if (isAdditive(symbol_)) {
            sign = symbol_;
            getSymbol();
        }
        // A leading sign covers the whole first term but nothing after it: -A^2+B gives A 2 ^, the
        // negation, then B +. A leading plus writes no code.
        term();
        if (sign == tkMinus) {
            writeCode(tkNeg);
        }
        while (isAdditive(symbol_)) {
            const int op = symbol_;
            getSymbol();
            term();
            writeCode(op);
        }
    }

    void term() {
        factor(true);
        // The right operand is again a whole term, so a chain groups from the right: with one
        // operator op, A op B op C is written as A B C op op.
        if (isMultiplicative(symbol_)) {
            const int op = symbol_;
            getSymbol();
            term();
            writeCode(op);
        }
    }

    void factor(bool powerSuffix) {
        switch (symbol_) {
            case tkConst:
                writeNumber(number_);
                getSymbol();
                break;
            case tkVar:
                out_.code.push_back(CodeItem{tkVar, index_, 0.0});
                getSymbol();
                break;
            case tkPi:
            case tkE:
                writeNumber(symbol_ == tkPi ? kPi10 : kE10);
                getSymbol();
                break;
            case tkOpen:
                getSymbol();
                expression();
                if (symbol_ != tkClose) {
                    const int column =
                        static_cast<unsigned char>(current_) <= ' ' ? position_ : position_ - 1;
                    error(323, column, QStringLiteral(")") + formulaText(323));
                }
                getSymbol();
                break;
            case tkErr:
                // Once the end is reached, the scanner has already stepped past the blank it read
                // there, hence the minus one: A+ without more text reports column 3.
                error(318, atEnd_ ? position_ - 1 : position_, formulaText(318));
                return;
            case tkPower:
                break;  // the power suffix finds no operand
            default:
                if (isFunction(symbol_)) {
                    const int function = symbol_;
                    getSymbol();
                    if (symbol_ != tkOpen) {
                        error(323, start_, QStringLiteral("(") + formulaText(323));
                        return;
                    }
                    // The bracketed argument is read without a power suffix, so the function is
                    // written first and the suffix below applies to its result: a function of X
                    // raised to 2 gives X, the function, 2, ^.
                    factor(false);
                    writeCode(function);
                    break;
                }
                // Signs are accepted only at the start of an expression, so A*-B ends here while
                // A*(-B) compiles.
                error(324, start_, formulaText(324));
                return;
        }
        // previous_ is the symbol just before the power sign and must be able to end an operand;
        // in A*^2 it is the multiplication sign, which gives error 324. The exponent is a factor
        // with its own suffix, so A^B^C is written as A B C ^ ^.
        if (powerSuffix && symbol_ == tkPower) {
            const int before = previous_;
            if (before != tkConst && before != tkVar && before != tkPi && before != tkE &&
                before != tkClose) {
                error(324, position_ - 1, formulaText(324));
                return;
            }
            getSymbol();
            factor(true);
            writeCode(tkPower);
        }
    }

    void writeCode(int code) { out_.code.push_back(CodeItem{static_cast<std::uint8_t>(code), 0, 0.0}); }
    void writeNumber(double value) { out_.code.push_back(CodeItem{tkConst, 0, value}); }

    void error(int code, int column, const QString& message) {
        column = std::max(column, 1);  // the first symbol starts at the first character
        // Later calls during unwinding must not overwrite the first code and column. Both are
        // stored even when nothing is displayed; column 3 puts two blanks before the caret.
        if (!failed_) {
            context_.compileCode = code;
            context_.compileColumn = column;
            if (context_.ShowCompileErrors && context_.sink != nullptr) {
                context_.sink->show({formulaText(316), original_,
                                     QString(column - 1, QLatin1Char(' ')) + QLatin1Char('^'),
                                     message + QStringLiteral(" !")});
            }
        }
        failed_ = true;
        symbol_ = tkErr;
    }

    FormulaContext& context_;
    const QString original_;
    const QByteArray text_;
    const TVarTab& table_;
    CompiledFormula& out_;

    int position_ = 0;
    char current_ = ' ';
    bool atEnd_ = false;
    int symbol_ = tkErr;
    int previous_ = tkErr;
    int start_ = 0;
    double number_ = 0.0;
    std::int16_t index_ = 0;
    bool failed_ = false;
};

// Fifteen significant digits keep 0.1 readable as 0.1 instead of showing its binary rounding.
QString numberText(double value) {
    return QString::number(value, 'g', 15);
}

}  // namespace

void CompileExpression(FormulaContext& context, const QString& text, VarTabPtr& table,
                       CompiledPtr& compiled) {
    context.compileCode = 0;
    context.compileColumn = 0;
    // Remembers who supplied the table: one created here is removed again when compiling fails,
    // while the caller's own table is kept.
    const bool created = !table;
    if (created) {
        table = NewVarTab();
    }
    // Replaces any earlier result before compiling, so a failed attempt does not leave the old
    // formula in place.
    compiled = std::make_unique<CompiledFormula>();
    const bool ok = Compiler(context, text, *table, *compiled).run();
    context.CalcOk = ok;
    if (!ok) {
        KillExpression(compiled);
        if (created) {
            KillVarTab(table);
        }
    }
}

QString DumpExpression(const CompiledFormula& compiled, const TVarTab* table) {
    QStringList parts;
    for (const CodeItem& item : compiled.code) {
        if (item.Token == tkConst) {
            parts.append(numberText(item.Number));
        } else if (item.Token == tkVar) {
            // Indexes count from 1. Without a table, or with an index outside it, the variable is
            // shown by number, for example #3.
            const bool known = table != nullptr && item.Index >= 1 && item.Index <= table->count();
            parts.append(known ? table->entry(item.Index).Name : QStringLiteral("#%1").arg(item.Index));
        } else if (item.Token < kTokenCount) {
            parts.append(QString::fromLatin1(SymTab[item.Token]));
        } else {
            parts.append(QStringLiteral("?%1").arg(item.Token));
        }
    }
    return parts.join(QLatin1Char(' '));
}

}  // namespace measuring::formula
