/*
 * Checks helpers that search, cut and blank text and that read the fields of a separated line.
 * Each test body runs for QByteArray and for QString, both built by make from the same literals,
 * so the two must give the same results. The searches count positions from 1 and answer 0 for no
 * hit; field n is what follows the nth separator.
 */
#include "foundation/util/text_fields.h"

#include "foundation/time/markers.h"

#include <gtest/gtest.h>

#include <cstring>

namespace util = foundation::util;
using foundation::time::kNoNumber;
using foundation::time::kNoValue;

namespace {

// Every case is run on bytes and on text alike.
template <typename S>
S make(const char* text, qsizetype size = -1) {
    // Without a size the literal ends at its first NUL; a size is given where the bytes after a
    // NUL must be copied too.
    const QByteArray bytes = size < 0 ? QByteArray(text) : QByteArray(text, size);
    if constexpr (std::is_same_v<S, QString>) {
        return QString::fromLatin1(bytes);
    } else {
        return bytes;
    }
}

template <typename S>
class TextFields : public ::testing::Test {};

using TextTypes = ::testing::Types<QByteArray, QString>;
TYPED_TEST_SUITE(TextFields, TextTypes);

}  // namespace

TYPED_TEST(TextFields, SearchesGiveOneBasedPositions) {
    using S = TypeParam;
    struct Case {
        const char* sub;
        const char* text;
        int expected;
    };
    const Case search[] = {
        {"b", "abc", 2}, {"abc", "abc", 1}, {"x", "abc", 0}, {"", "abc", 0}, {"bcd", "abc", 0}, {"c", "", 0},
    };
    for (const Case& c : search) {
        EXPECT_EQ(util::SearchBlock(make<S>(c.sub), make<S>(c.text)), c.expected)
            << c.sub << " in " << c.text;
    }
    // The text ends at its first NUL.
    EXPECT_EQ(util::SearchBlock(make<S>("c"), make<S>("ab\0c", 4)), 0);
    EXPECT_EQ(util::SearchBlock(make<S>("b\0"), make<S>("ab\0c", 4)), 2);

    struct NthCase {
        int n;
        const char* sub;
        const char* text;
        int expected;
    };
    // The search goes on behind a whole hit, so aa in aaaa is found at 1 and 3 but not at 2, and
    // there is no third hit. An n below 1 gives 0.
    const NthCase nth[] = {
        {1, ";", "a;b;c", 2},  {2, ";", "a;b;c", 4}, {3, ";", "a;b;c", 0}, {0, ";", "a;b;c", 0},
        {-1, ";", "a;b;c", 0}, {2, "aa", "aaaa", 3}, {3, "aa", "aaaa", 0}, {2, "ab", "ab;ab", 4},
    };
    for (const NthCase& c : nth) {
        EXPECT_EQ(util::FindNthPosition(c.n, make<S>(c.sub), make<S>(c.text)), c.expected)
            << c.n << " " << c.sub << " in " << c.text;
        if (std::strlen(c.sub) == 1) {
            EXPECT_EQ(util::FindNthPositionChar(c.n, c.sub[0], make<S>(c.text)), c.expected);
            EXPECT_EQ(util::finde1Stelle(c.sub[0], c.n, make<S>(c.text)), c.expected);
        }
    }
    EXPECT_EQ(util::FindNthPositionChar(2, ';', make<S>("a;b\0;c", 6)), 0);
}

