// Preparing a transfer: the accounts offered, the transfer category, and abandoned choices.
#include "entry/TransferRules.h"

#include "common/WriteTransaction.h"
#include "entry/TransactionRecorder.h"
#include "tests/entry/EntryFixture.h"

namespace {

class ScriptedChoices : public TransferChoices {
public:
    ScriptedChoices(const wxString& account, const wxString& object) : m_account(account), m_object(object) {}
    bool ChooseReceivingAccount(const wxArrayString& offered, wxString& chosen) override {
        this->offered = offered;
        chosen = m_account;
        return !m_account.empty();
    }
    bool ChooseLifeInsuranceObject(wxString& label) override {
        ++objectAsked;
        label = m_object;
        return !m_object.empty();
    }
    wxArrayString offered;
    int objectAsked = 0;

private:
    wxString m_account, m_object;
};

// Records 100 paid from `account` on 2 February 2024 along `plan`, under `category`.
RecordOutcome RecordTransfer(EntryFixture& f, const wxString& account, const TransferPlan& plan,
                             const wxString& category) {
    WriteTransaction tr(f.year);
    const RecordOutcome out =
        RecordNew(f.year, f.general, f.Context(account),
                  EntryFixture::Input("2024-02-02", plan.thirdParty, "100", plan.instrument, category), plan, {});
    tr.Commit();
    return out;
}

TEST(TransferRules, OffersTheOtherCashAccountsOnly) {
    EntryFixture f;
    f.AddCashAccount("Loan", "Loan");
    f.AddShareAccount("Shares", "A");
    f.year.ExecuteUpdate("INSERT INTO ComptesConsolides (CompteConsolide) VALUES ('All')");
    f.year.ExecuteUpdate(
        "INSERT INTO TousLesComptes (Compte, Type, Rank) VALUES ('All', 'Consolidation', 9)");
    f.LoadLists();
    wxArrayString listed = f.cash;
    listed.Add("Shares");
    listed.Add("All");
    ScriptedChoices choices("B", "");
    PrepareTransfer(f.year, "A", "Checking", listed, choices);
    EXPECT_EQ(choices.offered, wxArrayString(2, std::vector<wxString>{"B", "Loan"}.data()));
    // An answer outside the offered list is no choice.
    ScriptedChoices own("A", "");
    EXPECT_FALSE(PrepareTransfer(f.year, "A", "Checking", listed, own));
}

TEST(TransferRules, CategoryByTheAccountTypes) {
    EntryFixture f;
    f.AddCashAccount("Loan", "Loan");
    f.AddCashAccount("Life", "Life Insurance");
    f.LoadLists();
    struct Case {
        const char* from;
        const char* fromType;
        const char* to;
        const char* category;
    };
    const Case cases[] = {
        {"A", "Checking", "B", "Account to account transfer"},
        {"Loan", "Loan", "A", "Loan acct to current acct"},
        {"Loan", "Loan", "Life", "Investment:New funds deposited"},
        {"A", "Checking", "Life", "Investment:New funds deposited"},
    };
    const auto categories = f.Dump("Categories");
    for (const Case& c : cases) {
        ScriptedChoices choices(c.to, "New funds deposited");
        std::optional<TransferPlan> plan = PrepareTransfer(f.year, c.from, c.fromType, f.cash, choices);
        ASSERT_TRUE(plan) << c.from << " " << c.to;
        EXPECT_EQ(plan->category, c.category);
        // Only the investment category may be missing from the file: the caller adds it.
        EXPECT_EQ(plan->newCategory, wxString(c.to) == "Life" ? c.category : "");
        EXPECT_EQ(plan->twinCategory, c.category);
        EXPECT_EQ(plan->thirdParty, c.to);
        EXPECT_EQ(plan->instrument, "Transfer sent");
        EXPECT_EQ(plan->twinAccount, c.to);
        EXPECT_EQ(plan->twinInstrument, "Transfer received");
        EXPECT_EQ(plan->twinThirdParty, c.from);
    }
    // The plan is all it makes: the dialog writes through its own transaction.
    EXPECT_EQ(f.Dump("Categories"), categories);
}

TEST(TransferRules, LoanTransferGivesBothRowsTheLoanCategory) {
    EntryFixture f;
    f.AddCashAccount("Loan", "Loan");
    f.LoadLists();
    ScriptedChoices choices("A", "");
    std::optional<TransferPlan> plan = PrepareTransfer(f.year, "Loan", "Loan", f.cash, choices);
    ASSERT_TRUE(plan);
    const RecordOutcome out = RecordTransfer(f, "Loan", *plan, plan->category);
    EXPECT_EQ(f.Row(out.row.ordinal).categorie, "Loan acct to current acct");
    EXPECT_EQ(f.Row(out.twinOrdinal).categorie, "Loan acct to current acct");
}

// Picked from the category tree, the paying side keeps the picked "Account to account transfer";
// into Life Insurance only the receiving side is an investment. From the button both sides are.
TEST(TransferRules, StartedFromTheCategoryTreeThePayingSideKeepsTheTransferCategory) {
    EntryFixture f;
    f.AddCashAccount("Loan", "Loan");
    f.AddCashAccount("Life", "Life Insurance");
    f.LoadLists();
    struct Case {
        const char* from;
        const char* fromType;
        const char* to;
        TransferStart start;
        const char* category;
        const char* twinCategory;
    };
    const Case cases[] = {
        {"A", "Checking", "Life", TransferStart::CategoryTree, "Account to account transfer",
         "Investment:New funds deposited"},
        {"Loan", "Loan", "Life", TransferStart::CategoryTree, "Account to account transfer",
         "Investment:New funds deposited"},
        {"A", "Checking", "Life", TransferStart::Button, "Investment:New funds deposited",
         "Investment:New funds deposited"},
        {"A", "Checking", "B", TransferStart::CategoryTree, "Account to account transfer",
         "Account to account transfer"},
        {"Loan", "Loan", "A", TransferStart::CategoryTree, "Loan acct to current acct", "Loan acct to current acct"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        ScriptedChoices choices(c.to, "New funds deposited");
        const std::optional<TransferPlan> plan =
            PrepareTransfer(f.year, c.from, c.fromType, f.cash, choices, c.start);
        ASSERT_TRUE(plan);
        const RecordOutcome out = RecordTransfer(f, c.from, *plan, plan->category);
        EXPECT_EQ(f.Row(out.row.ordinal).categorie, wxString(c.category));
        EXPECT_EQ(f.Row(out.twinOrdinal).categorie, wxString(c.twinCategory));
    }
}

TEST(TransferRules, AbandoningTheAccountChangesNothing) {
    EntryFixture f;
    f.AddCashAccount("Life", "Life Insurance");
    f.LoadLists();
    const auto categories = f.Dump("Categories");
    ScriptedChoices noAccount("", "New funds deposited");
    EXPECT_FALSE(PrepareTransfer(f.year, "A", "Checking", f.cash, noAccount));
    EXPECT_EQ(noAccount.objectAsked, 0);
    EXPECT_EQ(f.Dump("Categories"), categories);
}

// Leaving the object of a Life Insurance credit unanswered keeps the receiving account and the
// transfer, but chooses no category: the category the user then gives the transaction goes on
// both rows, so the receiving row is never written without one nor with an earlier run's.
TEST(TransferRules, AbandoningTheLifeInsuranceObjectKeepsTheTransferWithTheUsersCategory) {
    EntryFixture f;
    f.AddCashAccount("Life", "Life Insurance");
    f.LoadLists();
    const auto categories = f.Dump("Categories");
    ScriptedChoices noObject("Life", "");
    const std::optional<TransferPlan> plan = PrepareTransfer(f.year, "A", "Checking", f.cash, noObject);
    EXPECT_EQ(noObject.objectAsked, 1);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->thirdParty, "Life");
    EXPECT_EQ(plan->instrument, "Transfer sent");
    EXPECT_EQ(plan->twinAccount, "Life");
    EXPECT_EQ(plan->category, "");
    EXPECT_EQ(f.Dump("Categories"), categories);

    const RecordOutcome out = RecordTransfer(f, "A", *plan, "Food");
    EXPECT_EQ(f.Row(out.row.ordinal).categorie, "Food");
    const MovementRow twin = f.Row(out.twinOrdinal);
    EXPECT_EQ(twin.compte, "Life");
    EXPECT_EQ(twin.tier, "A");
    EXPECT_EQ(twin.instrument, "Transfer received");
    EXPECT_EQ(twin.categorie, "Food");
}

} // namespace

