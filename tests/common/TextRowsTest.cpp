/*
 * Checks a table of text rows edited by index, where positions out of range are tolerated, and the
 * comparison of a wxString with UTF-8 bytes.
 */
#include "common/TextRows.h"

#include <gtest/gtest.h>

namespace {

TEST(TextRowsTest, SameTextComparesCharactersNotBytes) {
    struct Case {
        const char* text;
        const char* bytes;
        bool same;
    };
    // The accented letter in "Prêt" takes two bytes, so its four characters are five bytes and the
    // two lengths cannot be compared directly.
    const Case cases[] = {
        {"Durand", "Durand", true},
        {"", "", true},
        {"Prêt d'Anna", "Prêt d'Anna", true},
        {"Pret d'Anna", "Prêt d'Anna", false},
        {"Prêt", "Prêts", false},      // a longer text
        {"Prêts", "Prêt", false},      // a shorter one
        {"東京", "東京", true},        // three bytes a character
        {"東京", "東都", false},
        {"Café 😀", "Café 😀", true},  // four bytes
        {"Café 😀", "Café 😁", false},
        {"Café", "Caf\xC3", false},    // cut in the middle of a character
        {"Caf", "Caf\xFF", false},     // not UTF-8 at all
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextRows::SameText(wxString::FromUTF8(c.text), c.bytes), c.same) << c.text << " / " << c.bytes;
}

TEST(TextRowsTest, RowsAreInsertedChangedAndErasedInPlace) {
    TextRows rows(2);
    rows.Insert(0, {"Bernard", "b"});
    rows.Insert(0, {wxString::FromUTF8("Élodie"), wxString::FromUTF8("rue de l'Étang")});
    rows.Insert(99, {"Zoe"}); // at the end, its missing column empty
    rows.Insert(1, {"Alain", "a"});
    ASSERT_EQ(rows.size(), 4u);
    // Captures by reference, so a later call shows the rows as they then are; the bar makes an
    // empty second column visible.
    auto names = [&rows] {
        std::vector<wxString> all;
        for (size_t i = 0; i < rows.size(); ++i)
            all.push_back(rows.Text(i, 0) + "|" + rows.Text(i, 1));
        return all;
    };
    // Bernard, first in, is pushed down by Élodie at 0 and then Alain at 1; Zoe, asked for at 99,
    // ends last.
    EXPECT_EQ(names(), (std::vector<wxString>{wxString::FromUTF8("Élodie|rue de l'Étang"), "Alain|a", "Bernard|b",
                                              "Zoe|"}));
    rows.SetText(1, 1, "changed");
    rows.SetText(9, 0, "out of range");
    EXPECT_EQ(rows.Find("Bernard"), 2);
    EXPECT_EQ(rows.Find(wxString::FromUTF8("Élodie")), 0);
    EXPECT_EQ(rows.Find("bernard"), -1);
    rows.Erase(2);
    rows.Erase(9);
    EXPECT_EQ(names(), (std::vector<wxString>{wxString::FromUTF8("Élodie|rue de l'Étang"), "Alain|changed", "Zoe|"}));
    // Three rows are left, so index 3 is just past the end, as is column 2 of two: both read as
    // empty.
    EXPECT_EQ(rows.Text(3, 0), "");
    EXPECT_EQ(rows.Text(0, 2), "");
    EXPECT_TRUE(rows.FirstColumnIs(std::vector<wxString>{wxString::FromUTF8("Élodie"), "Alain", "Zoe"}));
    // A list that matches only the first rows is not enough.
    EXPECT_FALSE(rows.FirstColumnIs(std::vector<wxString>{wxString::FromUTF8("Élodie"), "Alain"}));
}

} // namespace
