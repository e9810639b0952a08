#include "datastore/YearUpgrade.h"

#include "common/DatabaseOpening.h"
#include "common/FilesAsLeft.h"
#include "common/SqliteHandle.h"
#include "common/WriteTransaction.h"
#include "datastore/CheckedYearFiles.h"
#include "datastore/ProgramVersion.h"

#include "common/DatabaseHelpers.h"
#include "common/Dates.h"
#include "common/TextHelpers.h"
#include "common/TransactionLines.h"
#include "datastore/YearSchema.h"
#include "common/ShareOperationRows.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <set>
#include <stdexcept>
#include <vector>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/translation.h>
#include <wx/wxsqlite3.h>

namespace {

// Terms stored in English and translated when written; marked here for the catalog.
const char* const kCardDebit = wxTRANSLATE("Card debit");
const char* const kCheckOrCardDeposit = wxTRANSLATE("Check or Card deposit");
const char* const kCardCredit = wxTRANSLATE("Card credit");
const char* const kCheckDeposit = wxTRANSLATE("Check deposit");
const char* const kCashDeposit = wxTRANSLATE("Cash deposit");
const char* const kRenewal = wxTRANSLATE("Renewal");
const char* const kReimbursement = wxTRANSLATE("Reimbursement");
const char* const kDividends = wxTRANSLATE("Dividends");
const char* const kRevenues = wxTRANSLATE("Revenues");
const char* const kDepositCheckOrCash = wxTRANSLATE("Deposit Check or Cash");
const char* const kLoan = wxTRANSLATE("Loan");
// Category names of earlier versions, written in French in the source.
const char* const kOpComp = "OpComp";
const char* const kNoCostAdditionOld = wxTRANSLATE("Apport sans cout");
const char* const kNoCostAdditionNew = wxTRANSLATE("Apport titres sans cout");
const char* const kNoCostWithdrawalOld = wxTRANSLATE("Retrait sans cout");
const char* const kNoCostWithdrawalNew = wxTRANSLATE("Retrait titres sans cout");

wxString Tr(const char* text) {
    return wxGetTranslation(text);
}

// Column names of earlier formats that hold what a final column holds.
wxString LegacyColumnName(const wxString& column) {
    if (column == "Tier") return "Tiers";
    if (column == "Checking Pro") return "CheckingPro";
    if (column == "Life Insurance") return "LifeInsurance";
    return wxString();
}

// Share operations keep forms of earlier versions that the columns alone do not show: a year put
// back may hold every final column and still older data. Each step that converts such data looks
// for it with one of these, and so does the check of the final format, so that a file the steps
// would still change is never taken as final.
wxString DeclaredShareCostType(wxSQLite3Database& db) {
    wxSQLite3ResultSet rs =
        db.ExecuteQuery("SELECT type FROM pragma_table_info('MouvementsTitres') WHERE name = 'CoutTitres'");
    return rs.NextRow() ? rs.GetAsString(0) : wxString();
}

bool HasDecimalShareCosts(wxSQLite3Database& db) {
    return DeclaredShareCostType(db) == "DOUBLE";
}

// Each of these reads the share operations once (ReadStoredShareOperations), so that the check asks
// the table once for all of them.
std::vector<wxString> ShareNamesNotInCapitals(const std::vector<StoredShareOperation>& operations) {
    std::set<wxString> names;
    for (const StoredShareOperation& operation : operations)
        if (UpperCased(operation.row.titre) != operation.row.titre) names.insert(operation.row.titre);
    return {names.begin(), names.end()};
}

// Dividends whose amount an earlier version kept in the note, with a column Dividends still empty:
// each row's number and amount. A Dividends value is never replaced, and a note that is not wholly a
// number is the user's text.
std::vector<std::pair<wxString, long long>>
DividendsKeptInNotes(const std::vector<StoredShareOperation>& operations) {
    std::vector<std::pair<wxString, long long>> rows;
    for (const StoredShareOperation& operation : operations) {
        long long amount = 0;
        if (operation.row.operation == "Dividends" && operation.dividendsNull && !operation.noteNull &&
            ParseWholeNumber(operation.row.note, amount))
            rows.emplace_back(operation.row.ordinal, amount);
    }
    return rows;
}

// Names of no-cost operations that earlier versions wrote and the chain renames.
bool HoldsEarlierShareOperationName(const std::vector<StoredShareOperation>& operations) {
    static const wxString earlier[] = {"No-cost reduction", "No-cost deposit", "No-cost addition",
                                       "No-cost withdrawal"};
    return std::any_of(operations.begin(), operations.end(), [](const StoredShareOperation& operation) {
        return std::find(std::begin(earlier), std::end(earlier), operation.row.operation) !=
               std::end(earlier);
    });
}

// The share operations' forms that the rows alone tell; their cash twins are looked for in the read
// of the posted rows (PostedRowsHoldEarlierForms).
bool HoldsEarlierShareData(const std::vector<StoredShareOperation>& operations) {
    return !ShareNamesNotInCapitals(operations).empty() || !DividendsKeptInNotes(operations).empty() ||
           HoldsEarlierShareOperationName(operations);
}

// The other rows of earlier versions that steps convert, each step's condition on its own rows: the
// check of the final format asks each table once for any of them.
// Booking dates that earlier versions wrote day first, "DD-MM-YYYY".
const char* const kDayFirstBookingDates = "substr(DateComptabilisation, 3, 1) = '-'";
// Booking dates from 2000 to 2099, compared as stored (the unary plus drops the column's numeric
// affinity, which would turn the bounds into numbers): every text from "200" up to "20:" has a digit
// third, so none is day first, and the check's posted rows pass a function call only with older or
// other dates.
const char* const kBookingDatesOfThisCentury =
    "+DateComptabilisation >= '200' AND +DateComptabilisation < '20:'";
// Pending booking dates that are not ISO dates, empty or short ones included.
const char* const kPendingBookingDatesNotIso =
    "DateComptabilisation IS NULL OR substr(DateComptabilisation, 5, 1) <> '-'";
// Pending rows without a direction; only those whose instrument gives one can be converted.
const char* const kPendingWithoutDirection = "(DebitCredit = '' OR DebitCredit IS NULL) AND IFNULL((SELECT "
                                             "Sens FROM Instruments i WHERE i.Instrument = "
                                             "MouvementsEnAttente.Instrument), '') != ''";
// Instrument names that the chain renames, with the tables they are renamed in.
const char* const kRenamedInstruments[][2] = {
    {"Debit card", kCardDebit},     {"Deposit check or cash", kCheckOrCardDeposit},
    {"Card refund", kCardCredit},   {"Deposit check", kCheckDeposit},
    {"Deposit cash", kCashDeposit},
};
const char* const kOldDepositInstrument = "Deposit (Check, cash)";
const char* const kOldPostedInstruments[] = {"Paypal", "Carte"};
const char* const kOldExpenseReportCategory = "Note de frais";

struct EarlierRows {
    const char* table;
    wxString condition;
    std::vector<wxString> values; // bound to the condition's "?", in order
};

wxString Placeholders(size_t count) {
    wxString text;
    for (size_t i = 0; i < count; ++i)
        text += i ? ", ?" : "?";
    return text;
}

std::vector<wxString> RenamedInstrumentNames() {
    std::vector<wxString> renamed;
    for (const auto& rename : kRenamedInstruments)
        renamed.push_back(rename[0]);
    return renamed;
}

std::vector<wxString> Joined(std::vector<wxString> first, const std::vector<wxString>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Posted rows: renamed instruments, blanks stored as NULL, group categories under an earlier or a
// translated name, day-first booking dates. An earlier name that is also an instrument or a category
// of the year is the user's own, which the check leaves alone: converting it at every opening would
// change what the user wrote. The check tests every posted row of the year, so the cheapest tests
// come first and a row meets each list once: one lookup tells whether its instrument or its category
// is any earlier name at all, and only such a row asks which one and looks in the year's list.
EarlierRows PostedEarlierRows(const YearFormatWords& words) {
    const std::vector<wxString> alwaysEarlier = Joined(RenamedInstrumentNames(), {kOldDepositInstrument});
    std::vector<wxString> ownIfListed(std::begin(kOldPostedInstruments), std::end(kOldPostedInstruments));
    const std::vector<wxString> instruments = Joined(alwaysEarlier, ownIfListed);
    EarlierRows posted{"Mouvements", "Nature IS NULL OR NumGrandLivre IS NULL OR NoteDetail IS NULL", {}};
    posted.condition += " OR (Instrument IN (" + Placeholders(instruments.size()) + ") AND (Instrument IN (" +
                        Placeholders(alwaysEarlier.size()) +
                        ") OR Instrument NOT IN (SELECT Instrument FROM Instruments)))";
    posted.values = Joined(instruments, alwaysEarlier);

    std::vector<wxString> translatedGroups;
    if (words.groupedDebits != kGroupedDebits) translatedGroups.push_back(words.groupedDebits);
    if (words.groupedCredits != kGroupedCredits) translatedGroups.push_back(words.groupedCredits);
    const std::vector<wxString> categories =
        Joined({kOldExpenseReportCategory, words.opComp}, translatedGroups);
    posted.condition += " OR (Categorie IN (" + Placeholders(categories.size()) + ") AND (";
    if (!translatedGroups.empty())
        posted.condition += "Categorie IN (" + Placeholders(translatedGroups.size()) + ") OR ";
    posted.condition += "Categorie NOT IN (SELECT Categorie FROM Categories)))";
    posted.values = Joined(Joined(posted.values, categories), translatedGroups);

    posted.condition +=
        wxString(" OR (NOT (") + kBookingDatesOfThisCentury + ") AND " + kDayFirstBookingDates + ")";
    return posted;
}

// The forms of the tables other than the posted rows.
std::vector<EarlierRows> EarlierRowForms() {
    const std::vector<wxString> renamed = RenamedInstrumentNames();
    const std::vector<wxString> withOldDeposit = Joined(renamed, {kOldDepositInstrument});
    EarlierRows pending{"MouvementsEnAttente",
                        "Instrument IN (" + Placeholders(renamed.size()) + ") OR (" +
                            kPendingWithoutDirection + ") OR " + kPendingBookingDatesNotIso,
                        renamed};
    const wxString oldInstruments = "Instrument IN (" + Placeholders(withOldDeposit.size()) + ")";
    return {pending,
            {"MouvementsType", oldInstruments, withOldDeposit},
            {"Instruments", oldInstruments, withOldDeposit},
            {"DBTerms", "en IN (" + Placeholders(renamed.size()) + ")", renamed}};
}

// A JSON array of `texts` (for json_each): quotes, backslashes and control characters escaped.
wxString JsonArray(const std::vector<wxString>& texts) {
    wxString json = "[";
    for (const wxString& text : texts) {
        if (json.size() > 1) json += ',';
        json += '"';
        for (const wxUniChar c : text) {
            if (c == '"' || c == '\\')
                json << '\\' << c;
            else if (c.GetValue() < 0x20)
                json += wxString::Format("\\u%04x", static_cast<unsigned>(c.GetValue()));
            else
                json += c;
        }
        json += '"';
    }
    return json + "]";
}

wxString JsonArray(const std::vector<long long>& numbers) {
    wxString json = "[";
    for (long long number : numbers)
        json += wxString::Format(json.size() > 1 ? ",%lld" : "%lld", number);
    return json + "]";
}

// The posted rows of an earlier form and the rows that may be the cash twins of the share operations,
// in one read of the year's largest table (reached per account and day, the twins cost as much as the
// read of every row). The twins' accounts, days and amounts are bound as JSON arrays: the statement
// keeps three values however many operations the year holds.
bool PostedRowsHoldEarlierForms(wxSQLite3Database& db, const std::vector<StoredShareOperation>& operations,
                                const YearFormatWords& words) {
    const EarlierRows posted = PostedEarlierRows(words);
    const CashTwinKeys twins = CashTwinKeysOf(operations);
    const wxString earlier = "(" + posted.condition + ")";
    wxString sql = "SELECT " + earlier +
                   ", Ordinal, Compte, DateOperation, CAST(Montant AS INTEGER), Note FROM Mouvements WHERE " +
                   earlier;
    if (!twins.days.empty())
        sql += " OR (Compte IN (SELECT value FROM json_each(?)) AND DateOperation IN (SELECT value FROM "
               "json_each(?)) AND CAST(Montant AS INTEGER) IN (SELECT value FROM json_each(?)))";
    wxSQLite3Statement st = db.PrepareStatement(sql + " ORDER BY Ordinal");
    int i = 1;
    for (int twice = 0; twice < 2; ++twice)
        for (const wxString& value : posted.values)
            st.Bind(i++, value);
    if (!twins.days.empty()) {
        st.Bind(i++, JsonArray(twins.accounts));
        st.Bind(i++, JsonArray(twins.days));
        st.Bind(i++, JsonArray(twins.amounts));
    }
    std::vector<PostedCashRow> cash;
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    while (rs.NextRow()) {
        if (rs.GetInt(0) == 1) return true;
        cash.push_back({rs.GetAsString(1), rs.GetAsString(2), rs.GetAsString(3),
                        rs.IsNull(5) ? wxString() : rs.GetAsString(5), rs.GetInt64(4).GetValue()});
    }
    return !CashTwinsAmong(operations, cash).empty();
}

bool HoldsEarlierRows(wxSQLite3Database& db, const YearFormatWords& words) {
    if (HasDecimalShareCosts(db)) return true;
    const std::vector<StoredShareOperation> operations = ReadStoredShareOperations(db);
    if (HoldsEarlierShareData(operations) || PostedRowsHoldEarlierForms(db, operations, words)) return true;
    for (const EarlierRows& form : EarlierRowForms()) {
        wxSQLite3Statement st = db.PrepareStatement("SELECT 1 FROM " + QuotedName(form.table) + " WHERE " +
                                                    form.condition + " LIMIT 1");
        int i = 1;
        for (const wxString& value : form.values)
            st.Bind(i++, value);
        wxSQLite3ResultSet rs = st.ExecuteQuery();
        if (rs.NextRow()) return true;
    }
    return false;
}

class UpgradeRun {
public:
    UpgradeRun(wxSQLite3Database& db, const wxString& path, const YearUpgradeSettings& settings,
               wxString& progress)
        : m_db(db), m_path(path), m_settings(settings), m_progress(progress) {}

    // One pass of the chain; `pass` counts from 0.
    void Run(int& failedStep, int pass);

private:
    using Step = void (UpgradeRun::*)();
    struct NumberedStep {
        int number;
        Step run;
    };
    static const NumberedStep kSteps[];

    // Steps of the chain, in their order.
    void BudgetAccountAndFixedRenames();
    void DropMultipleInstrument();
    void StatementDayRange();
    void DropFrequency();
    void EmptyMostUsedTiers();
    void AuthorizedLimit();
    void LoanAccountType();
    void PendingValidationDate();
    void RenameInstruments();
    void FillDirectionsAndBlanks();
    void PostedValidationDate();
    void CurrenciesAndTerms();
    void YearEndValues();
    void PendingBookingDates();
    void LedgerColumns();
    void RebuildPendingWithoutCard();
    void RebuildPostedWithoutCard();
    void DayFirstBookingDates();
    void InstrumentColumnsWithBlanks();
    void DropCheckingProFlex();
    void LedgerAndDetailColumns();
    void PendingDetailColumn();
    void OldCategoriesAndNature();
    void DropNoCostWithdrawal();
    void NoCostSharesWithdrawal();
    void NoCostShareNames();
    void NoCostWithdrawalNotPro();
    void DividendsColumn();
    void IntegerShareCosts();
    void ShareNamesAndDividends();
    void ThirdPartyColumnName();
    void RemoveOrphanPrototypes();
    void StatementIndexes();

    void Mark(int marker) { m_progress = wxString::Format("Executed %d", marker); }
    void Exec(const wxString& sql, std::initializer_list<wxString> values = {});
    bool HasRow(const wxString& sql, std::initializer_list<wxString> values = {});
    bool HasColumn(const wxString& table, const wxString& column) {
        return ColumnExists(m_db, table, column);
    }
    void EnsureColumn(const wxString& table, const wxString& column);
    void InsertTermIfMissing(const char* english);
    std::vector<wxString> Columns(const wxString& table);
    // Fills `to` (made with the final definition of `definition`) from `from`, column by column,
    // taking each final column from its legacy name where the old table still uses that.
    void CopyRows(const wxString& from, const wxString& definition, const wxString& to);
    void RebuildTable(const wxString& table, const wxString& temporary);

    wxSQLite3Database& m_db;
    wxString m_path;
    const YearUpgradeSettings& m_settings;
    wxString& m_progress;
    int m_markAfterCommit = 0;
};

const UpgradeRun::NumberedStep UpgradeRun::kSteps[] = {
    {1, &UpgradeRun::BudgetAccountAndFixedRenames},
    {2, &UpgradeRun::DropMultipleInstrument},
    {3, &UpgradeRun::StatementDayRange},
    {4, &UpgradeRun::DropFrequency},
    {5, &UpgradeRun::EmptyMostUsedTiers},
    {6, &UpgradeRun::AuthorizedLimit},
    {7, &UpgradeRun::LoanAccountType},
    {8, &UpgradeRun::PendingValidationDate},
    {9, &UpgradeRun::RenameInstruments},
    {10, &UpgradeRun::FillDirectionsAndBlanks},
    {11, &UpgradeRun::PostedValidationDate},
    {12, &UpgradeRun::CurrenciesAndTerms},
    {13, &UpgradeRun::YearEndValues},
    {14, &UpgradeRun::PendingBookingDates},
    {15, &UpgradeRun::LedgerColumns},
    {16, &UpgradeRun::RebuildPendingWithoutCard},
    {17, &UpgradeRun::RebuildPostedWithoutCard},
    {18, &UpgradeRun::DayFirstBookingDates},
    {19, &UpgradeRun::InstrumentColumnsWithBlanks},
    {20, &UpgradeRun::DropCheckingProFlex},
    {21, &UpgradeRun::LedgerAndDetailColumns},
    {22, &UpgradeRun::PendingDetailColumn},
    {23, &UpgradeRun::OldCategoriesAndNature},
    {24, &UpgradeRun::DropNoCostWithdrawal},
    {25, &UpgradeRun::NoCostSharesWithdrawal},
    {26, &UpgradeRun::NoCostShareNames},
    {27, &UpgradeRun::NoCostWithdrawalNotPro},
    {28, &UpgradeRun::DividendsColumn},
    {29, &UpgradeRun::IntegerShareCosts},
    {30, &UpgradeRun::ShareNamesAndDividends},
    {31, &UpgradeRun::ThirdPartyColumnName},
    {32, &UpgradeRun::RemoveOrphanPrototypes},
    {33, &UpgradeRun::StatementIndexes},
};

// How far a year's upgrade is, from 0 to 1, at the start of step `index` (from 0) of pass `pass`:
// the first pass, which most files need alone, fills nine tenths, and each later one nine tenths of
// what is left, so that the gauge never moves back however many passes a file needs.
double UpgradeDone(int pass, size_t index, size_t steps) {
    double left = 1.0;
    for (int p = 0; p < pass; ++p)
        left *= 0.1;
    return 1.0 - left * (1.0 - 0.9 * static_cast<double>(index) / static_cast<double>(steps));
}

void UpgradeRun::Run(int& failedStep, int pass) {
    const size_t steps = std::size(kSteps);
    for (size_t index = 0; index < steps; ++index) {
        const NumberedStep& step = kSteps[index];
        if (!m_settings.progress.Silent()) {
            wxString detail = wxString::Format(_("Step %d of %d"), static_cast<int>(index + 1), static_cast<int>(steps));
            if (pass > 0) detail += " " + wxString::Format(_("(check %d)"), pass + 1);
            m_settings.progress.Report(UpgradeDone(pass, index, steps), detail);
        }
        failedStep = step.number;
        m_markAfterCommit = 0;
        WriteTransaction tr(m_db);
        (this->*step.run)();
        tr.Commit();
        if (m_settings.afterStep) m_settings.afterStep(step.number);
        if (m_markAfterCommit) Mark(m_markAfterCommit);
    }
    failedStep = 0;
}

void UpgradeRun::Exec(const wxString& sql, std::initializer_list<wxString> values) {
    wxSQLite3Statement st = m_db.PrepareStatement(sql);
    int i = 1;
    for (const wxString& v : values)
        st.Bind(i++, v);
    st.ExecuteUpdate();
}

bool UpgradeRun::HasRow(const wxString& sql, std::initializer_list<wxString> values) {
    wxSQLite3Statement st = m_db.PrepareStatement(sql);
    int i = 1;
    for (const wxString& v : values)
        st.Bind(i++, v);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    return rs.NextRow();
}

void UpgradeRun::EnsureColumn(const wxString& table, const wxString& column) {
    if (!HasColumn(table, column))
        m_db.ExecuteUpdate("ALTER TABLE " + QuotedName(table) + " ADD COLUMN " +
                           YearColumnSql(table, column));
}

void UpgradeRun::InsertTermIfMissing(const char* english) {
    if (!HasRow("SELECT 1 FROM DBTerms WHERE en = ?", {english}))
        Exec("INSERT INTO DBTerms (en, fr) VALUES (?, ?)", {english, Tr(english)});
}

std::vector<wxString> UpgradeRun::Columns(const wxString& table) {
    wxSQLite3Statement st = m_db.PrepareStatement("SELECT name FROM pragma_table_info(?)");
    st.Bind(1, table);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    std::vector<wxString> names;
    while (rs.NextRow())
        names.push_back(rs.GetAsString(0));
    return names;
}

void UpgradeRun::CopyRows(const wxString& from, const wxString& definition, const wxString& to) {
    const std::vector<wxString> old = Columns(from);
    auto has = [&old](const wxString& name) { return std::find(old.begin(), old.end(), name) != old.end(); };
    wxString targets, sources;
    for (const YearColumn& c : YearTableByName(definition).columns) {
        wxString source = c.name;
        if (!has(source)) source = LegacyColumnName(c.name);
        if (source.empty() || !has(source)) continue;
        if (!targets.empty()) {
            targets += ", ";
            sources += ", ";
        }
        targets += QuotedName(c.name);
        sources += QuotedName(source);
    }
    m_db.ExecuteUpdate("INSERT INTO " + QuotedName(to) + " (" + targets + ") SELECT " + sources + " FROM " +
                       QuotedName(from));
}

void UpgradeRun::RebuildTable(const wxString& table, const wxString& temporary) {
    m_db.ExecuteUpdate(CreateYearTableSql(YearTableByName(table), temporary, true));
    CopyRows(table, table, temporary);
    m_db.ExecuteUpdate("DROP TABLE " + QuotedName(table));
    m_db.ExecuteUpdate("ALTER TABLE " + QuotedName(temporary) + " RENAME TO " + QuotedName(table));
}

// --- The steps ---------------------------------------------------------------------------------

void UpgradeRun::BudgetAccountAndFixedRenames() {
    EnsureColumn("Budget", "Compte");
    Exec("UPDATE Mouvements SET Instrument = 'Card debit' WHERE Instrument = 'Paypal'");
    // Files of the oldest format name the column without a blank until a later step renames it;
    // the next pass sets the flag.
    if (HasColumn("Instruments", "Life Insurance"))
        Exec("UPDATE Instruments SET \"Life Insurance\" = 'Y' WHERE Instrument = 'Direct debit'");
    Exec("UPDATE MouvementsTitres SET Operation = 'No-cost shares withdrawal' WHERE Operation = 'No-cost "
         "reduction'");
}

void UpgradeRun::DropMultipleInstrument() {
    if (!HasRow("SELECT 1 FROM Instruments WHERE Instrument = 'Multiple'")) return;
    Exec("DELETE FROM Instruments WHERE Instrument = 'Multiple'");
    Exec("DELETE FROM DBTerms WHERE en = 'Multiple'");
}

void UpgradeRun::StatementDayRange() {
    if (HasColumn("ComptesCourants", "PremierJourReleve")) return;
    EnsureColumn("ComptesCourants", "PremierJourReleve");
    EnsureColumn("ComptesCourants", "DernierJourReleve");
    std::vector<std::pair<wxString, wxString>> accounts;
    {
        wxSQLite3ResultSet rs = m_db.ExecuteQuery("SELECT Compte, JourReleve FROM ComptesCourants");
        while (rs.NextRow())
            accounts.emplace_back(rs.GetAsString(0), rs.IsNull(1) ? wxString() : rs.GetAsString(1));
    }
    wxSQLite3Statement st = m_db.PrepareStatement(
        "UPDATE ComptesCourants SET PremierJourReleve = ?, DernierJourReleve = ? WHERE Compte = ?");
    for (const auto& [account, day] : accounts) {
        // The old single statement day becomes a range: "99" (month end) covers the whole month.
        wxString first = day, last = "99";
        if (day.empty())
            first = last = "09";
        else if (day == "99")
            first = "01";
        st.Bind(1, first);
        st.Bind(2, last);
        st.Bind(3, account);
        st.ExecuteUpdate();
        st.Reset();
    }
}

void UpgradeRun::DropFrequency() {
    if (TableExists(m_db, "Frequency")) m_db.ExecuteUpdate("DROP TABLE Frequency");
}

void UpgradeRun::EmptyMostUsedTiers() {
    if (TableExists(m_db, "MostUsedTiers")) m_db.ExecuteUpdate("DROP TABLE MostUsedTiers");
    m_db.ExecuteUpdate(CreateYearTableSql(YearTableByName("MostUsedTiers"), "MostUsedTiers", true));
}

void UpgradeRun::AuthorizedLimit() {
    EnsureColumn("ComptesCourants", "AuthorizedLimit");
}

void UpgradeRun::LoanAccountType() {
    if (!HasRow("SELECT 1 FROM TypesDeCompte WHERE TypeDeCompte = 'Loan'")) {
        Exec("INSERT INTO TypesDeCompte (TypeDeCompte) VALUES ('Loan')");
        Exec("UPDATE DBTerms SET fr = ? WHERE en = 'Loan'", {Tr(kLoan)});
    }
    // Checked on its own: a rebuild of Instruments in an older format can lose the column after
    // the Loan type already exists.
    if (!HasColumn("Instruments", "Loan")) {
        EnsureColumn("Instruments", "Loan");
        Exec("UPDATE Instruments SET Loan = CASE WHEN Instrument IN ('Direct debit', 'Transfer sent', "
             "'Transfer received') THEN 'Y' ELSE 'N' END");
    }
}

void UpgradeRun::PendingValidationDate() {
    EnsureColumn("MouvementsEnAttente", "DateValidationRap");
}

void UpgradeRun::RenameInstruments() {
    static const char* const kTargets[][2] = {
        {"Instruments", "Instrument"},
        {"Mouvements", "Instrument"},
        {"MouvementsEnAttente", "Instrument"},
        {"MouvementsType", "Instrument"},
        {"DBTerms", "en"},
    };
    for (const auto& target : kTargets) {
        const wxString column = QuotedName(target[1]);
        for (const auto& rename : kRenamedInstruments)
            Exec("UPDATE " + QuotedName(target[0]) + " SET " + column + " = ? WHERE " + column + " = ?",
                 {rename[1], rename[0]});
    }
    for (const char* term : {kCardDebit, kCheckOrCardDeposit, kCardCredit, kCheckDeposit, kCashDeposit,
                             kRenewal, kReimbursement})
        Exec("UPDATE DBTerms SET fr = ? WHERE en = ?", {Tr(term), term});
}

void UpgradeRun::FillDirectionsAndBlanks() {
    std::vector<std::pair<wxString, wxString>> rows;
    {
        wxSQLite3ResultSet rs = m_db.ExecuteQuery("SELECT Ordinal, Instrument FROM MouvementsEnAttente WHERE "
                                                  "DebitCredit = '' OR DebitCredit IS NULL");
        while (rs.NextRow())
            rows.emplace_back(rs.GetAsString(0), rs.IsNull(1) ? wxString() : rs.GetAsString(1));
    }
    for (const auto& [ordinal, instrument] : rows)
        Exec("UPDATE MouvementsEnAttente SET DebitCredit = ? WHERE Ordinal = ?",
             {GetInstrumentSens(m_db, instrument), ordinal});
    // Older files get these columns further down the chain; the next pass fills them.
    for (const char* column : {"Nature", "NumGrandLivre", "NoteDetail"})
        if (HasColumn("Mouvements", column))
            m_db.ExecuteUpdate(wxString::Format("UPDATE Mouvements SET %s = '' WHERE %s IS NULL", column, column));
    // Group categories are stored in English whatever the user's language.
    for (const char* group : {kGroupedDebits, kGroupedCredits})
        Exec("UPDATE Mouvements SET Categorie = ? WHERE Categorie = ?", {group, Tr(group)});
}

void UpgradeRun::PostedValidationDate() {
    EnsureColumn("Mouvements", "DateValidationRap");
}

void UpgradeRun::CurrenciesAndTerms() {
    InsertTermIfMissing(kGroupedCredits);
    InsertTermIfMissing(kGroupedDebits);
    EnsureColumn("ComptesCourants", "Currency");
    EnsureColumn("TousLesComptes", "Currency");
    std::vector<wxString> accounts;
    {
        wxSQLite3ResultSet rs =
            m_db.ExecuteQuery("SELECT Compte FROM ComptesCourants WHERE Type != 'Stocks' AND Currency = ''");
        while (rs.NextRow())
            accounts.push_back(rs.GetAsString(0));
    }
    for (const wxString& account : accounts) {
        Exec("UPDATE TousLesComptes SET Currency = ? WHERE Compte = ?",
             {m_settings.principalCurrency, account});
        Exec("UPDATE ComptesCourants SET Currency = ? WHERE Compte = ?",
             {m_settings.principalCurrency, account});
    }
    if (!HasRow("SELECT 1 FROM DBTerms WHERE en = 'Year-end value'"))
        InsertTermIfMissing(kYearEndValue);
    else
        Exec("DELETE FROM DBTerms WHERE en = 'Liquidation'");
    // Written with the final format's column names: a file of the oldest format gets the row at
    // the next pass, once its columns are renamed.
    if (!HasColumn("Instruments", "Checking Pro") || !HasColumn("Instruments", "Life Insurance")) return;
    if (!HasRow("SELECT 1 FROM Instruments WHERE Instrument = 'Year-end value'"))
        Exec("INSERT INTO Instruments (Instrument, Sens, Display, Checking, \"Checking Pro\", \"Life "
             "Insurance\", Savings, Stocks) VALUES ('Year-end value', 'D', 'Y', 'N', 'N', 'Y', 'N', 'N')");
    else
        Exec("DELETE FROM Instruments WHERE Instrument = 'Liquidation value'");
}

void UpgradeRun::YearEndValues() {
    // A value update dated 31 December is the year-end value.
    Exec("UPDATE Mouvements SET Instrument = 'Year-end value', Categorie = ? "
         "WHERE Instrument = 'Update value' AND substr(DateOperation, 6) = '12-31'",
         {Tr(kYearEndValue)});
}

void UpgradeRun::PendingBookingDates() {
    Exec(wxString("UPDATE MouvementsEnAttente SET DateComptabilisation = DateOperation WHERE ") +
         kPendingBookingDatesNotIso);
}

void UpgradeRun::LedgerColumns() {
    if (HasColumn("MouvementsEnAttente", "NumGrandLivre")) return;
    EnsureColumn("MouvementsEnAttente", "NumGrandLivre");
    EnsureColumn("MouvementsEnAttente", "NoteDetail");
    EnsureColumn("Mouvements", "NumGrandLivre");
    EnsureColumn("Mouvements", "NoteDetail");
    EnsureColumn("Tiers", "NCarte");
}

void UpgradeRun::RebuildPendingWithoutCard() {
    if (HasColumn("MouvementsEnAttente", "NCarte"))
        RebuildTable("MouvementsEnAttente", "MouvementsEnAttenteNew");
}

void UpgradeRun::RebuildPostedWithoutCard() {
    if (HasColumn("Tiers", "NCarte")) return;
    EnsureColumn("Tiers", "NCarte");
    RebuildTable("Mouvements", "MouvementsNew");
}

void UpgradeRun::DayFirstBookingDates() {
    std::vector<std::pair<wxString, wxString>> rows;
    {
        wxSQLite3ResultSet rs = m_db.ExecuteQuery(
            wxString("SELECT Ordinal, DateComptabilisation FROM Mouvements WHERE ") + kDayFirstBookingDates);
        while (rs.NextRow())
            rows.emplace_back(rs.GetAsString(0), rs.GetAsString(1));
    }
    for (const auto& [ordinal, date] : rows)
        Exec("UPDATE Mouvements SET DateComptabilisation = ? WHERE Ordinal = ?",
             {DisplayToIsoDate(date, 1), ordinal});
}

void UpgradeRun::InstrumentColumnsWithBlanks() {
    if (HasColumn("Instruments", "Checking Pro")) return;
    m_db.ExecuteUpdate(CreateYearTableSql(YearTableByName("Instruments"), "InstrumentsNew", true));
    Mark(1);
    CopyRows("Instruments", "Instruments", "InstrumentsNew");
    Mark(2);
    m_db.ExecuteUpdate("DROP TABLE Instruments");
    Mark(3);
    m_db.ExecuteUpdate("ALTER TABLE InstrumentsNew RENAME TO Instruments");
    Mark(4);
}

void UpgradeRun::DropCheckingProFlex() {
    if (HasColumn("Instruments", "Checking Pro Flex")) {
        Mark(5);
        // Rebuilt with the final definition, so the constraint on the name and the Loan column stay.
        m_db.ExecuteUpdate(CreateYearTableSql(YearTableByName("Instruments"), "Instruments_backup", true));
        CopyRows("Instruments", "Instruments", "Instruments_backup");
        Mark(6);
        m_db.ExecuteUpdate("DROP TABLE Instruments");
        Mark(7);
        m_db.ExecuteUpdate("ALTER TABLE Instruments_backup RENAME TO Instruments");
        Mark(8);
    }
    Exec("DELETE FROM TypesDeCompte WHERE TypeDeCompte = 'Checking Pro Flex'");
    Mark(9);
}

void UpgradeRun::LedgerAndDetailColumns() {
    Mark(10);
    EnsureColumn("ComptesCourants", "NCarte");
    EnsureColumn("ComptesCourants", "NumGL");
    Mark(20);
    EnsureColumn("MouvementsEnAttente", "NoteDetail");
    EnsureColumn("MouvementsEnAttente", "NumGrandLivre");
    Mark(30);
    EnsureColumn("Mouvements", "NoteDetail");
    EnsureColumn("Mouvements", "NumGrandLivre");
    Exec("UPDATE Mouvements SET NumGrandLivre = '' WHERE NumGrandLivre = '0'");
    Mark(40);
    for (const char* table : {"DetailOperationComposite", "MouvementsOld", "InstrumentsOld"})
        if (TableExists(m_db, table)) m_db.ExecuteUpdate(wxString("DROP TABLE ") + table);
    Mark(50);
    if (TableExists(m_db, "DetailNoteDeFrais")) m_db.ExecuteUpdate("DROP TABLE DetailNoteDeFrais");
}

void UpgradeRun::PendingDetailColumn() {
    Mark(70);
    EnsureColumn("MouvementsEnAttente", "NoteDetail");
    Mark(80);
    Mark(90);
    Mark(120);
}

void UpgradeRun::OldCategoriesAndNature() {
    // Written straight in their final names, so one pass is enough.
    Exec("UPDATE Mouvements SET Instrument = 'Card debit' WHERE Instrument = 'Carte'");
    Exec("UPDATE Mouvements SET Categorie = ? WHERE Categorie = ?",
         {kGroupedDebits, kOldExpenseReportCategory});
    Mark(130);
    Exec("UPDATE Mouvements SET Categorie = ? WHERE Categorie = ?", {kGroupedCredits, Tr(kOpComp)});
    Exec("UPDATE DBTerms SET fr = ? WHERE en = 'Deposit Check or Cash'", {Tr(kDepositCheckOrCash)});
    Exec("UPDATE MouvementsType SET Instrument = 'Deposit Check or Cash' WHERE Instrument = 'Deposit (Check, "
         "cash)'");
    EnsureColumn("ComptesCourants", "MonthEndOfExercise");
    EnsureColumn("ComptesCourants", "MonthStartOfExercise");
    EnsureColumn("Mouvements", "Nature");
    Mark(140);
    EnsureColumn("MouvementsEnAttente", "Nature");
    if (HasRow("SELECT 1 FROM Instruments WHERE Instrument = 'Deposit (Check, cash)'")) {
        Exec("UPDATE Instruments SET Instrument = 'Deposit Check or Cash' WHERE Instrument = 'Deposit "
             "(Check, cash)'");
        Exec("UPDATE Mouvements SET Instrument = 'Deposit Check or Cash' WHERE Instrument = 'Deposit (Check, "
             "cash)'");
    }
    Mark(150);
}

void UpgradeRun::DropNoCostWithdrawal() {
    Exec("DELETE FROM Instruments WHERE Instrument = 'No-cost withdrawal'");
}

void UpgradeRun::NoCostSharesWithdrawal() {
    if (HasRow("SELECT 1 FROM Instruments WHERE Instrument = 'No-cost shares withdrawal'")) return;
    Mark(160);
    Mark(170);
    Exec(
        "INSERT INTO Instruments (Instrument, Sens, Display, Checking, \"Checking Pro\", \"Life Insurance\", "
        "Savings, Stocks) VALUES ('No-cost shares withdrawal', 'C', 'Y', 'N', 'N', 'N', 'N', 'Y')");
    Mark(180);
}

void UpgradeRun::NoCostShareNames() {
    static const char* const kRenames[][2] = {
        {"No-cost deposit", "No-cost addition"},
        {"No-cost addition", "No-cost shares addition"},
        {"No-cost withdrawal", "No-cost shares withdrawal"},
    };
    for (const auto& rename : kRenames) {
        Exec("UPDATE MouvementsTitres SET Operation = ? WHERE Operation = ?", {rename[1], rename[0]});
        Exec("UPDATE MouvementsTitres SET Categorie = ? WHERE Categorie = ?", {rename[1], rename[0]});
    }
    Exec("UPDATE Instruments SET Instrument = 'No-cost shares addition' WHERE Instrument = 'No-cost "
         "addition'");
    Mark(190);
    Exec("UPDATE MouvementsTitres SET Categorie = ? WHERE Categorie = ?",
         {Tr(kNoCostAdditionNew), Tr(kNoCostAdditionOld)});
    Exec("UPDATE MouvementsTitres SET Categorie = ? WHERE Categorie = ?",
         {Tr(kNoCostWithdrawalNew), Tr(kNoCostWithdrawalOld)});
    Mark(200);
    Exec("UPDATE DBTerms SET en = 'No-cost shares addition', fr = ? WHERE en = 'No-cost addition'",
         {Tr(kNoCostAdditionNew)});
    Exec("UPDATE DBTerms SET en = 'No-cost shares withdrawal', fr = ? WHERE en = 'No-cost withdrawal'",
         {Tr(kNoCostWithdrawalNew)});
    Exec("DELETE FROM DBTerms WHERE en = 'No-cost deposit'");
}

void UpgradeRun::NoCostWithdrawalNotPro() {
    Mark(210);
    Exec("UPDATE Instruments SET \"Checking Pro\" = 'N' WHERE Instrument = 'No-cost shares withdrawal'");
    Mark(220);
}

void UpgradeRun::DividendsColumn() {
    const bool added = !HasColumn("MouvementsTitres", "Dividends");
    EnsureColumn("MouvementsTitres", "Dividends");
    // Earlier versions kept a dividend's amount in the note of its operation, some of them with the
    // column already there and left empty.
    const std::vector<std::pair<wxString, long long>> moves =
        DividendsKeptInNotes(ReadStoredShareOperations(m_db));
    if (!added && moves.empty()) return;
    wxSQLite3Statement st =
        m_db.PrepareStatement("UPDATE MouvementsTitres SET Dividends = ?, Note = '' WHERE Ordinal = ?");
    for (const auto& [ordinal, amount] : moves) {
        st.Bind(1, wxLongLong(amount));
        st.Bind(2, ordinal);
        st.ExecuteUpdate();
        st.Reset();
    }
    m_markAfterCommit = 220;
}

void UpgradeRun::IntegerShareCosts() {
    if (!HasDecimalShareCosts(m_db)) return;
    m_db.ExecuteUpdate("ALTER TABLE MouvementsTitres RENAME TO MouvementsTitresOld");
    const YearTable& table = YearTableByName("MouvementsTitres");
    m_db.ExecuteUpdate(CreateYearTableSql(table, "MouvementsTitres", true));
    Mark(230);

    const std::vector<wxString> old = Columns("MouvementsTitresOld");
    wxString names, marks;
    std::vector<wxString> copied;
    for (const YearColumn& c : table.columns) {
        if (std::find(old.begin(), old.end(), wxString(c.name)) == old.end()) continue;
        names += (names.empty() ? "" : ", ") + QuotedName(c.name);
        marks += marks.empty() ? "?" : ", ?";
        copied.push_back(c.name);
    }
    wxSQLite3Statement insert =
        m_db.PrepareStatement("INSERT INTO MouvementsTitres (" + names + ") VALUES (" + marks + ")");
    wxSQLite3ResultSet rs = m_db.ExecuteQuery("SELECT " + names + " FROM MouvementsTitresOld");
    while (rs.NextRow()) {
        for (int i = 0; i < static_cast<int>(copied.size()); ++i) {
            if (copied[i] == "CoutTitres" || copied[i] == "Frais") {
                // Costs become whole numbers: the text is cut at its decimal separator.
                wxString cost = rs.IsNull(i) ? wxString() : rs.GetAsString(i);
                if (cost.empty())
                    cost = "0";
                else if (cost.Find(',') != wxNOT_FOUND)
                    cost = cost.BeforeFirst(',');
                else
                    cost = cost.BeforeFirst('.');
                insert.Bind(i + 1, cost);
            } else if (rs.IsNull(i)) {
                insert.BindNull(i + 1);
            } else if (rs.GetColumnType(i) == WXSQLITE_INTEGER) {
                insert.Bind(i + 1, rs.GetInt64(i));
            } else if (rs.GetColumnType(i) == WXSQLITE_FLOAT) {
                insert.Bind(i + 1, rs.GetDouble(i));
            } else {
                insert.Bind(i + 1, rs.GetAsString(i));
            }
        }
        insert.ExecuteUpdate();
        insert.Reset();
        Mark(240);
    }
    // MouvementsTitresOld stays as a copy until the program closes.
}

void UpgradeRun::ShareNamesAndDividends() {
    Mark(250);
    for (const wxString& name : ShareNamesNotInCapitals(ReadStoredShareOperations(m_db)))
        Exec("UPDATE MouvementsTitres SET Titre = ? WHERE Titre = ?", {UpperCased(name), name});
    // The cash twin keeps the note written under the earlier name, which the deletion of the
    // operation would never find: that one row takes the stored name, no other note changes.
    for (const CashTwinNoteRewrite& twin : CashTwinsNamingAnEarlierShareName(m_db))
        Exec("UPDATE Mouvements SET Note = ? WHERE Ordinal = ?", {twin.note, twin.cashOrdinal});
    Mark(260);
    Mark(270);
    EnsureColumn("Categories", "ClasseTVA");
    Mark(280);
    if (HasRow("SELECT 1 FROM Instruments WHERE Instrument = 'Dividends'")) return;
    Exec(
        "INSERT INTO Instruments (Instrument, Sens, Display, Checking, \"Checking Pro\", \"Life Insurance\", "
        "Savings, Stocks) VALUES ('Dividends', 'C', 'Y', 'N', 'N', 'N', 'N', 'Y')");
    Mark(290);
    InsertTermIfMissing(kDividends);
    const wxString category = Tr(kRevenues) + ":" + Tr(kDividends);
    const bool known = HasRow("SELECT 1 FROM Categories WHERE Categorie = ?", {category});
    Mark(300);
    if (!known) Exec("INSERT INTO Categories (Categorie, ClasseTVA) VALUES (?, '0')", {category});
}

void UpgradeRun::ThirdPartyColumnName() {
    Mark(310);
    if (!HasColumn("Mouvements", "Tiers")) return;
    // The oldest format named the third-party column "Tiers"; the old tables stay as copies.
    for (const char* table : {"Mouvements", "MouvementsEnAttente", "MouvementsType"}) {
        const wxString old = wxString(table) + "Old";
        m_db.ExecuteUpdate("ALTER TABLE " + QuotedName(table) + " RENAME TO " + QuotedName(old));
        m_db.ExecuteUpdate(CreateYearTableSql(YearTableByName(table), table, true));
        CopyRows(old, table, table);
    }
    Mark(320);
}

void UpgradeRun::RemoveOrphanPrototypes() {
    if (m_path != m_settings.newestYearFile) return;
    Exec("DELETE FROM MouvementsType WHERE Tier NOT IN (SELECT Tier FROM Tiers)");
    Mark(320);
}

// Files of earlier versions read a statement by scanning the whole table; the rebuilds above
// also drop the indexes, so they are made last.
void UpgradeRun::StatementIndexes() {
    for (const char* index : YearIndexSql())
        m_db.ExecuteUpdate(wxString(index));
}

// The oldest format needs three passes; more means a schema the chain cannot settle, which the
// check of the final format then reports.
constexpr int kMaxPasses = 6;

wxString SchemaText(wxSQLite3Database& db) {
    wxString text;
    wxSQLite3ResultSet rs =
        db.ExecuteQuery("SELECT type, name, ifnull(sql, '') FROM sqlite_master ORDER BY type, name");
    while (rs.NextRow())
        text << rs.GetAsString(0) << ' ' << rs.GetAsString(1) << ' ' << rs.GetAsString(2) << '\n';
    return text;
}

bool HasNoTables(const wxString& path) {
    wxSQLite3Database probe;
    OpenDatabase(probe, path, WXSQLITE_OPEN_READONLY);
    return probe.ExecuteScalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'") == 0;
}

// The final format's indexes: without the one of group items, each group head of a report or a query
// would read the whole table.
bool HasEveryIndex(wxSQLite3Database& probe) {
    wxArrayString names;
    {
        wxSQLite3ResultSet rs = probe.ExecuteQuery("SELECT name FROM sqlite_master WHERE type = 'index'");
        while (rs.NextRow())
            names.Add(rs.GetAsString(0));
    }
    for (const char* sql : YearIndexSql()) {
        wxString rest;
        if (wxString(sql).StartsWith("CREATE INDEX IF NOT EXISTS ", &rest) &&
            names.Index(rest.BeforeFirst(' '), false) == wxNOT_FOUND)
            return false;
    }
    return true;
}

// Every final table, column and index, and no data in a form the chain still converts. A change here,
// or in a step, raises kYearFormatRules.
bool IsInFinalFormat(wxSQLite3Database& probe, const YearFormatWords& words) {
    return probe.ExecuteScalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'") > 0 &&
           MissingYearSchemaParts(probe).empty() && HasEveryIndex(probe) && !HoldsEarlierRows(probe, words);
}

bool IsFileInFinalFormat(const wxString& path, wxSQLite3Database* given) {
    wxSQLite3Database own;
    wxSQLite3Database& probe = given ? *given : own;
    if (probe.IsOpen()) probe.Close();
    OpenDatabase(probe, path, WXSQLITE_OPEN_READONLY);
    struct Closing {
        wxSQLite3Database& db;
        ~Closing() {
            if (db.IsOpen()) db.Close();
        }
    } closing{probe};
    return IsInFinalFormat(probe, YearFormatWordsNow());
}

// Every yearly file is checked at each start-up, the open year too: one found final and unchanged
// since is not opened again (its rows are scanned for earlier forms, a read of the whole table).
// An error of the read reaches the caller.
bool IsFileFoundInFinalFormat(const wxString& path) {
    const YearFormatCheck check(ResolveFile(path));
    const std::optional<YearFileFormat> known = check.Known();
    const bool final = known ? *known == YearFileFormat::Final : IsFileInFinalFormat(path, nullptr);
    return check.Record(final ? YearFileFormat::Final : YearFileFormat::NotFinal) == YearFileFormat::Final;
}

// A year the chain has just brought to the final format is found so on the connection the chain
// left open, and remembered as a year found at its start is: the next start then reads nothing of
// it. The check runs rather than taking the chain's word, so that a row the chain cannot convert
// keeps the year checked at each start. What the cache cannot keep only costs that read.
void RememberUpgradedYear(wxSQLite3Database& db, const wxString& path) {
    // Both views from one look: each look at the file opens a connection of its own.
    const FileStates states = FileStatesNow(path);
    const wxString &state = states.withIdentity, &asLeft = states.portable;
    if (state.empty()) return;
    try {
        if (!IsInFinalFormat(db, YearFormatWordsNow())) return;
    } catch (const wxSQLite3Exception&) {
        return;
    }
    RememberFoundInFinalFormat(path, state);
    if (FileStateAsLeft(path) == asLeft) NoteFoundFinal(path, asLeft);
}

} // namespace

YearFileFormat CheckYearFileFormat(const wxString& path, wxSQLite3Database* probe) {
    return YearFormatCheck(ResolveFile(path)).Check(probe);
}

YearFormatCheck::YearFormatCheck(const ResolvedFile& file) : m_file(file), m_exists(wxFileExists(file.path)) {
    if (!m_exists) return;
    // Taken before the read: a write during it leaves a state its answer may not stand for.
    const FileStates states = FileStatesNow(file.path);
    m_asLeft = states.portable;
    m_stateNow = states.withIdentity;
    m_knownFinal = WasFoundInFinalFormat(file, m_stateNow);
}

std::optional<YearFileFormat> YearFormatCheck::Known() const {
    if (!m_exists) return YearFileFormat::NotFinal;
    if (m_knownFinal) return YearFileFormat::Final;
    return std::nullopt;
}

YearFileFormat YearFormatCheck::Check(wxSQLite3Database* probe) const {
    if (const std::optional<YearFileFormat> known = Known()) return Record(*known);
    try {
        return Record(IsFileInFinalFormat(m_file.path, probe) ? YearFileFormat::Final
                                                              : YearFileFormat::NotFinal);
    } catch (const wxSQLite3Exception& e) {
        return IsLockedByAnotherProgram(e) ? YearFileFormat::InUse : YearFileFormat::NotFinal;
    }
}

YearFileFormat YearFormatCheck::Record(YearFileFormat found) const {
    if (found != YearFileFormat::Final || !m_exists) return found;
    if (!m_knownFinal) RememberFoundInFinalFormat(m_file, m_stateNow);
    // The file is also marked final for this process, so that its own writes keep it known final to
    // the next start (RememberYearsKeptFinal at the closing); not when another program changed it
    // during the read. A year the list knows final was not read: the state taken then stands, and a
    // change since only makes the mark not match.
    if (m_knownFinal || FileStateAsLeft(m_file.path) == m_asLeft) NoteFoundFinal(m_file.path, m_asLeft);
    return found;
}

YearFormatWords YearFormatWordsNow() {
    return {Tr(kGroupedDebits), Tr(kGroupedCredits), Tr(kOpComp)};
}

std::optional<YearFileFormat> ReadYearFileFormatAside(const wxString& path, const YearFormatWords& words) {
    // A file gone or unreadable meanwhile is not final, as for the check in one step.
    if (!wxFileName::IsFileReadable(path)) return YearFileFormat::NotFinal;
    try {
        wxSQLite3Database probe;
        OpenDatabaseAsFound(probe, path);
        sqlite3* handle = SqliteHandle::Of(probe);
        if (sqlite3_exec(handle, "BEGIN; SELECT COUNT(*) FROM sqlite_master", nullptr, nullptr, nullptr) !=
            SQLITE_OK) {
            const int code = sqlite3_extended_errcode(handle);
            if (code == SQLITE_READONLY_ROLLBACK) return std::nullopt;
            return (code & 0xff) == SQLITE_BUSY ? YearFileFormat::InUse : YearFileFormat::NotFinal;
        }
        const bool final = IsInFinalFormat(probe, words);
        sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
        return final ? YearFileFormat::Final : YearFileFormat::NotFinal;
    } catch (const wxSQLite3Exception& e) {
        return IsLockedByAnotherProgram(e) ? YearFileFormat::InUse : YearFileFormat::NotFinal;
    }
}

bool IsYearFileInFinalFormat(const wxString& path) {
    return CheckYearFileFormat(path) == YearFileFormat::Final;
}

YearUpgradeResult UpgradeYearDatabase(wxSQLite3Database& db, const wxString& path,
                                      const YearUpgradeSettings& settings, wxString& progress) {
    YearUpgradeResult result;
    try {
        const bool existed = wxFileExists(path);
        const bool general = wxFileName(path).GetName() == settings.dataFolderName;
        // A recorded version says what the files were brought to, not that each got there: a
        // program stopped during the chain leaves a file short of tables or columns, and a year
        // put back may hold older data under the final columns, which the chain then completes
        // whatever the version says. A year found final has its tables: they are not counted.
        if (existed && !general && IsRecordedVersionCurrent(settings.recordedVersion, settings.programVersion) &&
            IsFileFoundInFinalFormat(path)) {
            result.outcome = YearUpgradeResult::Outcome::UpToDate;
            return result;
        }
        // A file without any table is what an interrupted creation of an older version left.
        const bool missing = !existed || HasNoTables(path);
        if (missing) {
            result.madeBlank = existed;
            YearCreationResult created = CreateYearDatabase(path);
            if (!created.ok) {
                if (db.IsOpen()) db.Close();
                result.failureMessage = wxGetTranslation(kYearCreationFailedMessage);
                result.error = created.error;
                return result;
            }
        } else if (general) {
            result.outcome = YearUpgradeResult::Outcome::UpToDate;
            return result;
        }
        if (db.IsOpen()) db.Close();
        OpenDatabase(db, path, WXSQLITE_OPEN_READWRITE);
        // A new file runs the chain at once: it only reaches its final columns through it. A step
        // of a file of an earlier format can wait for a column, a row or an index that a later
        // step brings, so the chain runs again until a pass leaves the schema as it found it;
        // the data repairs change nothing the second time.
        UpgradeRun run(db, path, settings, progress);
        for (int pass = 0; pass < kMaxPasses; ++pass) {
            const wxString before = SchemaText(db);
            run.Run(result.failedStep, pass);
            if (SchemaText(db) == before) break;
        }
        const std::vector<wxString> lacking = MissingYearSchemaParts(db);
        if (!lacking.empty()) {
            wxString list;
            for (const wxString& part : lacking)
                list += (list.empty() ? "" : ", ") + part;
            throw std::runtime_error(("the file still lacks " + list).utf8_string());
        }
        result.outcome = missing ? YearUpgradeResult::Outcome::Created : YearUpgradeResult::Outcome::Upgraded;
        RememberUpgradedYear(db, path);
    } catch (const wxSQLite3Exception& e) {
        result.error = e.GetMessage();
        result.locked = IsLockedByAnotherProgram(e);
        result.diskFull = IsDiskFull(e);
    } catch (const std::exception& e) {
        result.error = wxString::FromUTF8(e.what());
    }
    if (!result.Ok()) {
        if (db.IsOpen()) db.Close();
        result.failureMessage = progress + " " + path;
    }
    return result;
}
