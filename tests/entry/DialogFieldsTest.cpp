// What the transaction dialog's fields give without its window: OK's request, the category list
// a handler's category joins, and what a composite amount may change and shows.
#include "entry/DialogFields.h"

#include "entry/EntrySession.h"
#include "tests/entry/EntryFixture.h"

#include <optional>

namespace {

wxArrayString List(std::initializer_list<const char*> items) {
    wxArrayString a;
    for (const char* item : items)
        a.Add(item);
    return a;
}

} // namespace

// The general-ledger number and the client-check bank as OK reads them: a number in use is
// confirmed first, a new one is learnt, "0" is none; a professional account keeps its client
// check's bank as the note; a field that is not shown gives nothing.
TEST(DialogFields, OkReadsTheLedgerNumberAndTheClientCheckBank) {
    const wxArrayString inUse = List({"12", "30"});
    const wxArrayString banks = List({"Banque Nord"});
    struct Case {
        const char* name;
        const char* accountType;
        std::optional<wxString> ledger, bank, card;
        const char* confirm;
        const char* number;
        const char* newNumber;
        const char* storedNumber; // EntryInput::ledgerNumber
        const char* note;
        const char* newBank;
        const char* card_;
    };
    const Case cases[] = {
        {"fields not shown", "Checking Pro", std::nullopt, std::nullopt, std::nullopt, "", "", "", "",
         "ref 7", "", ""},
        {"number in use", "Checking", wxString(" 12 "), std::nullopt, wxString("0015"), "12", "12", "", "12",
         "ref 7", "", "0015"},
        {"new number", "Checking", wxString("40"), std::nullopt, std::nullopt, "", "40", "40", "40", "ref 7",
         "", ""},
        {"zero is no number", "Checking", wxString("0"), std::nullopt, std::nullopt, "", "", "", "0", "ref 7",
         "", ""},
        {"new bank as note", "Checking Pro", std::nullopt, wxString(" Banque Sud "), std::nullopt, "", "", "",
         "", "Banque Sud", "Banque Sud", ""},
        {"listed bank as note", "Checking Pro", std::nullopt, wxString("Banque Nord"), std::nullopt, "", "",
         "", "", "Banque Nord", "", ""},
        {"empty bank keeps the note", "Checking Pro", std::nullopt, wxString("  "), std::nullopt, "", "", "",
         "", "ref 7", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FieldsAtOk f;
        f.accountType = c.accountType;
        f.note = "ref 7";
        f.ledger = c.ledger;
        f.bank = c.bank;
        f.card = c.card;
        f.ledgerNumbersInUse = &inUse;
        f.banks = &banks;
        OkRequest request;
        const OkFields ok = ReadOkFields(f, request);
        EXPECT_EQ(ok.ledgerToConfirm, c.confirm);
        EXPECT_EQ(ok.ledgerNumber, c.number);
        EXPECT_EQ(ok.newLedgerNumber, c.newNumber);
        EXPECT_EQ(request.input.ledgerNumber, c.storedNumber);
        EXPECT_EQ(request.input.note, c.note);
        EXPECT_EQ(ok.noteFromBank, request.input.note != "ref 7");
        EXPECT_EQ(request.changes.noteChanged, ok.noteFromBank);
        EXPECT_EQ(ok.newBank, c.newBank);
        EXPECT_EQ(request.newBank, c.newBank);
        EXPECT_EQ(request.input.clientCheckBank,
                  c.bank ? wxString(*c.bank).Strip(wxString::both) : wxString());
        EXPECT_EQ(request.input.cardNumber, c.card_);
    }
    EXPECT_EQ(LedgerTakenQuestion("12"), "The General ledger reference '12' is already taken.\nUse anyway ?");
}

// The instrument a handler chose is recorded as chosen; without one, the field's label in its
// stored form.
TEST(DialogFields, OkRecordsTheStoredNameOfTheInstrumentShown) {
    const wxArrayString translated = List({"Chèque", "Virement émis"});
    const wxArrayString english = List({"Check", "Transfer sent"});
    FieldsAtOk f;
    f.instrumentLabel = "Chèque";
    f.translatedTerms = &translated;
    f.englishTerms = &english;
    OkRequest request;
    ReadOkFields(f, request);
    EXPECT_EQ(request.input.instrument, "Check");
    f.instrument = "Transfer sent";
    ReadOkFields(f, request);
    EXPECT_EQ(request.input.instrument, "Transfer sent");
}

// From the fields to the file: the professional account's row keeps the bank as its note, and the
// new bank is listed with it.
TEST(DialogFields, AClientCheckRecordedFromTheFieldsKeepsItsBankAsNote) {
    EntryFixture fixture;
    fixture.AddCashAccount("Pro", "Checking Pro");
    fixture.LoadLists();
    const wxArrayString banks;
    FieldsAtOk f;
    f.accountType = "Checking Pro";
    f.dateOperation = "2024-03-15";
    f.thirdParty = "Harbour";
    f.amountText = "12,50";
    f.instrument = "Check";
    f.category = "Travel";
    f.note = "typed";
    f.bank = "Banque Sud";
    f.banks = &banks;
    OkRequest request;
    const OkFields ok = ReadOkFields(f, request);
    EXPECT_EQ(ok.newBank, "Banque Sud");
    struct NoPendingCopies : PendingQuestion {
        bool ApplyToPendingCopies() override { return false; }
    } question;
    EntrySession session(fixture.year, wxString());
    const OkOutcome out = RecordEntry(session, fixture.general, fixture.Context("Pro"), request, question);
    ASSERT_EQ(out.status, OkOutcome::Status::Recorded);
    EXPECT_EQ(fixture.Text("SELECT Note FROM Mouvements WHERE Tier = 'Harbour'"), "Banque Sud");
    EXPECT_EQ(fixture.Count("SELECT COUNT(*) FROM Banks WHERE Name = 'Banque Sud'"), 1);
}

TEST(DialogFields, NamesJoinASharedListOnceAndSorted) {
    wxArrayString categories = List({"Food", "Travel"});
    EXPECT_TRUE(JoinSharedList(&categories, {"Investment:New funds deposited", "", "Food"}));
    EXPECT_EQ(categories, List({"Food", "Investment:New funds deposited", "Travel"}));
    EXPECT_FALSE(JoinSharedList(&categories, {"Travel", ""}));
    EXPECT_EQ(categories.size(), 3u);
    EXPECT_FALSE(JoinSharedList(nullptr, {"Food"}));
}

// What a modified row keeps the user from, and where the client check's bank is asked.
TEST(DialogFields, WhatAModifiedRowLocks) {
    struct Case {
        const char* name;
        const char* accountType;
        const char* instrument;
        const char* category;
        bool transferRow;
        bool compositeOff, repetitionHidden, listsOff;
    };
    const Case cases[] = {
        {"plain checking row", "Checking", "Check", "Food", false, false, false, false},
        {"professional account", "Checking Pro", "Check", "Food", false, false, false, false},
        {"savings account", "Savings", "Check", "Food", false, false, true, false},
        {"update value", "Life Insurance", "Update value", "Life", false, true, true, false},
        {"year-end value", "Life Insurance", "Year-end value", "Life", false, true, true, false},
        {"group row", "Checking", "Check", "Grouped debits", false, false, true, false},
        {"transfer by its other side", "Checking", "Transfer sent", "Savings", true, true, false, true},
        {"transfer by its category", "Checking", "Transfer sent", "Account to account transfer", false, true,
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ModificationLocks locks =
            LocksOfModifiedRow(c.accountType, c.instrument, c.category, c.transferRow);
        EXPECT_EQ(locks.compositeOff, c.compositeOff);
        EXPECT_EQ(locks.repetitionHidden, c.repetitionHidden);
        EXPECT_EQ(locks.listsOff, c.listsOff);
    }
    EXPECT_TRUE(OffersClientCheckBank("Checking Pro", 2024, 2024));
    EXPECT_FALSE(OffersClientCheckBank("Checking Pro", 2023, 2024));
    EXPECT_FALSE(OffersClientCheckBank("Checking", 2024, 2024));
}

// The group fields follow the items: the direction's grouped category, the first item's instrument
// in its stored form, the total of the items that count (never a split item's halves).
TEST(DialogFields, TheGroupFieldsFollowTheItems) {
    const wxArrayString translated = List({"Chèque"});
    const wxArrayString english = List({"Check"});
    CompositeAnswer answer;
    answer.reference = "Remittance 4";
    const auto item = [](const char* instrument, const char* amount, const char* nature) {
        CompositeItem i;
        i.instrument = instrument;
        i.amount = amount;
        i.nature = nature;
        return i;
    };
    answer.grid = {item("Chèque", "10,00", "Detail"), item("Cash", "2,50", "Multi"),
                   item("Chèque", "4,00", "Split"), item("Chèque", "4,00", "Split")};
    for (bool credit : {true, false}) {
        answer.credit = credit;
        const GroupFields g = GroupFieldsOf(answer, false, &translated, &english);
        EXPECT_EQ(g.direction, credit ? "C" : "D");
        EXPECT_EQ(g.category, credit ? "Grouped credits" : "Grouped debits");
        EXPECT_EQ(g.instrumentLabel, "Chèque");
        EXPECT_EQ(g.instrument, "Check");
        EXPECT_EQ(g.totalCents, 1250);
        EXPECT_EQ(g.amountText, "12.50");
        EXPECT_EQ(g.note, "Remittance 4");
    }
    EXPECT_EQ(GroupFieldsOf(answer, true, &translated, &english).amountText, "12,50");
}
