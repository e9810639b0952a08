#include "common/Amounts.h"

#include <clocale>
#include <gtest/gtest.h>

namespace {

struct CentsCase {
    int32_t cents;
    bool comma;
    const char* text;
};

TEST(Amounts, CentsToAmountText) {
    const CentsCase cases[] = {
        {0, true, ""},           {0, false, ""},           {5, true, "0,05"},
        {-5, true, "-0,05"},     {-100, true, "-1,00"},    {123456, true, "1234,56"},
        {123456, false, "1234.56"}, {100000, true, "1000,00"}, {INT32_MIN, false, "-21474836.48"},
        {INT32_MAX, true, "21474836,47"},
    };
    for (const auto& c : cases) EXPECT_EQ(CentsToAmountText(c.cents, c.comma), c.text) << c.cents;
}

TEST(Amounts, CentsTextToAmountText) {
    struct Case {
        const char* digits;
        bool comma;
        const char* text;
    } cases[] = {
        {"", true, ""},        {"0", true, "0,00"},     {"0", false, "0.00"},   {"5", true, "0,05"},
        {"-50", true, "-0,50"}, {"-5", true, "-0,05"},  {"12345", true, "123,45"}, {"-150", false, "-1.50"},
        {"12,50", true, "12,50"},
    };
    for (const auto& c : cases) EXPECT_EQ(CentsTextToAmountText(c.digits, c.comma), c.text) << c.digits;
}

TEST(Amounts, AmountTextToCentsText) {
    struct Case {
        const char* text;
        bool comma;
        const char* digits;
    } cases[] = {
        {"", true, "0"},        {"0,00", false, "0"},      {"0.00", true, "0"},     {"12", true, "1200"},
        {"12,5", true, "1250"}, {"12.5", true, "1250"},    {"12,5", false, "1250"}, {"12.5", false, "1250"},
        {"12,", true, "1200"},  {"1 234,56", true, "123456"}, {"-12,5", true, "-1250"}, {" 0", true, "000"},
        {"0,5", true, "050"},   {"1,234.56", false, "1,23456"},
    };
    for (const auto& c : cases) EXPECT_EQ(AmountTextToCentsText(c.text, c.comma), c.digits) << c.text;
}

TEST(Amounts, AmountTextToCentsReadsEitherSeparator) {
    EXPECT_EQ(AmountTextToCents(""), 0);
    EXPECT_EQ(AmountTextToCents("0"), 0);
    EXPECT_EQ(AmountTextToCents("0,00"), 0);
    EXPECT_EQ(AmountTextToCents("0.00"), 0);
    EXPECT_EQ(AmountTextToCents("-0,05"), -5);
    EXPECT_EQ(AmountTextToCents("12,34"), 1234);
    EXPECT_EQ(AmountTextToCents("12.34"), 1234);
    EXPECT_EQ(AmountTextToCents("-"), 0);
}

TEST(Amounts, DoubleToAmountTextCutsWhateverTheLocale) {
    EXPECT_EQ(DoubleToAmountText(0.999, true), "0,99");
    EXPECT_EQ(DoubleToAmountText(-0.5, true), "-0,50");
    EXPECT_EQ(DoubleToAmountText(1234.5678, false), "1234.56");
    // The result must not depend on the process's numeric locale.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = old ? old : "C";
    if (std::setlocale(LC_NUMERIC, "fr_FR.UTF-8")) {
        EXPECT_EQ(DoubleToAmountText(1234.5678, true), "1234,56");
        EXPECT_EQ(DoubleToAmountText(1234.5678, false), "1234.56");
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(DoubleToAmountText(1234.5678, true), "1234,56");
}

TEST(Amounts, LongToString) {
    EXPECT_EQ(LongToString(-42), "-42");
    EXPECT_EQ(LongToString(0), "0");
}

struct FilterCase {
    const char* before;
    long caret;
    bool comma;
    bool whole;
    const char* after;
    long result;
};

TEST(Amounts, NormaliseAmountTextTyping) {
    const FilterCase cases[] = {
        {"12a", 3, true, false, "12", 3},      // a letter is removed
        {"12.", 3, true, false, "12,", 3},     // a point becomes the comma
        {"12,5.", 5, true, false, "12,5", 5},  // a point after a comma is dropped
        {"12,5,", 5, true, false, "12,5", 5},  // a second comma is dropped
        {"1,234", 5, true, false, "1,23", 5},  // a third decimal is refused
        {"1.234", 2, true, false, "1234", 2},  // a separator before three digits is dropped
        {"1-2", 2, true, false, "1-2", 2},     // a minus may stand anywhere while typing
        {"12", 0, true, false, "12", 0},       // nothing typed
        {"12.5.", 5, false, false, "12.5", 5}, // a second point is dropped
        {"12.345", 6, false, false, "12.34", 6},
    };
    for (const auto& c : cases) {
        wxString text = c.before;
        EXPECT_EQ(NormaliseAmountText(text, c.caret, c.comma, c.whole), c.result) << c.before;
        EXPECT_EQ(text, c.after) << c.before;
    }
}

TEST(Amounts, NormaliseAmountTextWhole) {
    const FilterCase cases[] = {
        {"  1.234,56 ", 11, true, true, "1234,56", 7},
        {"x-12-3", 6, true, true, "-123", 4},
        {"1234", 4, false, true, "1234.00", 4},
        {"12,5", 4, false, true, "12,5", -1},
        {"12,50", 5, false, true, "12.50", 5},
        {"1,234.50", 8, false, true, "1234.50", 8},
        {"1234", 4, true, true, "1234", 4},
        {"abc", 3, true, true, "", 0},
    };
    for (const auto& c : cases) {
        wxString text = c.before;
        EXPECT_EQ(NormaliseAmountText(text, c.caret, c.comma, c.whole), c.result) << c.before;
        EXPECT_EQ(text, c.after) << c.before;
    }
}

TEST(Amounts, SixtyFourBitTotals) {
    EXPECT_EQ(Cents64ToAmountText(int64_t(INT32_MAX) * 3, true), "64424509,41");
    EXPECT_EQ(Cents64ToAmountText(-int64_t(INT32_MAX) * 3, false), "-64424509.41");
}

} // namespace
