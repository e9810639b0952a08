#include "common/TextHelpers.h"

#include <clocale>
#include <gtest/gtest.h>

TEST(TextHelpers, SqlQuote) {
    EXPECT_EQ(SqlQuote(""), "");
    EXPECT_EQ(SqlQuote("l'eau"), "l''eau");
    EXPECT_EQ(SqlQuote("''"), "''''");
    EXPECT_EQ(SqlQuote("plain"), "plain");
}

TEST(TextHelpers, ProperCaseName) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""},
        {"  jean", "Jean"},
        {"jean ", "Jean "},
        {"JEAN DUPONT", "Jean Dupont"},
        {"jean martin", "Jean Martin"},
        {"jean de la fontaine", "Jean de la Fontaine"},
        {"JEAN DE LA FONTAINE", "Jean De La Fontaine"},
        {"jean dupont", "Jean dupont"},
        {"paul eluard", "Paul eluard"},
        {"jean d", "Jean d"},
        {"jean d'ormesson", "Jean d'Ormesson"},
        {"o'neil", "O'Neil"},
        {"jean-pierre", "Jean-Pierre"},
        {"marie - claire", "Marie-Claire"},
        {"jean  martin", "Jean Martin"},
        {"jean   martin", "Jean  Martin"},
        {"jean DUPONT", "Jean Dupont"},
        {"jean del", "Jean Del"},
    };
    for (const auto& c : cases) EXPECT_EQ(ProperCaseName(wxString::FromUTF8(c.in)), wxString::FromUTF8(c.out)) << c.in;
}

TEST(TextHelpers, AccentedLettersMapInAnyLocale) {
    std::setlocale(LC_CTYPE, "C");
    EXPECT_EQ(ProperCaseName(wxString::FromUTF8("émile zola")), wxString::FromUTF8("Émile Zola"));
    EXPECT_EQ(ProperCaseName(wxString::FromUTF8("ÉLODIE")), wxString::FromUTF8("Élodie"));
}