TYPED_TEST(TextFields, CountInBlockCountsHitsStartingBeforeTheLimit) {
    using S = TypeParam;
    // The semicolons stand at 2, 4 and 6. A hit counts only if its position is below the limit, so
    // limit 4 gives 1 and limit 5 gives 2.
    const S text = make<S>("a;b;c;d");
    EXPECT_EQ(util::CountInBlock(make<S>(";"), text, 0), 0);
    EXPECT_EQ(util::CountInBlock(make<S>(";"), text, 2), 0);
    EXPECT_EQ(util::CountInBlock(make<S>(";"), text, 3), 1);
    EXPECT_EQ(util::CountInBlock(make<S>(";"), text, 4), 1);
    EXPECT_EQ(util::CountInBlock(make<S>(";"), text, 5), 2);
    EXPECT_EQ(util::CountInBlock(make<S>(";"), text, 1000), 3);
    EXPECT_EQ(util::CountInBlock(make<S>("aa"), make<S>("aaaaa"), 1000), 2);
    EXPECT_EQ(util::CountInBlock(make<S>(""), text, 1000), 0);
}

TYPED_TEST(TextFields, FindeStellenGivesTheBoundsOfField) {
    using S = TypeParam;
    struct Case {
        int n;
        int start;
        int end;
    };
    // Both bounds are separator positions: field 1 lies between 2 and 4. The last field has no
    // separator behind it, so its end is 7, the length of the text. A missing field sets both to
    // 0.
    const Case cases[] = {{1, 2, 4}, {2, 4, 6}, {3, 6, 7}, {4, 0, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        int start = -1;
        int end = -1;
        util::FindeStellen(start, end, ';', make<S>("a;b;c;d"), c.n);
        EXPECT_EQ(start, c.start) << c.n;
        EXPECT_EQ(end, c.end) << c.n;
    }
}

TYPED_TEST(TextFields, CuttingAndFilling) {
    using S = TypeParam;
    struct Cut {
        int from;
        int to;
        const char* expected;
    };
    // The start counts from 0 and the end is not included: 2 to 4 takes c and d. Bounds outside
    // the text are cut to it, and a start at or above the end gives an empty string.
    const Cut cuts[] = {{2, 4, "cd"}, {0, 3, "abc"}, {4, 10, "ef"}, {3, 3, ""}, {5, 2, ""}, {-2, 1, "a"}};
    for (const Cut& c : cuts) {
        EXPECT_EQ(util::rtString(c.from, c.to, make<S>("abcdef")), make<S>(c.expected))
            << c.from << ".." << c.to;
    }

    struct Fill {
        int n;
        const char* text;
        const char* fillwith;   // with 'x'
        const char* fuellebis;  // with blanks
    };
    // Both overwrite in place and do not lengthen the text. Fillwith covers the first n
    // characters; fuellebis stops one short, so 3 blanks two, unless n reaches the length, when
    // all are blanked.
    const Fill fills[] = {
        {0, "abcdef", "abcdef", "abcdef"}, {1, "abc", "xbc", "abc"},  {3, "abcdef", "xxxdef", "  cdef"},
        {6, "abcdef", "xxxxxx", "      "}, {10, "abc", "xxx", "   "}, {-1, "abc", "abc", "abc"},
    };
    for (const Fill& f : fills) {
        S text = make<S>(f.text);
        util::Fillwith<S>('x', f.n, text);
        EXPECT_EQ(text, make<S>(f.fillwith)) << f.n << " " << f.text;
        text = make<S>(f.text);
        util::fuellebis(f.n, text);
        EXPECT_EQ(text, make<S>(f.fuellebis)) << f.n << " " << f.text;
    }
}

TYPED_TEST(TextFields, FieldsOfASemicolonLine) {
    using S = TypeParam;
    struct Case {
        int n;
        const char* field;
        double value;
    };
    // a;b;"1,5";c  -- field 0 (before the first ";") is never taken.
    const Case cases[] = {
        {0, "", kNoValue}, {1, "b", kNoNumber}, {2, "1.5", 1.5},    {3, "c", kNoNumber},
        {4, "", kNoValue}, {5, "", kNoValue},   {-1, "", kNoValue},
    };
    // Field 2 loses its quotes and its comma becomes a point, so it reads 1.5. A present field
    // that is no number gives kNoNumber, one that does not exist gives kNoValue.
    for (const Case& c : cases) {
        S line = make<S>("a;b;\"1,5\";c");
        const S original = line;
        EXPECT_EQ(util::FindReturnAndDelete(c.n, line, false), make<S>(c.field)) << c.n;
        EXPECT_EQ(util::DoubleFindReturnAndDelete(c.n, line, false), c.value) << c.n;
        EXPECT_EQ(line, original) << "without blankUsed the line stays";
    }
}

TYPED_TEST(TextFields, FieldValues) {
    using S = TypeParam;
    struct Case {
        const char* line;
        double value;
    };
    const Case cases[] = {
        {"x;12", 12},           {"x; 12 ", 12},       {"x;-2,5", -2.5},     {"x;1e3", 1000},
        {"x;\"\"", kNoValue},   {"x;   ", kNoValue},  {"x;x", kNoNumber},   {"x;1.5 m", kNoNumber},
        {"x;1,5,5", kNoNumber}, {"x;nan", kNoNumber}, {"x;inf", kNoNumber},
    };
    // Quotes or blanks with nothing in them count as no value; trailing text, a second comma, nan
    // and inf count as no number.
    for (const Case& c : cases) {
        S line = make<S>(c.line);
        EXPECT_EQ(util::DoubleFindReturnAndDelete(1, line, false), c.value) << c.line;
    }
    S line = make<S>("a;b;\"12,345\";c");
    S text;
    // The length 3 cuts only the text handed back; the value still comes from the whole field.
    EXPECT_EQ(util::DoubleFindReturnAndDeleteRetST(2, line, false, text, 3), 12.345);
    EXPECT_EQ(text, make<S>("12."));
    EXPECT_EQ(util::DoubleFindReturnAndDeleteRetST(4, line, false, text), kNoValue);
    EXPECT_EQ(text, S());
}

TYPED_TEST(TextFields, BlankUsedClearsTheLineUpToTheEndOfTheField) {
    using S = TypeParam;
    S line = make<S>("a;b;c;d");
    // The five characters of a;b;c turn to blanks, but the semicolon at 6 stays and becomes the
    // first separator. Taking the last field then blanks the whole line, whose length stays 7.
    EXPECT_EQ(util::FindReturnAndDelete(2, line, true), make<S>("c"));
    EXPECT_EQ(line, make<S>("     ;d"));
    EXPECT_EQ(util::FindReturnAndDelete(1, line, true), make<S>("d")) << "the next field is now field 1";
    EXPECT_EQ(line, make<S>("       "));

    line = make<S>("a;b");
    EXPECT_EQ(util::DoubleFindReturnAndDelete(3, line, true), kNoValue);
    EXPECT_EQ(line, make<S>("a;b")) << "a missing field blanks nothing";
}

TYPED_TEST(TextFields, SeparateToStrings) {
    using S = TypeParam;
    struct Case {
        const char* text;
        int firstMax;
        int restMax;
        const char* first;
        const char* rest;
        const char* textAfter;
    };
    // Only the first separator splits. The limits shorten first and rest but not what stays in
    // text: abcd;efgh with 2 and 3 gives ab and efg, while text keeps efgh. Without a separator
    // everything goes to first.
    const Case cases[] = {
        {"ab;cd;ef", 255, 255, "ab", "cd;ef", "cd;ef"},
        {"abc", 255, 255, "abc", "", ""},
        {";x", 255, 255, "", "x", "x"},
        {"ab;", 255, 255, "ab", "", ""},
        {"abcd;efgh", 2, 3, "ab", "efg", "efgh"},
        {"", 255, 255, "", "", ""},
    };
    for (const Case& c : cases) {
        S text = make<S>(c.text);
        S first = make<S>("old");
        S rest = make<S>("old");
        util::separateToStrings<S>(';', text, first, rest, c.firstMax, c.restMax);
        EXPECT_EQ(first, make<S>(c.first)) << c.text;
        EXPECT_EQ(rest, make<S>(c.rest)) << c.text;
        EXPECT_EQ(text, make<S>(c.textAfter)) << c.text;
    }
}
