#include "exchange/QifImport.h"

#include "common/DatabaseHelpers.h"
#include "common/DatabaseOpening.h"
#include "common/SqliteHandle.h"
#include "common/TextHelpers.h"
#include "common/WriteTransaction.h"
#include "datastore/SharedLists.h"
#include "statement/CashAccount.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <wx/intl.h>
#include <wx/wxsqlite3.h>

namespace {

wxString FromView(std::string_view v) {
    return wxString::FromUTF8(v.data(), v.size());
}

// The instrument of each code of the file: from the code table, else an instrument of that very
// name, else the user's answer. Answers are stored even when a later question is cancelled.
struct CodeTranslation {
    std::unordered_map<std::string_view, std::string> instruments;
    std::vector<std::pair<wxString, wxString>> answered;
    bool cancelled = false;
};

CodeTranslation TranslateCodes(const QifScan& scan, wxSQLite3Database& newestDb,
                               QifImportQuestions& questions) {
    CodeTranslation t;
    if (scan.codes.empty()) return t;
    std::unordered_map<std::string, std::string> known;
    {
        wxSQLite3ResultSet rs =
            newestDb.ExecuteQuery("SELECT CodeQuicken, CodeQX FROM QuickenTransactionCodes");
        while (rs.NextRow())
            known[rs.GetAsString(0).utf8_string()] = rs.GetAsString(1).utf8_string();
    }
    wxArrayString names;
    std::unordered_set<std::string> nameSet;
    {
        wxSQLite3ResultSet rs =
            newestDb.ExecuteQuery("SELECT Instrument FROM Instruments ORDER BY Instrument ASC");
        while (rs.NextRow()) {
            names.Add(rs.GetAsString(0));
            nameSet.insert(rs.GetAsString(0).utf8_string());
        }
    }
    for (const std::string_view code : scan.codes) {
        const std::string key(code);
        if (auto k = known.find(key); k != known.end()) {
            t.instruments[code] = k->second;
        } else if (nameSet.count(key)) {
            t.instruments[code] = key;
        } else {
            wxString chosen;
            if (!questions.TranslateCode(FromView(code), names, chosen)) {
                t.cancelled = true;
                return t;
            }
            t.instruments[code] = chosen.utf8_string();
            t.answered.emplace_back(FromView(code), chosen);
        }
    }
    return t;
}

void StoreCodes(wxSQLite3Database& newestDb, const std::vector<std::pair<wxString, wxString>>& answered) {
    if (answered.empty()) return;
    WriteTransaction tr(newestDb);
    wxSQLite3Statement st = newestDb.PrepareStatement(
        "INSERT OR REPLACE INTO QuickenTransactionCodes (CodeQuicken, CodeQX) VALUES (?, ?)");
    for (const auto& [code, chosen] : answered) {
        st.Bind(1, code);
        st.Bind(2, chosen);
        st.ExecuteUpdate();
        st.Reset();
    }
    tr.Commit();
}

// The names of the file that the table does not know, compared without regard to case, each once,
// in ascending order.
std::vector<wxString> NewNames(wxSQLite3Database& db, const char* sql,
                               const std::vector<std::string_view>& names) {
    std::unordered_set<wxString> known;
    {
        wxSQLite3ResultSet rs = db.ExecuteQuery(sql);
        while (rs.NextRow())
            known.insert(rs.GetAsString(0).Lower());
    }
    std::vector<wxString> added;
    for (const std::string_view name : names) {
        const wxString text = FromView(name);
        if (known.insert(text.Lower()).second) added.push_back(text);
    }
    std::sort(added.begin(), added.end());
    return added;
}

// Each third party of the file under one spelling: the one the year stores for it (names compared
// without regard to case), else the name of the year's account a transfer names, else the form the
// opening gives every stored name. A row that kept the file's spelling would be another third party
// to the query, the statement and the reports.
struct ThirdPartySpellings {
    // As the file writes it -> as stored (UTF-8), for the names stored otherwise than written: a file
    // that writes every name as stored costs no look-up per row.
    std::unordered_map<std::string_view, std::string> ofFile;
    std::vector<wxString> added;                              // not stored yet, in ascending order
};

ThirdPartySpellings SpellThirdParties(wxSQLite3Database& db, const std::vector<std::string_view>& names) {
    std::unordered_map<wxString, wxString> stored, accounts;
    {
        wxSQLite3ResultSet rs = db.ExecuteQuery("SELECT Tier FROM Tiers ORDER BY Tier");
        while (rs.NextRow()) {
            const wxString name = rs.GetAsString(0);
            stored.emplace(LowerCased(name), name);
        }
    }
    {
        // The opening keeps an account's name as it is in Tiers: the transfers' rows name the account by it.
        wxSQLite3ResultSet rs = db.ExecuteQuery("SELECT Compte FROM TousLesComptes");
        while (rs.NextRow()) {
            const wxString name = rs.GetAsString(0);
            accounts.emplace(LowerCased(name), name);
        }
    }
    ThirdPartySpellings spellings;
    for (const std::string_view name : names) {
        const wxString read = FromView(name);
        const wxString key = LowerCased(read);
        wxString spelling;
        if (const auto found = stored.find(key); found != stored.end()) {
            spelling = found->second;
        } else {
            const auto account = accounts.find(key);
            spelling = account != accounts.end() ? account->second : ProperCaseName(read);
            // The stored form may join what the file writes apart ("Saint - Malo"): one name still.
            const auto same = stored.find(LowerCased(spelling));
            if (same != stored.end()) {
                spelling = same->second;
            } else {
                stored.emplace(LowerCased(spelling), spelling);
                spellings.added.push_back(spelling);
            }
            stored.emplace(key, spelling);
        }
        std::string stored = spelling.utf8_string();
        if (stored != name) spellings.ofFile.emplace(name, std::move(stored));
    }
    std::sort(spellings.added.begin(), spellings.added.end());
    return spellings;
}

void InsertNames(wxSQLite3Database& db, const char* sql, const std::vector<wxString>& names) {
    wxSQLite3Statement st = db.PrepareStatement(sql);
    for (const wxString& name : names) {
        st.Bind(1, name);
        st.ExecuteUpdate();
        st.Reset();
    }
}

// Writes the rows and the account; returns the number of rows written.
void WriteImport(const QifDocument& document, const CodeTranslation& codes, wxSQLite3Database& db,
                 const QifImportTarget& target, long long firstOrdinal, QifImportQuestions& questions,
                 QifImportResult& result) {
    const QifScan& scan = document.Scan();
    WriteTransaction tr(db);
    {
        wxSQLite3Statement st =
            db.PrepareStatement("SELECT SoldeInitial FROM ComptesCourants WHERE Compte = ?");
        st.Bind(1, target.account);
        wxSQLite3ResultSet rs = st.ExecuteQuery();
        result.accountExisted = rs.NextRow();
        if (result.accountExisted) result.openingBalance = rs.IsNull(0) ? 0 : rs.GetInt64(0).GetValue();
    }
    const ThirdPartySpellings thirdParties = SpellThirdParties(db, scan.thirdParties);
    const std::string account = target.account.utf8_string();
    static const char kUnspecifiedInstrument[] = "Unspecified"; // stored untranslated, as every instrument
    {
        SqliteStatement insert(
            // The columns no QIF line fills are written as every other writer writes them: the
            // statement and the reports select their rows on Nature, where a NULL would match nothing.
            db, "INSERT INTO Mouvements (Ordinal, Compte, DateComptabilisation, DateOperation, "
                "Instrument, Tier, DebitCredit, Montant, Categorie, Rapprochement, Note, NumGrandLivre, "
                "Nature, NoteDetail, DateValidationRap) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'R', ?, 0, '', '', '')");
        insert.BindText(2, account.data(), account.size());
        QifDocument::Reader reader(document);
        QifRecord record;
        char date[10];
        long long ordinal = firstOrdinal;
        while (reader.Next(record)) {
            record.date.Format(date);
            std::string_view instrument(kUnspecifiedInstrument);
            if (!record.code.empty()) {
                const auto found = codes.instruments.find(record.code);
                if (found != codes.instruments.end() && !found->second.empty()) instrument = found->second;
            }
            const bool debit = record.cents < 0;
            insert.BindInt64(1, ordinal++);
            insert.BindText(3, date, sizeof date);
            insert.BindText(4, date, sizeof date);
            insert.BindText(5, instrument.data(), instrument.size());
            std::string_view tier = record.tier;
            if (!thirdParties.ofFile.empty()) {
                const auto spelled = thirdParties.ofFile.find(tier);
                if (spelled != thirdParties.ofFile.end()) tier = spelled->second;
            }
            insert.BindText(6, tier.data(), tier.size());
            insert.BindText(7, debit ? "D" : "C", 1);
            insert.BindInt64(8, debit ? -record.cents : record.cents);
            insert.BindText(9, record.categorie.data(), record.categorie.size());
            insert.BindText(10, record.note.data(), record.note.size());
            insert.Execute();
            result.net += record.cents;
            if (++result.recorded % 4096 == 0) questions.Recorded(result.recorded);
        }
    }
    questions.Recorded(result.recorded);

    if (!result.accountExisted) {
        result.openingBalance = scan.openingBalance;
        wxSQLite3Statement st = db.PrepareStatement(
            "INSERT INTO ComptesCourants (Compte, SoldeInitial, CardCutoffDay, CardDebitDay, Rank, Type, "
            "Etablissement, NumeroDeCompte, SoldeReel, Modifiable) VALUES (?, ?, '0', '0', ?, ?, ?, '', 'Y', "
            "'N')");
        st.Bind(1, target.account);
        st.Bind(2, wxLongLong(result.openingBalance));
        st.Bind(3, target.accountRank);
        st.Bind(4, target.accountType);
        st.Bind(5, wxString(_("Unspecified")));
        st.ExecuteUpdate();
        // The list of the year's accounts is TousLesComptes: without a row there the account could
        // not be chosen. A year opens on its rank-0 account, so the first account of a year takes 0.
        wxSQLite3Statement all =
            db.PrepareStatement("INSERT INTO TousLesComptes (Compte, Type, Rank) "
                                "SELECT ?, ?, (SELECT IFNULL(MAX(Rank) + 1, 0) FROM TousLesComptes) "
                                "WHERE NOT EXISTS (SELECT 1 FROM TousLesComptes WHERE Compte = ?)");
        all.Bind(1, target.account);
        all.Bind(2, target.accountType);
        all.Bind(3, target.account);
        all.ExecuteUpdate();
    } else {
        // An account without any row takes the file's opening balance; otherwise its opening balance
        // moves so that its balance after the import rows stays what it was.
        const bool hasRows = HasPostedTransactions(db, target.account);
        result.openingBalance = hasRows ? result.openingBalance - result.net : scan.openingBalance;
        wxSQLite3Statement st =
            db.PrepareStatement("UPDATE ComptesCourants SET SoldeInitial = ? WHERE Compte = ?");
        st.Bind(1, wxLongLong(result.openingBalance));
        st.Bind(2, target.account);
        st.ExecuteUpdate();
    }
    InsertNames(db, "INSERT INTO Categories (Categorie) VALUES (?)",
                NewNames(db, "SELECT Categorie FROM Categories", scan.categories));
    InsertNames(db, "INSERT INTO Tiers (Tier) VALUES (?)", thirdParties.added);
    tr.Commit();
}

// One line for a section of the file that was not imported.
wxString SkippedSectionText(const QifImportResult::SkippedSection& section) {
    if (section.header.StartsWith("!Type:Bank")) {
        const bool one = section.records == 1;
        if (section.account.empty())
            return one ? _("Not imported: another bank section (1 transaction).")
                       : wxString::Format(_("Not imported: another bank section (%zu transactions)."),
                                          section.records);
        return one ? wxString::Format(_("Not imported: the bank section of account '%s' (1 transaction)."),
                                      section.account)
                   : wxString::Format(_("Not imported: the bank section of account '%s' (%zu transactions)."),
                                      section.account, section.records);
    }
    if (section.header == "!Account") return _("Not imported: the list of accounts.");
    if (section.header.StartsWith("!Type:Cat")) return _("Not imported: the list of categories.");
    if (section.header.StartsWith("!Type:Class")) return _("Not imported: the list of classes.");
    if (section.account.empty()) return wxString::Format(_("Not imported: the section %s."), section.header);
    return wxString::Format(_("Not imported: the section %s of account '%s'."), section.header,
                            section.account);
}

} // namespace

