// The font-size rules: the general plus button meets the screen's edge or the upper bound, and
// both sizes are stored in the general database.
#include "statement/FontSizes.h"

#include "tests/support/DataFolderFixture.h"
#include "tests/support/FailingCommit.h"

#include <gtest/gtest.h>
#include <vector>
#include <wx/wxsqlite3.h>

namespace {

// A header that grows by 60 pixels a point, on a 1366-pixel screen: it fits up to 16 points.
bool FitsAt(int size) {
    return 400 + 60 * size <= 1366;
}

TEST(FontSizes, GeneralPlusStopsWhereTheHeaderNoLongerFitsAndAtTheBound) {
    std::vector<int> laidOut;
    const auto fits = [&](int size) {
        laidOut.push_back(size);
        return FitsAt(size);
    };
    FontSizes::GeneralStep step = FontSizes::GeneralLarger(15, fits);
    EXPECT_EQ(16, step.size);
    EXPECT_TRUE(step.plusEnabled);
    EXPECT_FALSE(step.atScreenEdge);

    laidOut.clear();
    step = FontSizes::GeneralLarger(16, fits);
    EXPECT_EQ(16, step.size);
    EXPECT_FALSE(step.plusEnabled);
    EXPECT_TRUE(step.atScreenEdge);
    EXPECT_EQ((std::vector<int>{17, 16}), laidOut); // the window is laid out at the kept size again

    // On a wide screen the upper bound stops it.
    step = FontSizes::GeneralLarger(FontSizes::kMaxSize - 1, [](int) { return true; });
    EXPECT_EQ(FontSizes::kMaxSize, step.size);
    EXPECT_FALSE(step.plusEnabled);
    EXPECT_FALSE(step.atScreenEdge);
    EXPECT_FALSE(FontSizes::CanShrink(FontSizes::kMinSize));
    EXPECT_EQ(FontSizes::kMinSize, FontSizes::Clamp(2));
}

// An opening keeps the stored size where it fits, else takes the largest smaller one, and leaves
// the window laid out at the size it returns.
TEST(FontSizes, TheOpeningTakesTheLargestSizeThatFits) {
    struct Case {
        int stored, opened;
    };
    for (const Case& c : {Case{12, 12}, Case{16, 16}, Case{26, 16}, Case{40, 16}}) {
        std::vector<int> laidOut;
        EXPECT_EQ(c.opened, FontSizes::OpeningSize(c.stored, [&](int size) {
            laidOut.push_back(size);
            return FitsAt(size);
        })) << c.stored;
        ASSERT_FALSE(laidOut.empty());
        EXPECT_EQ(c.opened, laidOut.back()) << c.stored;
    }
    // Nothing fits: the smallest size, not below it.
    EXPECT_EQ(FontSizes::kMinSize, FontSizes::OpeningSize(11, [](int) { return false; }));
}

// The header fits when it leaves the side margins and the list's least height, on both screens.
TEST(FontSizes, TheHeaderFitsInWidthAndInHeight) {
    struct Case {
        int width, height, areaWidth, areaHeight;
        bool fits;
    };
    const int allowance = 120;
    for (const Case& c : {Case{984, 380, 1024, 600, true}, Case{985, 300, 1024, 600, false},
                          Case{900, 381, 1024, 600, false}, Case{1850, 860, 1920, 1080, true},
                          Case{1850, 861, 1920, 1080, false}})
        EXPECT_EQ(c.fits, FontSizes::HeaderFits(c.width, c.height, c.areaWidth, c.areaHeight, allowance))
            << c.width << "x" << c.height << " on " << c.areaWidth << "x" << c.areaHeight;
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
