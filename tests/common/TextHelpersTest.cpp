#include "common/TextHelpers.h"

#include <clocale>
#include <vector>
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
        // Every word takes its capital, those that begin like a particle too.
        {"jean dupont", "Jean Dupont"},
        {"paul eluard", "Paul Eluard"},
        {"conseil départemental", "Conseil Départemental"},
        {"banque postale frais de tenue de compte", "Banque Postale Frais de Tenue de Compte"},
        {"jean dél", "Jean Dél"},
        {"jean d", "Jean d"},
        {"rue de l eglise", "Rue de l Eglise"},
        {"l'eau de la source", "L'Eau de la Source"},
        // The capital goes to the first letter, past an opening quote or bracket.
        {"«au bon pain»", "«Au Bon Pain»"},
        {"cafe «au bon pain»", "Cafe «Au Bon Pain»"},
        {"(la poste)", "(La Poste)"},
        {"\"le petit\" marché", "\"Le Petit\" Marché"},
        {"1er arrondissement", "1er Arrondissement"},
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

// After an apostrophe, a capital only where the apostrophe follows a one-letter word that starts a
// word; the opening keeps a stored name that differs from that form only there.
TEST(TextHelpers, ProperCaseNameAfterAnApostrophe) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"l'oréal", "L'Oréal"},
        {"d'artagnan", "D'Artagnan"},
        {"o'brien", "O'Brien"},
        {"O'BRIEN", "O'Brien"},
        {"dave's checking", "Dave's Checking"},
        {"DAVE'S CHECKING", "Dave's Checking"},
        {"rock'n'roll", "Rock'n'roll"},
        {"chez l'oncle", "Chez l'Oncle"},
        {"bar-l'étoile", "Bar-l'Étoile"},
        {"(l'eau)", "(L'Eau)"},
        {"l'", "L'"},
        {"'s", "'s"},
        {"mcdonald's", "Mcdonald's"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProperCaseName(wxString::FromUTF8(c.in)), wxString::FromUTF8(c.out)) << c.in;

    const struct {
        const char* stored;
        const char* kept;
    } stored[] = {
        {"Dave'S Checking", "Dave'S Checking"}, // written by the earlier rule: kept
        {"O'brien", "O'brien"},
        {"dave'S checking", "Dave's Checking"}, // another difference: the whole proper form
        {"DAVE'S", "Dave's"},
        {"Dave's Checking", "Dave's Checking"},
        {"  o'neil", "O'Neil"},
    };
    for (const auto& c : stored)
        EXPECT_EQ(RepairedThirdPartyName(wxString::FromUTF8(c.stored)), wxString::FromUTF8(c.kept))
            << c.stored;
}

TEST(TextHelpers, AccentedLettersMapInAnyLocale) {
    std::setlocale(LC_CTYPE, "C");
    EXPECT_EQ(ProperCaseName(wxString::FromUTF8("émile zola")), wxString::FromUTF8("Émile Zola"));
    EXPECT_EQ(ProperCaseName(wxString::FromUTF8("ÉLODIE")), wxString::FromUTF8("Élodie"));
}

// The list ends in the order Sort() gives, whatever order it came in: character codes, so capitals
// before small letters and accented letters after both.
TEST(TextHelpers, SortIfUnsortedGivesTheOrderOfSort) {
    const std::vector<std::vector<const char*>> lists = {
        {},
        {"Alpha"},
        {"Alpha", "Beta", "Gamma"},
        {"Gamma", "Alpha", "Beta"},
        {"Beta", "Beta", "Alpha"},
        {"alpha", "Beta"},
        {"Zoé", "Zoe", "Éric", "eric"},
        {"A", "B", "C", "D", "C"},
    };
    for (const auto& names : lists) {
        wxArrayString list, sorted;
        for (const char* name : names) {
            list.Add(wxString::FromUTF8(name));
            sorted.Add(wxString::FromUTF8(name));
        }
        sorted.Sort();
        SortIfUnsorted(list);
        EXPECT_EQ(list, sorted) << (names.empty() ? "" : names.front());
    }
}