QifRowsOutside RowsOutsideYear(const QifDocument& document, const wxString& firstDay,
                               const wxString& nextYearStart) {
    QifRowsOutside outside;
    if (firstDay.empty() && nextYearStart.empty()) return outside;
    const std::string from = firstDay.utf8_string(), before = nextYearStart.utf8_string();
    // The check of the file found its first and last dates: most files need no second reading.
    char text[10];
    const QifScan& scan = document.Scan();
    scan.earliestDate.Format(text);
    const bool earliestIn = from.empty() || std::string_view(text, sizeof text) >= from;
    scan.latestDate.Format(text);
    const bool latestIn = before.empty() || std::string_view(text, sizeof text) < before;
    if (scan.recordCount == 0 || (earliestIn && latestIn)) return outside;
    std::string earliest, latest;
    QifDocument::Reader reader(document);
    QifRecord record;
    while (reader.Next(record)) {
        record.date.Format(text);
        const std::string_view date(text, sizeof text);
        if ((from.empty() || date >= from) && (before.empty() || date < before)) continue;
        if (outside.count++ == 0 || date < earliest) earliest.assign(date);
        if (date > latest) latest.assign(date);
    }
    outside.earliest = wxString::FromUTF8(earliest);
    outside.latest = wxString::FromUTF8(latest);
    return outside;
}

