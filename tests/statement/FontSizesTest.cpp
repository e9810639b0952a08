// The font-size rules: the general plus button meets the screen's edge or the upper bound, and
// both sizes are stored in the general database.
#include "statement/FontSizes.h"

#include "tests/support/DataFolderFixture.h"
#include "tests/support/FailingCommit.h"

#include <gtest/gtest.h>
#include <wx/wxsqlite3.h>

namespace {

// A header whose plus button's right edge grows by 60 pixels a point, as on a 1366-pixel screen.
int EdgeAt(int size) {
    return 400 + 60 * size;
}

TEST(FontSizes, GeneralPlusStopsAtTheScreenEdgeAndAtTheBound) {
    std::vector<int> laidOut;
    const auto edge = [&](int size) {
        laidOut.push_back(size);
        return EdgeAt(size);
    };
    // 16 points end at 1360; 17 would pass 1366: the press is undone.
    FontSizes::GeneralStep step = FontSizes::GeneralLarger(15, 1366, edge);
    EXPECT_EQ(16, step.size);
    EXPECT_TRUE(step.plusEnabled);
    EXPECT_FALSE(step.atScreenEdge);

    laidOut.clear();
    step = FontSizes::GeneralLarger(16, 1366, edge);
    EXPECT_EQ(16, step.size);
    EXPECT_FALSE(step.plusEnabled);
    EXPECT_TRUE(step.atScreenEdge);
    EXPECT_EQ((std::vector<int>{17, 16}), laidOut); // the window is laid out at the kept size again

    // On a wide screen the upper bound stops it.
    step = FontSizes::GeneralLarger(FontSizes::kMaxSize - 1, 100000, edge);
    EXPECT_EQ(FontSizes::kMaxSize, step.size);
    EXPECT_FALSE(step.plusEnabled);
    EXPECT_FALSE(step.atScreenEdge);
    EXPECT_FALSE(FontSizes::CanShrink(FontSizes::kMinSize));
    EXPECT_EQ(FontSizes::kMinSize, FontSizes::Clamp(2));
}

class FontSizesStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.MakeGeneral();
        db.Open(folder.GeneralPath());
    }
    int Stored(const char* column) {
        return db.ExecuteScalar(wxString::Format("SELECT %s FROM Preferences", column));
    }
    DataFolderFixture folder;
    wxSQLite3Database db;
};

TEST_F(FontSizesStoreTest, StoresTheSizesAndKeepsThemOnAFailedWrite) {
    FontSizes::StoreApplicationSize(db, 16, true);
    EXPECT_EQ(16, Stored("ApplicationFontSize"));
    EXPECT_EQ(16, Stored("MaxApplicationFontSize"));
    FontSizes::StoreApplicationSize(db, 15, false);
    EXPECT_EQ(15, Stored("ApplicationFontSize"));
    EXPECT_EQ(16, Stored("MaxApplicationFontSize"));
    FontSizes::StoreListSize(db, 9);
    EXPECT_EQ(9, Stored("ListControlFontSize"));

    MakeCommitFailAfterWriteTo(db, "Preferences");
    EXPECT_THROW(FontSizes::StoreListSize(db, 10), wxSQLite3Exception);
    LetCommitSucceed(db);
    EXPECT_EQ(9, Stored("ListControlFontSize"));
}

} // namespace