// A payment paid out into another account: the credited account names the third party and the
// credited side; into Life Insurance, only the credited side takes the object's investment category,
// which the caller adds; no account named, no transfer.
TEST(TransferRules, APaidOutPaymentCreditsTheAccountNamedWithItsOwnCategory) {
    EntryFixture f;
    f.AddCashAccount("Life", "Life Insurance");
    f.LoadLists();
    struct Case {
        const char* to;
        const char* object;
        const char* twinCategory;
        const char* newCategory;
        int objectAsked;
    };
    const Case cases[] = {
        {"B", "New funds deposited", "Savings", "", 0},
        {"Life", "New funds deposited", "Investment:New funds deposited", "Investment:New funds deposited", 1},
        {"Life", "", "Savings", "", 1},
    };
    const auto categories = f.Dump("Categories");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.to) + " / " + c.object);
        ScriptedChoices choices(c.to, c.object);
        const std::optional<TransferPlan> plan =
            PreparePaidOut(f.year, "A", f.cash, "Paid out", "Savings", choices);
        ASSERT_TRUE(plan);
        EXPECT_EQ(choices.offered, f.cash);
        EXPECT_EQ(choices.objectAsked, c.objectAsked);
        EXPECT_EQ(plan->thirdParty, c.to);
        EXPECT_EQ(plan->instrument, "Paid out");
        EXPECT_EQ(plan->category, "Savings");
        EXPECT_EQ(plan->twinAccount, c.to);
        EXPECT_EQ(plan->twinInstrument, "Transfer received");
        EXPECT_EQ(plan->twinThirdParty, "A");
        EXPECT_EQ(plan->twinCategory, c.twinCategory);
        EXPECT_EQ(plan->newCategory, c.newCategory);
    }
    ScriptedChoices none("", "");
    EXPECT_FALSE(PreparePaidOut(f.year, "A", f.cash, "Paid out", "Savings", none));
    EXPECT_EQ(f.Dump("Categories"), categories);
}