QifImportResult ImportQifDocument(const QifDocument& document, wxSQLite3Database& importDb,
                                  wxSQLite3Database& newestDb, wxSQLite3Database& generalDb,
                                  const QifImportTarget& target, QifImportQuestions& questions) {
    QifImportResult result;
    // Checked before the code questions: a refused file leaves no answer stored either.
    result.outside = RowsOutsideYear(document, target.firstDay, target.nextYearStart);
    if (result.outside.count > 0) {
        result.outcome = QifImportResult::Outcome::OutsideYear;
        return result;
    }
    CodeTranslation codes;
    try {
        codes = TranslateCodes(document.Scan(), newestDb, questions);
    } catch (const wxSQLite3Exception& e) {
        result.error = FailureCause(e, newestDb);
        return result;
    }
    if (!codes.cancelled) {
        long long first = 0;
        if (document.Scan().recordCount > 0) {
            first = ReserveOrdinals(generalDb, static_cast<long long>(document.Scan().recordCount), "main",
                                    &result.error);
        }
        if (first < 0) {
            result.outcome = QifImportResult::Outcome::OrdinalsFailed;
        } else {
            try {
                WriteImport(document, codes, importDb, target, first, questions, result);
                result.outcome = QifImportResult::Outcome::Imported;
                // The file's names are spelled as the year's, but the year's next opening checks
                // them all again; a note that cannot go leaves names spelled by the import.
                wxArrayString written;
                written.Add(MainFileOf(importDb));
                ForgetThirdPartiesSpelled(generalDb, written);
            } catch (const wxSQLite3Exception& e) {
                result.error = FailureCause(e, importDb);
            }
        }
    } else {
        result.outcome = QifImportResult::Outcome::Cancelled;
    }
    if (!result.Imported()) {
        result.recorded = 0;
        result.net = 0;
    } else {
        result.splitRowsKeptWhole = document.Scan().splitRecordCount;
        for (const QifSkippedSection& section : document.Scan().skippedSections)
            result.skippedSections.push_back(
                {FromView(section.header), FromView(section.account), section.records});
    }
    // The answers are kept whatever became of the rows: the user need not give them again.
    try {
        StoreCodes(newestDb, codes.answered);
    } catch (const wxSQLite3Exception& e) {
        result.codesStored = false;
        if (result.error.empty()) result.error = FailureCause(e, newestDb);
    }
    return result;
}

