// The transaction dialog's data object: its copies share the frame's lists, and the recording
// core's context made from it records into them.
#include "entry/gui/MouvementCCDTX.h"

#include "common/WriteTransaction.h"
#include "entry/TransactionRecorder.h"
#include "tests/entry/EntryFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(MouvementCCDTX, CopiesShareTheListsAndTheContextRecordsIntoThem) {
    EntryFixture f;
    MouvementCCDTX opener;
    opener.Compte = "A";
    opener.AccountType = "Checking";
    opener.YearDb = &f.year;
    opener.GeneralDb = &f.general;
    opener.FirstYear = opener.LastYear = 2024;
    opener.FirstMonth = 1;
    opener.LastMonth = 12;
    // Stands for a row not stored yet; the recorded row's ordinal replaces it below.
    opener.Ordinal = "-1";
    opener.NewTransaction = true;
    // With no comma separator, the amount entered below is written with a point, "3.50".
    opener.CommaSeparator = false;
    opener.InstrumentNames = &f.instrumentNames;
    opener.InstrumentDirections = &f.instrumentDirections;
    opener.TranslatedTerms = &f.translated;
    opener.EnglishTerms = &f.english;
    opener.ThirdParties = &f.thirdParties;
    opener.PrototypeThirdParties = &f.protoTiers;
    opener.PrototypeInstruments = &f.protoInstruments;
    opener.PrototypeCategories = &f.protoCategories;
    opener.PrototypeBanks = &f.protoBanks;
    opener.Font = wxFont(wxFontInfo(11).FaceName("Arial"));
    opener.RowId = "7";

    MouvementCCDTX dialogs;
    dialogs.CopyFrom(opener);
    // Compares addresses, not contents: a name added through any copy must show in the fixture's
    // own list.
    EXPECT_EQ(dialogs.ThirdParties, &f.thirdParties);
    EXPECT_EQ(dialogs.Font, opener.Font);
    EXPECT_EQ(dialogs.RowId, "7");
    EXPECT_EQ(dialogs.Ordinal, "-1");

    const EntryContext c = EntryContextFrom(dialogs);
    // The table was not set above, so this name comes from a default.
    EXPECT_EQ(c.table, "Mouvements");
    EXPECT_FALSE(c.commaSeparator);
    {
        WriteTransaction tr(*dialogs.YearDb);
        const RecordOutcome out =
            RecordNew(*dialogs.YearDb, *dialogs.GeneralDb, c,
                      EntryFixture::Input("2024-07-01", "Poste", "3.50", "Check", "Post"), std::nullopt, {});
        // A fatal check, so that a refused recording ends the case before the commit and before
        // its row is read.
        ASSERT_EQ(out.status, RecordOutcome::Status::Recorded);
        EXPECT_EQ(f.thirdParties.Index("Poste"), wxNOT_FOUND); // not before the commit
        tr.Commit();
        // Runs after the commit, so that the shared lists never offer a name the file failed to
        // keep.
        ApplyRecordedToLists(out.additions, c);
        // The context is const, so the recording cannot update the data object; the new ordinal
        // and amount are copied by hand.
        dialogs.Ordinal = out.row.ordinal;
        dialogs.Montant = out.row.montant;
    }
    EXPECT_NE(f.thirdParties.Index("Poste"), wxNOT_FOUND);
    EXPECT_EQ(f.protoTiers.Last(), "Poste");
    // The amount comes back in cents: "3.50" becomes "350".
    EXPECT_EQ(dialogs.Montant, "350");
    // The way back to the opener: its ordinal "-1" gives way to the stored one, which finds the
    // row in the file.
    opener.CopyFrom(dialogs);
    EXPECT_EQ(f.Row(opener.Ordinal).montant, "350");
}

} // namespace
