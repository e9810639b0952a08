// Recording a new transaction inside the dialog's transaction, on real yearly files.
#include "entry/TransactionRecorder.h"

#include "common/DatabaseHelpers.h"
#include "common/MembershipFee.h"
#include "common/TextHelpers.h"
#include "common/WriteTransaction.h"
#include "tests/entry/EntryFixture.h"

namespace {

// Runs RecordNew as the dialog's OK does: inside its transaction, committed only when recorded.
RecordOutcome Record(EntryFixture& f, const EntryContext& c, const EntryInput& in,
                     const std::optional<TransferPlan>& transfer = std::nullopt,
                     const std::vector<CompositeItem>& items = {}) {
    // The transaction is opened on the year file alone. When RecordNew returns another status or
    // throws, tr goes out of scope without Commit and the year's rows stay as they were, which the
    // failure tests at the end rely on.
    WriteTransaction tr(f.year);
    RecordOutcome out = RecordNew(f.year, f.general, c, in, transfer, items);
    if (out.status == RecordOutcome::Status::Recorded) {
        tr.Commit();
        // The lists in memory change only after the commit, so a recording that failed cannot
        // offer a name the file does not hold. FailuresLeaveNothingOfTheRecording checks this
        // through f.thirdParties.
        ApplyRecordedToLists(out.additions, c);
    }
    return out;
}

// A fiscal year from September of `firstYear` to August of the next, an association's.
EntryContext AssociationContext(EntryFixture& f, int firstYear, bool association = true) {
    // The other settings stay those of the fixture's context. With firstYear 2023 the year runs
    // from September 2023 to August 2024, and passing association = false keeps the same months,
    // so a difference in the result comes from that flag alone.
    EntryContext c = f.Context();
    c.associationYear = association;
    c.firstYear = firstYear;
    c.firstMonth = 9;
    c.lastYear = firstYear + 1;
    c.lastMonth = 8;
    return c;
}

TEST(RecordNew, CardDebitIsBookedByTheAccountsCardDays) {
    EntryFixture f;
    // With a cutoff on the 15th and a debit on the 5th, a purchase of 20 March comes after the
    // cutoff and is booked in the next month: 2024-04-05.
    f.year.ExecuteUpdate(
        "UPDATE ComptesCourants SET CardCutoffDay = '15', CardDebitDay = '5' WHERE Compte = 'A'");
    // Read before the recording, so that the row's number can be checked as the one following it.
    // Ordinals are text, hence the conversion to numbers before adding one.
    const wxString before = GetNextOrdinal(f.general);
    const RecordOutcome out =
        Record(f, f.Context(), EntryFixture::Input("2024-03-20", "Garage", "45,00", "Card debit", "Car"));
    ASSERT_EQ(out.status, RecordOutcome::Status::Recorded);
    EXPECT_EQ(wxAtol(out.row.ordinal), wxAtol(before) + 1);
    const MovementRow row = f.Row(out.row.ordinal);
    EXPECT_EQ(row.dateOperation, "2024-03-20");
    EXPECT_EQ(row.dateComptabilisation, "2024-04-05");
    // The expected direction is read from the Instruments table instead of being written here, so
    // the check holds whatever direction the fixture gives the card debit.
    EXPECT_EQ(row.debitCredit, f.Text("SELECT Sens FROM Instruments WHERE Instrument = 'Card debit'"));
    // Amounts are stored in cents with no separator, so the typed 45,00 becomes 4500.
    EXPECT_EQ(row.montant, "4500");
    EXPECT_EQ(row.nature, "");
    EXPECT_EQ(row.numGrandLivre, "0");
    // The outcome must carry the row exactly as stored, since callers use out.row without reading
    // the file again.
    EXPECT_EQ(Columns(row), Columns(out.row));
    // Another instrument on the same account keeps its operation date.
    const RecordOutcome check =
        Record(f, f.Context(), EntryFixture::Input("2024-03-20", "Garage", "1", "Check", "Car"));
    EXPECT_EQ(f.Row(check.row.ordinal).dateComptabilisation, "2024-03-20");
}

TEST(RecordNew, ValueRecordIsACreditMarkedWithItsValueUnderBothSeparators) {
    // The amount is typed with a point in both passes. Neither the stored cents nor the comma in
    // the generated note may depend on the separator setting.
    for (bool comma : {true, false}) {
        EntryFixture f;
        EntryContext c = f.Context();
        c.commaSeparator = comma;
        const RecordOutcome plain =
            Record(f, c, EntryFixture::Input("2024-06-30", "Banque", "12.34", "Update value", "Investment"));
        MovementRow row = f.Row(plain.row.ordinal);
        // The direction and the mark follow from the instrument: this test sets neither of them on
        // the input.
        EXPECT_EQ(row.debitCredit, "C") << comma;
        EXPECT_EQ(row.rapprochement, "r");
        EXPECT_EQ(row.note, "Recorded value: 12,34") << comma;
        EXPECT_EQ(row.montant, "1234") << comma;
        // A second record in the same file, this time with a note of its own: the typed note
        // replaces the generated "Recorded value" text and is not joined to it.
        const RecordOutcome typed =
            Record(f, c,
                   EntryFixture::Input("2024-06-30", "Banque", "12.34", "Update value", "Investment",
                                       "valued by hand"));
        EXPECT_EQ(f.Row(typed.row.ordinal).note, "valued by hand");
    }
}

TEST(RecordNew, MembershipFeeKeepsItsNoteInNoteDetail) {
    EntryFixture f;
    // The last argument is the note as typed. For the fee category it has to move to noteDetail
    // and leave note empty; a copy in both columns would fail the first check below.
    const RecordOutcome out = Record(
        f, f.Context(),
        EntryFixture::Input("2024-02-01", "Martin", "30", "Check", MembershipFeeCategory(), "2024 fee"));
    const MovementRow row = f.Row(out.row.ordinal);
    EXPECT_EQ(row.note, "");
    EXPECT_EQ(row.noteDetail, "2024 fee");
    EXPECT_EQ(row.categorie, MembershipFeeCategory());
}

// A member card goes to a member: in an association's year a new third party gets the next card
// only when its first transaction is a fee; a supplier or a refund gets none.
TEST(RecordNew, ANewThirdPartyGetsTheNextMemberCardOnlyForAFee) {
    struct Case {
        bool association;
        const char* highest; // the highest card already in Tiers
        const char* category;
        const char* instrument;
        // The NCarte the new third party must end up with. An association's year leaves it empty
        // when no card is due, while a year that is not an association's stores "0".
        const char* expected;
    };
    const wxString fee = MembershipFeeCategory();
    // The next card joins the fiscal year's first year to the highest number plus one: 2023-041
    // gives 2023-042, and 2022-120 gives 2023-121, because the number goes on across years. The
    // fee category is recognised in either case, but it counts only with an instrument that brings
    // money in.
    const Case cases[] = {
        {true, "2023-041", "Membership Fee", "Cash deposit", "2023-042"},
        {true, "2022-120", "membership fee", "Cash deposit", "2023-121"}, // text order, whatever its year
        {true, "2023-041", "Dues", "Cash deposit", ""},
        {true, "2023-041", "Membership Fee", "Check", ""}, // a fee paid back is no fee
        {false, "2023-041", "Membership Fee", "Cash deposit", "0"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(wxString(k.category) + " " + k.instrument);
        EntryFixture f;
        // Besides the highest card, the table holds a lower one and a "0", neither of which may be
        // taken as the highest. The first card is bound because it changes with the case.
        wxSQLite3Statement st = f.year.PrepareStatement(
            "INSERT INTO Tiers (Tier, NCarte) VALUES ('Ancien', ?), ('Autre', '2022-009'), ('Sans', '0')");
        st.Bind(1, k.highest);
        st.ExecuteUpdate();
        const EntryContext c = AssociationContext(f, 2023, k.association);
        // The name is typed with blanks around it, while the checks below look for the bare
        // "Nouveau": it must be trimmed before it is stored in Tiers, in the row and in the list.
        const RecordOutcome out =
            Record(f, c, EntryFixture::Input("2023-10-01", "  Nouveau ", "10", k.instrument, k.category));
        ASSERT_EQ(out.status, RecordOutcome::Status::Recorded);
        EXPECT_EQ(f.Text("SELECT NCarte FROM Tiers WHERE Tier = ?", "Nouveau"), k.expected) << k.highest;
        EXPECT_EQ(f.Row(out.row.ordinal).tier, "Nouveau");
        // The name joins the list in each case, with or without a card, through
        // ApplyRecordedToLists after the commit.
        EXPECT_NE(f.thirdParties.Index("Nouveau"), wxNOT_FOUND);
    }
}

// A fee proposes the member's own card of the year, so that a second fee keeps it; anyone else is
// proposed the number after the highest card.
TEST(RecordNew, AFeeProposesTheMembersOwnCardOfTheYear) {
    EntryFixture f;
    // The doubled quote is SQL's way of writing O'Brien inside a literal; the name stored has a
    // single one, as in the lookup below.
    f.year.ExecuteUpdate("INSERT INTO Tiers (Tier, NCarte) VALUES ('Member', '2023-017'), "
                         "('O''Brien', '2023-041'), ('Old', '2022-050'), ('Bank', '')");
    // Member and O'Brien hold a 2023 card, so its three digits come back as stored. Old's card is
    // of 2022 and Bank's is empty, so they are treated like a newcomer and get 41 + 1, without
    // leading zeros. Cards compare as text, so 2023-041 is above 2022-050 although 50 is the
    // larger number.
    const std::pair<const char*, const char*> cases[] = {
        {"Member", "017"}, {" O'Brien ", "041"}, {"Old", "42"}, {"Bank", "42"}, {"Newcomer", "42"}};
    for (const auto& [name, proposed] : cases)
        EXPECT_EQ(ProposedMemberCardNumber(f.year, name, 2023), proposed) << name;
}

// A member card goes to a member in a composite amount as in a plain transaction: the suppliers of
// a debit get none, the members keep their numbers, and the fees of a credit continue them.
TEST(RecordNew, ACompositesItemsGetAMemberCardOnlyForAFee) {
    EntryFixture f;
    f.year.ExecuteUpdate("INSERT INTO Tiers (Tier, NCarte) VALUES ('Dupont', '2026-001'), ('Martin', "
                         "'2026-002'), ('Petit', '2025-090')");
    const EntryContext c = AssociationContext(f, 2026);
    // The items as the item editor offers them, one after the other.
    const auto group = [&](bool credit, const std::vector<std::pair<const char*, const char*>>& entries) {
        std::vector<CompositeItem> items;
        for (const auto& [name, category] : entries) {
            CompositeItem item{"01-10-2026", name,    credit ? "Cash deposit" : "Check",
                               category,     "30,00", "Detail",
                               "",           "",      ""};
            // The items already in the group are passed along because their numbers are not in the
            // file yet. Without them two new members of one group would both be offered the same
            // next number. The current item is added only after its own number is known.
            item.cardNumber = CompositeItemCardNumber(f.year, 2026, name, credit, category, items);
            items.push_back(item);
        }
        EntryInput in = EntryFixture::Input("2026-10-01", "Remise", "", "Check",
                                            credit ? "Grouped credits" : "Grouped debits", "REF");
        // The group row shows a check in both cases, so the direction cannot be told from the
        // instrument and is given here.
        in.direction = credit ? "C" : "D";
        in.isGroupRow = true;
        EXPECT_EQ(Record(f, c, in, std::nullopt, items).status, RecordOutcome::Status::Recorded);
        return items;
    };
    const auto card = [&](const char* name) {
        return f.Text("SELECT NCarte FROM Tiers WHERE Tier = ?", name);
    };

    // Money going out earns no card, even for Dupont under the fee category: a fee paid back is no
    // fee, as in the plain transactions above.
    for (const CompositeItem& item :
         group(false, {{"Paper", "Fees"}, {"Ink", "Fees"}, {"Dupont", "Membership Fee"}}))
        EXPECT_EQ(item.cardNumber, "") << item.designation;
    EXPECT_EQ(card("Paper"), "");
    EXPECT_EQ(card("Ink"), "");
    // An empty number offered to an existing member must not erase the card already stored.
    EXPECT_EQ(card("Dupont"), "2026-001");
    EXPECT_EQ(card("Martin"), "2026-002");
    // The highest card is still 2026-002, so the debit group has used up no number. Petit's
    // 2025-090 does not count as higher, being of an earlier year.
    EXPECT_EQ(ProposedMemberCardNumber(f.year, "Durand", 2026), "3");

    // Durand is new and gets 003. Martin keeps the 002 already stored, whatever the case of the
    // category. Leroy gets 004 because Durand's unsaved 003 counts, and Gamma's gift earns
    // nothing.
    const std::vector<CompositeItem> fees = group(true, {{"Durand", "Membership Fee"},
                                                         {"Martin", "membership fee"},
                                                         {"Leroy", "Membership Fee"},
                                                         {"Gamma", "Gifts"}});
    const char* const offered[] = {"003", "002", "004", ""};
    for (size_t i = 0; i < fees.size(); ++i)
        EXPECT_EQ(fees[i].cardNumber, offered[i]) << fees[i].designation;
    // The items carry three digits; what is stored has the fiscal year's first year in front, so
    // 003 becomes 2026-003.
    EXPECT_EQ(card("Durand"), "2026-003");
    EXPECT_EQ(card("Martin"), "2026-002");
    EXPECT_EQ(card("Leroy"), "2026-004");
    EXPECT_EQ(card("Gamma"), "");
}

TEST(RecordNew, TypedValuesAreStoredAsTyped) {
    EntryFixture f;
    // Each text holds something that could be altered if it were pasted into a statement or a
    // format string: a quote ends an SQL literal and a percent sign starts a format specifier.
    // Bound values must bring them through unchanged.
    const wxString tricky[] = {"O'Brien", "Livret 3%", "A*B", "x ClauseCat", "T*ier"};
    for (const wxString& text : tricky) {
        EntryInput in =
            EntryFixture::Input("2024-05-05", text, "1", "Check", text, "note with Mouvements and 'quotes'");
        // The same text also goes in as the bank, which is kept with the third party's prototype
        // in MouvementsType and is read back from there below.
        in.clientCheckBank = text;
        const RecordOutcome out = Record(f, f.Context(), in);
        const MovementRow row = f.Row(out.row.ordinal);
        // The third party in its stored form, every other text as typed.
        const wxString thirdParty = ProperCaseName(text);
        EXPECT_EQ(row.tier, thirdParty);
        EXPECT_EQ(row.categorie, text);
        EXPECT_EQ(row.note, "note with Mouvements and 'quotes'");
        EXPECT_EQ(f.Text("SELECT Banque FROM MouvementsType WHERE Tier = ?", thirdParty), text);
    }
}

TEST(RecordNew, PrototypeIsWrittenOnceForATrimmedName) {
    EntryFixture f;
    Record(f, f.Context(), EntryFixture::Input("2024-05-05", "Dupont", "1", "Check", "Food"));
    // The same person typed with blanks and with another instrument and category. It must be
    // recognised after trimming, and must neither add a second prototype nor change the first.
    Record(f, f.Context(), EntryFixture::Input("2024-05-06", " Dupont  ", "2", "Cash", "Car"));
    EXPECT_EQ(f.Count("SELECT COUNT(*) FROM MouvementsType WHERE Tier = ?", "Dupont"), 1);
    EXPECT_EQ(f.Count("SELECT COUNT(*) FROM Tiers WHERE Tier = ?", "Dupont"), 1);
    // The prototype keeps the category of the first transaction, Food; the later Car leaves it
    // alone.
    EXPECT_EQ(f.Text("SELECT Categorie FROM MouvementsType WHERE Tier = ?", "Dupont"), "Food");
    // The prototype names held in memory must match the table, with the trimmed name listed once
    // after two recordings.
    EXPECT_EQ(f.protoTiers, wxArrayString(1, std::vector<wxString>{"Dupont"}.data()));
}

// A name chosen in another spelling (offered by a year not opened since its import) is the stored
// third party: no second Tiers row, no second member card, its own card proposed to a fee.
TEST(RecordNew, AThirdPartyInAnotherSpellingIsTheStoredOne) {
    // The spellings differ in case, in doubled inner blanks and in blanks at the ends, so the
    // comparison has to ignore all three.
    const char* const spellings[] = {"banque frais de tenue de compte", "banque  frais  de tenue de COMPTE",
                                     " Banque Frais de Tenue de Compte "};
    for (const char* typed : spellings) {
        SCOPED_TRACE(typed);
        EntryFixture f;
        f.year.ExecuteUpdate(
            "INSERT INTO Tiers (Tier, NCarte) VALUES ('Banque Frais de Tenue de Compte', '2023-007'), "
            "('Autre', '2023-041')");
        const EntryContext c = AssociationContext(f, 2023);
        // Asked before anything is recorded: the typed spelling already leads to the member's own
        // 2023 card. If it were taken for a new name, the answer would be 42, following the other
        // row's 041.
        EXPECT_EQ(ProposedMemberCardNumber(f.year, typed, 2023), "007");
        const RecordOutcome out = Record(
            f, c, EntryFixture::Input("2023-10-01", typed, "10", "Cash deposit", MembershipFeeCategory()));
        ASSERT_EQ(out.status, RecordOutcome::Status::Recorded);
        EXPECT_EQ(f.Row(out.row.ordinal).tier, "Banque Frais de Tenue de Compte");
        // The two rows inserted above and no third one for the typed spelling.
        EXPECT_EQ(f.Count("SELECT COUNT(*) FROM Tiers"), 2);
        EXPECT_EQ(f.Text("SELECT NCarte FROM Tiers WHERE Tier = ?", "Banque Frais de Tenue de Compte"),
                  "2023-007");
        // With nothing in additions, ApplyRecordedToLists has no second spelling to put in the
        // list.
        EXPECT_TRUE(out.additions.thirdParty.empty());
    }
}

TEST(RecordNew, TransferWritesBothSidesEachWithItsOwnNumber) {
    EntryFixture f;
    // The plan is filled by position, so the order matters. Its first two values reappear as the
    // paying row's third party and instrument, the fourth to sixth as the twin's account,
    // instrument and third party.
    TransferPlan plan{"B",
                      "Transfer sent",
                      "Account to account transfer",
                      "B",
                      "Transfer received",
                      "A",
                      "Account to account transfer",
                      ""};
    EntryInput in =
        EntryFixture::Input("2024-04-02", "B", "100,00", "Transfer sent", plan.category, "rent share");
    // The mark is set on the paying side only, so that finding it on the twin below shows it was
    // copied.
    in.reconciliationMark = "r";
    const RecordOutcome out = Record(f, f.Context(), in, plan);
    ASSERT_EQ(out.status, RecordOutcome::Status::Recorded);
    const MovementRow paying = f.Row(out.row.ordinal);
    EXPECT_EQ(paying.instrument, "Transfer sent");
    EXPECT_EQ(paying.debitCredit, "D");
    EXPECT_EQ(paying.tier, "B");
    EXPECT_EQ(paying.categorie, "Account to account transfer");
    // The twin is read by the number in the outcome. It mirrors the paying row: account and third
    // party change places, and the debit becomes a credit of the same amount.
    const MovementRow twin = f.Row(out.twinOrdinal);
    EXPECT_NE(twin.ordinal, paying.ordinal);
    EXPECT_EQ(twin.compte, "B");
    EXPECT_EQ(twin.instrument, "Transfer received");
    EXPECT_EQ(twin.debitCredit, "C");
    EXPECT_EQ(twin.tier, "A");
    // Both sides must agree on date and amount, because FindCorrespondingTransaction pairs the two
    // rows of a transfer by these values.
    EXPECT_EQ(twin.dateOperation, paying.dateOperation);
    EXPECT_EQ(twin.dateComptabilisation, paying.dateComptabilisation);
    EXPECT_EQ(twin.montant, "10000");
    EXPECT_EQ(twin.note, "rent share");
    EXPECT_EQ(twin.rapprochement, "r");
    EXPECT_EQ(twin.numGrandLivre, "0");
    // The receiving account is not a third party.
    EXPECT_EQ(f.Count("SELECT COUNT(*) FROM Tiers WHERE Tier = 'B'"), 0);
}

TEST(RecordNew, CompositeWritesTheGroupRowThenItsItemsInGridOrder) {
    EntryFixture f;
    // A credit group whose first item is a check: the instrument shown is the check's, the
    // direction is the group's.
    EntryInput in =
        EntryFixture::Input("2024-03-05", "Remise", "150,00", "Check", "Grouped credits", "REF-1");
    in.direction = "C";
    in.isGroupRow = true;
    // The items are filled by position, with dates written day first as in the grid; 04-03-2024
    // must be stored as 2024-03-04. Their amounts, 100,00 and 50,00, add up to the group's 150,00.
    std::vector<CompositeItem> items(2);
    items[0] = {"04-03-2024", "Martin", "Check", "Food", "100,00", "Detail", "", "", ""};
    items[1] = {"05-03-2024", "Durand", "Cash", "Car", "50,00", "Detail", "", "12", ""};
    const RecordOutcome out = Record(f, f.Context(), in, std::nullopt, items);
    ASSERT_EQ(out.status, RecordOutcome::Status::Recorded);
    ASSERT_EQ(out.itemOrdinals.size(), 2u);
    // The whole table is compared, so this also proves that exactly three rows were written.
    // Sorted by number, the group row comes first and the items follow in the order given.
    const std::vector<wxString> ordinals =
        ColumnTexts(f.year, "SELECT Ordinal FROM Mouvements ORDER BY Ordinal");
    EXPECT_EQ(ordinals, (std::vector<wxString>{out.row.ordinal, out.itemOrdinals[0], out.itemOrdinals[1]}));
    const MovementRow head = f.Row(out.row.ordinal);
    EXPECT_EQ(head.nature, "Global");
    EXPECT_EQ(head.categorie, "Grouped credits");
    EXPECT_EQ(head.debitCredit, "C");
    EXPECT_EQ(head.montant, "15000");
    EXPECT_EQ(head.numGrandLivre, "0");
    EXPECT_EQ(head.rapprochement, "");
    const MovementRow first = f.Row(out.itemOrdinals[0]);
    const MovementRow second = f.Row(out.itemOrdinals[1]);
    // Account, direction and reference come from the group, not from the item: the first item is a
    // check and is still a credit. Account, reference and nature are what LoadCompositeGroup later
    // uses to find the rows again.
    for (const MovementRow& item : {first, second}) {
        EXPECT_EQ(item.nature, "Detail");
        EXPECT_EQ(item.compte, "A");
        EXPECT_EQ(item.debitCredit, "C");
        EXPECT_EQ(item.note, "REF-1");
    }
    EXPECT_EQ(first.tier, "Martin");
    EXPECT_EQ(first.dateOperation, "2024-03-04");
    EXPECT_EQ(first.montant, "10000");
    // The ledger number, by contrast, belongs to the item: the 12 given on the second one is
    // stored there, while the group row keeps "0".
    EXPECT_EQ(second.numGrandLivre, "12");
    EXPECT_EQ(second.dateComptabilisation, "2024-03-05");
    EXPECT_EQ(f.Count("SELECT COUNT(*) FROM Mouvements WHERE Compte != 'A'"), 0);
}

TEST(RecordNew, DateOutsideTheFiscalYearIsRefusedBeforeAnyWrite) {
    EntryFixture f;
    const auto rows = f.Dump("Mouvements");
    const auto tiers = f.Dump("Tiers");
    // The counter is in the general file, outside the transaction opened on the year, so a number
    // taken for a refused entry would remain and show up here.
    const int counter = f.general.ExecuteScalar("SELECT Ordinal FROM Ordinals");
    // The day before the fixture's year, the day after it, and no date at all.
    for (const char* date : {"2023-12-31", "2025-01-01", ""}) {
        // Record is not used here, because it would leave a refused entry uncommitted and so hide
        // a write made before the date check. Committing after the refusal keeps such a write and
        // makes the comparisons below fail.
        WriteTransaction tr(f.year);
        const RecordOutcome out =
            RecordNew(f.year, f.general, f.Context(),
                      EntryFixture::Input(date, "Nouveau", "5", "Check", "Food"), std::nullopt, {});
        EXPECT_EQ(out.status, RecordOutcome::Status::OutsideYear) << date;
        tr.Commit();
    }
    EXPECT_EQ(f.Dump("Mouvements"), rows);
    EXPECT_EQ(f.Dump("Tiers"), tiers);
    EXPECT_EQ(f.general.ExecuteScalar("SELECT Ordinal FROM Ordinals"), counter);
}

TEST(RecordNew, FailuresLeaveNothingOfTheRecording) {
    // The general file's counter is gone: no number for the row.
    {
        EntryFixture f;
        // The snapshots are taken from the year file after this, so they show what the failed
        // recording must leave behind there.
        f.general.ExecuteUpdate("DROP TABLE Ordinals");
        const auto rows = f.Dump("Mouvements");
        const auto tiers = f.Dump("Tiers");
        const RecordOutcome out =
            Record(f, f.Context(), EntryFixture::Input("2024-05-05", "Nouveau", "5", "Check", "Food"));
        // This failure comes back as a status and not as an exception. Record then skips both the
        // commit and the lists.
        EXPECT_EQ(out.status, RecordOutcome::Status::OrdinalsFailed);
        EXPECT_EQ(f.Dump("Mouvements"), rows);
        EXPECT_EQ(f.Dump("Tiers"), tiers);
        EXPECT_EQ(f.Dump("MouvementsType").size(), 0u);
        EXPECT_EQ(f.thirdParties.Index("Nouveau"), wxNOT_FOUND);
    }
    // The corresponding transaction cannot be written: the paying row goes too.
    {
        EntryFixture f;
        // The trigger refuses rows on account B only. The paying row on A can be written, so the
        // failure comes from the twin, when part of the work may already be done.
        f.year.ExecuteUpdate("CREATE TRIGGER NoTwin BEFORE INSERT ON Mouvements WHEN NEW.Compte = 'B' "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        TransferPlan plan{"B",
                          "Transfer sent",
                          "Account to account transfer",
                          "B",
                          "Transfer received",
                          "A",
                          "Account to account transfer",
                          ""};
        // The exception leaves Record before Commit, so the transaction ends uncommitted and takes
        // the paying row and the prototype with it.
        EXPECT_THROW(Record(f, f.Context(),
                            EntryFixture::Input("2024-04-02", "B", "100", "Transfer sent", plan.category),
                            plan),
                     wxSQLite3Exception);
        EXPECT_EQ(f.Count("SELECT COUNT(*) FROM Mouvements"), 0);
        EXPECT_EQ(f.Count("SELECT COUNT(*) FROM MouvementsType"), 0);
    }
}

} // namespace
