// A yearly database for the statement's tests: made with the program's own creation and upgrade
// (so it has the columns every opened file has), in a temporary folder, with helpers that add
// accounts and transaction rows.
#pragma once

#include "common/MovementInsert.h"
#include "datastore/YearSchema.h"
#include "statement/StatementModel.h"
#include "statement/StatementRows.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/YearFixture.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>
#include <wx/wxsqlite3.h>

// A cash account as ComptesCourants holds it; the defaults are those of a new active account.
struct BookAccount {
    BookAccount(const wxString& accountName, const wxString& accountType = "Checking", int64_t opening = 0,
                const wxString& real = "Y", const wxString& changeable = "Y", int64_t limit = 0,
                const wxString& accountCurrency = "EUR", const wxString& day = "0", int start = 1,
                int end = 12)
        : name(accountName), type(accountType), openingBalance(opening), soldeReel(real),
          modifiable(changeable), authorizedLimit(limit), currency(accountCurrency), statementDay(day),
          monthStart(start), monthEnd(end) {}
    wxString name;
    wxString type = "Checking";
    int64_t openingBalance = 0;
    wxString soldeReel = "Y";
    wxString modifiable = "Y";
    int64_t authorizedLimit = 0;
    wxString currency = "EUR";
    wxString statementDay = "0";
    int monthStart = 1;
    int monthEnd = 12;
};

// A transaction row; the ordinal, account, date and amount are what most tests set.
struct BookRow {
    BookRow(int64_t rowOrdinal, const wxString& rowAccount, const wxString& rowDate, int64_t rowCents,
            const wxString& direction = "D", const wxString& rowInstrument = "Check",
            const wxString& party = "Boulangerie", const wxString& rowCategory = "Food",
            const wxString& rowMark = wxString(), const wxString& rowNature = wxString(),
            const wxString& rowNote = wxString(), const wxString& ledger = "0")
        : ordinal(rowOrdinal), account(rowAccount), date(rowDate), cents(rowCents), debitCredit(direction),
          instrument(rowInstrument), thirdParty(party), category(rowCategory), mark(rowMark),
          nature(rowNature), note(rowNote), ledgerNumber(ledger) {}
    int64_t ordinal = 0;
    wxString account;
    wxString date;
    int64_t cents = 0;
    wxString debitCredit = "D";
    wxString instrument = "Check";
    wxString thirdParty = "Boulangerie";
    wxString category = "Food";
    wxString mark;
    wxString nature;
    wxString note;
    wxString ledgerNumber = "0";
};

class StatementBook {
public:
    explicit StatementBook(const wxString& yearLabel = "2024") {
        path = folder.Path(YearDatabaseFileName("Quendrix", yearLabel));
        // Made as the opening makes a missing year: creation, then the whole upgrade chain.
        MakeYearDatabase(path);
        db.Open(path, wxEmptyString, WXSQLITE_OPEN_READWRITE);
    }

    void AddAccount(const BookAccount& a) {
        wxSQLite3Statement all = db.PrepareStatement("INSERT INTO TousLesComptes (Compte, Type, Rank) VALUES "
                                                     "(?, ?, (SELECT COUNT(*) FROM TousLesComptes))");
        all.Bind(1, a.name);
        all.Bind(2, a.type);
        all.ExecuteUpdate();
        if (a.type == "Consolidation" || a.type == "Stocks") return;
        wxSQLite3Statement own = db.PrepareStatement(
            "INSERT INTO ComptesCourants (Compte, Type, RANK, SoldeInitial, SoldeReel, Modifiable, Matched, "
            "JourReleve, AuthorizedLimit, Currency, MonthStartOfExercise, MonthEndOfExercise, Etablissement, "
            "CardCutoffDay, CardDebitDay) VALUES (?, ?, 0, ?, ?, ?, 'N', ?, ?, ?, ?, ?, 'Banque Test', '0', "
            "'0')");
        own.Bind(1, a.name);
        own.Bind(2, a.type);
        own.Bind(3, wxLongLong(a.openingBalance));
        own.Bind(4, a.soldeReel);
        own.Bind(5, a.modifiable);
        own.Bind(6, a.statementDay);
        own.Bind(7, wxLongLong(a.authorizedLimit));
        own.Bind(8, a.currency);
        own.Bind(9, a.monthStart);
        own.Bind(10, a.monthEnd);
        own.ExecuteUpdate();
    }

    void AddRow(const BookRow& r, MovementTable table = MovementTable::Posted) {
        MovementRow row;
        row.ordinal = wxString::Format("%lld", static_cast<long long>(r.ordinal));
        row.compte = r.account;
        row.dateComptabilisation = r.date;
        row.dateOperation = r.date;
        row.instrument = r.instrument;
        row.tier = r.thirdParty;
        row.debitCredit = r.debitCredit;
        row.montant = wxString::Format("%lld", static_cast<long long>(r.cents));
        row.categorie = r.category;
        row.rapprochement = r.mark;
        row.note = r.note;
        row.numGrandLivre = r.ledgerNumber;
        row.nature = r.nature;
        InsertMovement(db, table, row);
    }

    // Fills `model` with the statement of the checking account `account` (opened at zero) as the
    // window does on 15 June 2024: amounts with a decimal comma or point, the rows up to the end of
    // the year in the program's default order. False when the fill failed.
    bool ShowStatement(StatementModel& model, const wxString& account, bool comma = true) {
        model.ShowAccount(account, "Checking", 0);
        StatementDisplaySettings display;
        display.comma = comma;
        display.today = "2024-06-15";
        model.SetDisplaySettings(display);
        StatementFill fill;
        fill.latestDate = "2024-12-31";
        fill.orderTail = kDefaultStatementOrderTail;
        return model.Fill(db, fill);
    }

    // The ordinals of the table's rows of one account, ascending.
    std::vector<wxString> Ordinals(MovementTable table, const wxString& account) {
        wxSQLite3Statement st = db.PrepareStatement(wxString::Format(
            "SELECT Ordinal FROM %s WHERE Compte = ? ORDER BY Ordinal", MovementTableName(table)));
        st.Bind(1, account);
        wxSQLite3ResultSet rs = st.ExecuteQuery();
        std::vector<wxString> ordinals;
        while (rs.NextRow())
            ordinals.push_back(rs.GetAsString(0));
        return ordinals;
    }

    TempDataFolder folder;
    wxString path;
    wxSQLite3Database db;
};
