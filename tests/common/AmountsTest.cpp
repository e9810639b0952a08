#include "common/Amounts.h"

#include <clocale>
#include <gtest/gtest.h>
#include <wx/translation.h>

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

TEST(Amounts, TypedAmountsAreReadAsTypedOrRefused) {
    struct Case {
        const char* text;
        bool ok;
        long long cents;
    };
    // Each case under both preferred marks unless it depends on the mark.
    const Case bothMarks[] = {
        {"", true, 0},
        {"  ", true, 0},
        {"0", true, 0},
        {"12", true, 1200},
        {"12,5", true, 1250},
        {"12.5", true, 1250},
        {"12,", true, 1200},
        {"0,5", true, 50},
        {",05", true, 5},
        {"-12,50", true, -1250},
        {" - 3.10 ", true, -310},
        {"1.234,56", true, 123456},
        {"1,234.56", true, 123456},
        {"1 234,56", true, 123456},
        {"1 234.56", true, 123456},
        {"1.234.567,89", true, 123456789},
        {"1,234,567.8", true, 123456780},
        {"1 234 567", true, 123456700},
        {"12\xC2\xA0" "345,67", true, 1234567}, // a no-break blank, as French number formats write it
        {"1234.567", false, 0},                // three decimals are never cut to two
        {"1234,567", false, 0},
        {"1,234,56", false, 0},
        {"12 34,5", false, 0}, // a group of two after a blank
        {"1234.567,8", false, 0},
        {"1.234,567", false, 0},
        {"1.23.456", false, 0},
        {"1 234.567,8", false, 0}, // a blank and a point both used between groups
        {"12a", false, 0},
        {"1-2", false, 0},
        {"--5", false, 0},
        {"-", false, 0},
        {",", false, 0},
        {"1e5", false, 0},
        {"1234567890123456", false, 0}, // more digits than any sum of the program keeps exactly
    };
    for (bool comma : {true, false})
        for (const Case& c : bothMarks) {
            const ParsedAmount parsed = ParseAmountText(wxString::FromUTF8(c.text), comma);
            EXPECT_EQ(parsed.ok, c.ok) << c.text << " comma " << comma;
            if (c.ok) {
                EXPECT_EQ(parsed.cents, c.cents) << c.text << " comma " << comma;
            }
            EXPECT_EQ(parsed.message.empty(), c.ok) << c.text;
        }
    // A lone mark before three digits: a thousands separator, unless it is the field's own
    // decimal mark, where three decimals are refused.
    EXPECT_EQ(ParseAmountText("1.234", true).cents, 123400);
    EXPECT_FALSE(ParseAmountText("1.234", false).ok);
    EXPECT_EQ(ParseAmountText("1,234", false).cents, 123400);
    EXPECT_FALSE(ParseAmountText("1,234", true).ok);

    EXPECT_EQ(AmountTextToCentsText("1.234,56", true), "123456");
    EXPECT_EQ(AmountTextToCentsText("-0,5", false), "-50");
    EXPECT_EQ(AmountTextToCentsText("1234.567", true), "");
    EXPECT_TRUE(ParseAmountText("1234.567", true).message.Contains("1234.567"));
}

// Amounts are 32-bit cents: what lies beyond is refused with a message, never wrapped or stored.
TEST(Amounts, AmountsBeyondThirtyTwoBitsAreRefusedInEitherLanguage) {
    struct Case {
        const char* text;
        bool ok;
        long long cents;
    } cases[] = {
        {"21474836,47", true, 2147483647},
        {"21 474 836.47", true, 2147483647},
        {"-21474836,47", true, -2147483647},
        {"21474836,48", false, 0},
        {"-21474836,48", true, INT32_MIN}, // what the smallest 32-bit amount prints
        {"-21474836,49", false, 0},
        {"999999999999", false, 0},
        {"21474837", false, 0},
    };
    auto check = [&](const wxString& limitWords) {
        for (bool comma : {true, false})
            for (const Case& c : cases) {
                const ParsedAmount parsed = ParseAmountText(c.text, comma);
                EXPECT_EQ(parsed.ok, c.ok) << c.text;
                if (c.ok) {
                    EXPECT_EQ(parsed.cents, c.cents) << c.text;
                    EXPECT_EQ(AmountTextToCents(c.text), c.cents) << c.text;
                    continue;
                }
                EXPECT_EQ(AmountTextToCentsText(c.text, comma), "") << c.text;
                EXPECT_EQ(AmountTextToCents(c.text), 0) << c.text;
                EXPECT_TRUE(parsed.tooLarge) << c.text;
                EXPECT_TRUE(parsed.message.Contains(c.text)) << parsed.message;
                EXPECT_TRUE(parsed.message.Contains(limitWords)) << parsed.message;
                EXPECT_TRUE(parsed.message.Contains(comma ? "21 474 836,47" : "21 474 836.47"))
                    << parsed.message;
            }
    };
    check("largest amount");
    // The smallest amount the program prints reads back as itself, and prints the same again.
    for (bool comma : {true, false}) {
        const wxString printed = CentsToAmountText(INT32_MIN, comma);
        EXPECT_EQ(ParseAmountText(printed, comma).cents, INT32_MIN) << printed;
        EXPECT_EQ(CentsToAmountText(AmountTextToCents(printed), comma), printed);
    }
    EXPECT_FALSE(ParseAmountText("12,345", true).tooLarge); // refused for its form, not its size
    // The French catalog built next to the program.
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(QX_BUILD_DIR);
    auto* translations = new wxTranslations;
    wxTranslations::Set(translations);
    translations->SetLanguage("fr");
    const bool loaded = translations->AddCatalog("fr_FR");
    check(wxString::FromUTF8("plus grand montant"));
    wxTranslations::Set(nullptr);
    EXPECT_TRUE(loaded);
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

TEST(Amounts, SixtyFourBitTotals) {
    EXPECT_EQ(Cents64ToAmountText(int64_t(INT32_MAX) * 3, true), "64424509,41");
    EXPECT_EQ(Cents64ToAmountText(-int64_t(INT32_MAX) * 3, false), "-64424509.41");
}

} // namespace
