/*
 * Stores the future transaction warning in the general database and reads the column back as text.
 */
#include "accounts/PreferencesStore.h"

#include "tests/support/AccountsFixture.h"

#include <gtest/gtest.h>

namespace {

class PreferencesStoreTest : public AccountsFixture, public ::testing::Test {
protected:
    // Gives an empty text when Preferences has no row, which matches neither "Y" nor "N".
    wxString Stored() {
        wxSQLite3ResultSet rs =
            general.ExecuteQuery("SELECT DisplayFutureTransactionWarning FROM Preferences");
        return rs.NextRow() ? rs.GetAsString(0) : wxString();
    }
};

TEST_F(PreferencesStoreTest, FutureTransactionWarningIsStoredAsYOrN) {
    StoreFutureTransactionWarning(general, false);
    EXPECT_EQ(Stored(), "N");
    StoreFutureTransactionWarning(general, true);
    EXPECT_EQ(Stored(), "Y");
    EXPECT_TRUE(general.GetAutoCommit());
}

} // namespace
