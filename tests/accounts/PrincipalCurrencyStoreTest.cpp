/*
 * Checks adding a typed currency code and storing the principal currency, on a general database
 * newly created for each test. The caller reads the listed codes first and passes them in, so the
 * list must be read again after an addition.
 */
#include "accounts/PrincipalCurrencyStore.h"

#include "datastore/GeneralDatabase.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>
#include <wx/wxsqlite3.h>

namespace {

class PrincipalCurrencyStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CreateGeneralDatabase(general, folder.Path("Quendrix.db"))); }
    int Rows(const wxString& code) {
        wxSQLite3Statement st = general.PrepareStatement("SELECT COUNT(*) FROM Currencies WHERE Currency = ?");
        st.Bind(1, code);
        return st.ExecuteScalar();
    }
    // Declared before the database, so it is destroyed after it and the file is closed before its
    // folder goes.
    TempDataFolder folder;
    wxSQLite3Database general;
};

TEST_F(PrincipalCurrencyStoreTest, TypedCodes) {
    wxArrayString listed = ReadCurrencyCodesSorted(general);
    wxString code;
    EXPECT_EQ(AddTypedCurrency(general, "chf", listed, code), TypedCurrency::Added);
    EXPECT_EQ(code, "CHF");
    EXPECT_EQ(Rows("CHF"), 1);

    listed = ReadCurrencyCodesSorted(general);
    EXPECT_EQ(listed[0], "CHF");
    // The code is put in capitals before the comparison, so "eUr" meets the listed EUR.
    EXPECT_EQ(AddTypedCurrency(general, "eUr", listed, code), TypedCurrency::AlreadyListed);
    EXPECT_EQ(Rows("EUR"), 1);
    // Two or four characters are ignored; the codes added here have three.
    EXPECT_EQ(AddTypedCurrency(general, "ab", listed, code), TypedCurrency::Ignored);
    EXPECT_EQ(AddTypedCurrency(general, "abcd", listed, code), TypedCurrency::Ignored);
    // Whatever is typed reaches the database as a value.
    EXPECT_EQ(AddTypedCurrency(general, "a'b", listed, code), TypedCurrency::Added);
    EXPECT_EQ(Rows("A'B"), 1);
    // CHF and A'B on top of the four codes the new database starts with.
    EXPECT_EQ(general.ExecuteScalar("SELECT COUNT(*) FROM Currencies"), 6);
}

TEST_F(PrincipalCurrencyStoreTest, PrincipalCurrencyIsStoredInTheOneRow) {
    StorePrincipalCurrency(general, "CHF");
    EXPECT_EQ(general.ExecuteScalar("SELECT COUNT(*) FROM Preferences WHERE PrincipalCurrency = 'CHF'"), 1);
    EXPECT_TRUE(general.GetAutoCommit());
}

} // namespace
