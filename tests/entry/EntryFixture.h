// A yearly and a general file made by our own schema code, with the context the transaction
// dialog would give the recording for one account, and small readers of what got written.
#pragma once

#include "entry/EntryContext.h"
#include "entry/StoredTransaction.h"
#include "tests/support/AccountsFixture.h"
#include "tests/support/WxStringPrinter.h"
#include "tests/support/YearFixture.h"

#include <gtest/gtest.h>
#include <vector>

class EntryFixture : public AccountsFixture {
public:
    EntryFixture() {
        AddCashAccount("A", "Checking");
        AddCashAccount("B", "Checking");
        wxSQLite3ResultSet rs =
            year.ExecuteQuery("SELECT Instrument, Sens FROM Instruments ORDER BY Instrument");
        while (rs.NextRow()) {
            instrumentNames.Add(rs.GetAsString(0));
            instrumentDirections.Add(rs.GetAsString(1));
        }
        LoadLists();
    }

    // The context of the dialog on `account` in a January-December 2024 year.
    EntryContext Context(const wxString& account = "A") {
        EntryContext c;
        c.account = account;
        c.accountType = Text("SELECT Type FROM ComptesCourants WHERE Compte = ?", account);
        c.firstYear = c.lastYear = 2024;
        c.instrumentNames = &instrumentNames;
        c.instrumentDirections = &instrumentDirections;
        c.termsTranslated = &translated;
        c.termsEnglish = &english;
        c.thirdParties = &thirdParties;
        c.prototypeThirdParties = &protoTiers;
        c.prototypeInstruments = &protoInstruments;
        c.prototypeCategories = &protoCategories;
        c.prototypeBanks = &protoBanks;
        return c;
    }

    static EntryInput Input(const wxString& date, const wxString& thirdParty, const wxString& amount,
                            const wxString& instrument, const wxString& category, const wxString& note = "") {
        EntryInput in;
        in.dateOperation = date;
        in.thirdParty = thirdParty;
        in.amountText = amount;
        in.instrument = instrument;
        in.category = category;
        in.note = note;
        return in;
    }

    // A whole row stored directly, as an earlier recording would have left it.
    MovementRow Store(MovementTable table, const wxString& ordinal, const wxString& account,
                      const wxString& date, const wxString& instrument, const wxString& thirdParty,
                      const wxString& cents, const wxString& category, const wxString& booking = "") {
        MovementRow r;
        r.ordinal = ordinal;
        r.compte = account;
        r.dateOperation = date;
        r.dateComptabilisation = booking.empty() ? date : booking;
        r.instrument = instrument;
        r.tier = thirdParty;
        r.debitCredit = instrument == "Transfer received" ? "C" : "D";
        r.montant = cents;
        r.categorie = category;
        r.numGrandLivre = "0";
        InsertMovement(year, table, r);
        return r;
    }

    MovementRow Row(const wxString& ordinal, MovementTable table = MovementTable::Posted) {
        std::optional<MovementRow> r = ReadMovement(year, table, ordinal);
        EXPECT_TRUE(r.has_value()) << "no row " << ordinal.utf8_string();
        return r.value_or(MovementRow{});
    }

    // Every row of a table, in number order, each as "column=value" texts joined, for comparisons of
    // a whole table before and after.
    std::vector<wxString> Dump(const char* table) {
        std::vector<wxString> rows;
        wxSQLite3ResultSet rs = year.ExecuteQuery(wxString::Format("SELECT * FROM %s ORDER BY 1", table));
        while (rs.NextRow()) {
            wxString line;
            for (int i = 0; i < rs.GetColumnCount(); ++i)
                line << rs.GetAsString(i) << "|";
            rows.push_back(line);
        }
        return rows;
    }

    wxArrayString instrumentNames, instrumentDirections, thirdParties;
    wxArrayString protoTiers, protoInstruments, protoCategories, protoBanks;
};

// The fifteen columns of a row, in storage order, to compare rows whole.
inline std::vector<wxString> Columns(const MovementRow& r) {
    return {r.ordinal,       r.compte,     r.dateComptabilisation,
            r.dateOperation, r.instrument, r.tier,
            r.debitCredit,   r.montant,    r.categorie,
            r.rapprochement, r.note,       r.nature,
            r.numGrandLivre, r.noteDetail, r.dateValidationRap};
}