wxString QifImportMessage(const QifImportResult& result, const QifImportTarget& target) {
    switch (result.outcome) {
    case QifImportResult::Outcome::Imported: {
        // One pass, so that an account named with "$" or "%" keeps its name.
        const wxString pattern =
            _("Processing terminated.\n\n* transactions were recorded in account '%' of year $");
        wxString text;
        for (const wxUniChar c : pattern) {
            if (c == '*')
                text << wxString::Format("%zu", result.recorded);
            else if (c == '%')
                text << target.account;
            else if (c == '$')
                text << target.yearText;
            else
                text << c;
        }
        // What the rows do not hold is said, so that a report that differs from the file is understood.
        if (result.splitRowsKeptWhole > 0)
            text << "\n\n"
                 << wxString::Format(_("Transactions split over several categories in the file, recorded whole "
                                       "under their own category: %zu."),
                                     result.splitRowsKeptWhole);
        for (size_t i = 0; i < result.skippedSections.size(); ++i)
            text << (i == 0 ? "\n\n" : "\n") << SkippedSectionText(result.skippedSections[i]);
        if (!result.codesStored)
            text << "\n\n"
                 << _("The translated transaction codes could not be stored:") << "\n"
                 << result.error;
        return text;
    }
    case QifImportResult::Outcome::Cancelled:
        return _("Aborting the import of the Quicken file");
    case QifImportResult::Outcome::OrdinalsFailed:
        return OrdinalsFailedMessage(_("Importing the QIF file: nothing was imported."), result.error);
    case QifImportResult::Outcome::OutsideYear: {
        const bool one = result.outside.count == 1;
        wxString text =
            one ? _("Nothing was recorded: 1 transaction of the file is dated outside the year $ (#).")
                : _("Nothing was recorded: * transactions of the file are dated outside the year $ "
                    "(from # to &).");
        wxString said;
        for (const wxUniChar c : text) {
            if (c == '*')
                said << wxString::Format("%zu", result.outside.count);
            else if (c == '$')
                said << target.yearText;
            else if (c == '#')
                said << result.outside.earliest;
            else if (c == '&')
                said << result.outside.latest;
            else
                said << c;
        }
        return said + "\n\n" + _("Give the year that holds the file's dates, or import a file of one year.");
    }
    case QifImportResult::Outcome::Failed:
        return WithCause(_("Database error: the file was not imported and the year's base is as it was."),
                         result.error);
    }
    return wxString();
}
