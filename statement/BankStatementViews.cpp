#include "statement/BankStatementViews.h"

#include "datastore/FiscalYear.h"
#include "statement/CashAccount.h"
#include "statement/StatementModel.h"
#include "statement/StatementOrder.h"
#include "statement/StatementRows.h"

#include <memory>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>

namespace BankStatementViews {

const char* const kFormerAlias = "AliasBase";

namespace {

bool SplitDate(const wxString& iso, long& year, long& month, long& day) {
    return iso.length() >= 10 && iso[4] == '-' && iso[7] == '-' && iso.Mid(0, 4).ToLong(&year) &&
           iso.Mid(5, 2).ToLong(&month) && iso.Mid(8, 2).ToLong(&day) && month >= 1 && month <= 12;
}

// The label of the fiscal year holding the month of the date (its day may be 31 or 32).
wxString FiscalLabelOfMonth(const wxString& iso, int startMonth, int endMonth) {
    long year = 0, month = 0, day = 0;
    if (!SplitDate(iso, year, month, day)) return wxString();
    ExercisePeriod period;
    const bool known = startMonth >= 1 && startMonth <= 12 && endMonth >= 1 && endMonth <= 12;
    period.startMonth = known ? startMonth : 1;
    period.endMonth = known ? endMonth : 12;
    return ComputeCurrentFiscalYear(period, wxString::Format("%04ld-%02ld-01", year, month)).current;
}

// A view lists only some of the statement's rows: its header keeps the balances of the whole
// statement of that file (the reconciled balance counts the validated rows the view leaves out),
// read through the statement's own pass.
void KeepStatementBalances(wxSQLite3Database& db, StatementModel& model) {
    StatementModel whole;
    whole.ShowAccount(model.Account(), model.AccountType(), model.OpeningBalance());
    whole.SetDisplaySettings(model.DisplaySettings());
    StatementFill fill;
    fill.latestDate = "9999-99-99";
    whole.Fill(db, fill);
    model.SetBalances(whole.BalanceToDate(), whole.ProjectedBalance(), whole.ReconciledBalance());
}

// Detaches the neighbouring year's file however the reading ends.
class AttachedYear {
public:
    AttachedYear(wxSQLite3Database& db, const wxString& path) : m_db(db) {
        wxSQLite3Statement st = db.PrepareStatement(wxString("ATTACH DATABASE ? AS ") + kFormerAlias);
        st.Bind(1, path);
        st.ExecuteUpdate();
    }
    ~AttachedYear() {
        try {
            m_db.ExecuteUpdate(wxString("DETACH DATABASE ") + kFormerAlias);
        } catch (const wxSQLite3Exception&) {
            // Nothing is left to undo: the file stays attached only until this connection closes.
        }
    }
    AttachedYear(const AttachedYear&) = delete;
    AttachedYear& operator=(const AttachedYear&) = delete;

private:
    wxSQLite3Database& m_db;
};

} // namespace

UnmatchedSource UnmatchedSourceFor(const wxString& todayIso, int startMonth, int endMonth,
                                   const wxString& openYearLabel) {
    UnmatchedSource source;
    long year = 0, month = 0, day = 0;
    if (!SplitDate(todayIso, year, month, day)) return source;
    if (--month == 0) {
        month = 12;
        --year;
    }
    source.limit = wxString::Format("%04ld-%02ld-31", year, month);
    const wxString lastMonthYear = FiscalLabelOfMonth(source.limit, startMonth, endMonth);
    if (lastMonthYear != FiscalLabelOfMonth(todayIso, startMonth, endMonth) && lastMonthYear != openYearLabel)
        source.otherYearLabel = lastMonthYear;
    return source;
}

bool ShowUnmatched(wxSQLite3Database& db, StatementModel& model, const wxString& limit,
                   const wxString& rowsFile) {
    // A row of an older file may have no mark at all: it is not validated either.
    const wxString where =
        wxString(" FROM Mouvements WHERE Compte = ? AND IFNULL(Rapprochement, '') != 'R' AND "
                 "DateOperation <= ? AND ") +
        kStatementListedRows;
    // The lines on screen stay when there is nothing to match.
    wxSQLite3Statement any = db.PrepareStatement("SELECT 1" + where + " LIMIT 1");
    any.Bind(1, model.Account());
    any.Bind(2, limit);
    if (!any.ExecuteQuery().NextRow()) {
        model.SetView(StatementView::BankStatement, model.RowsFile());
        return false;
    }
    // Another year's rows run from that year's opening balance.
    if (!rowsFile.empty()) {
        const CashAccountSettings settings = ReadCashAccountSettings(db, model.Account());
        if (settings.found) model.SetOpeningBalance(settings.openingBalance);
    }
    wxSQLite3Statement st = db.PrepareStatement(wxString("SELECT ") + kStatementLineColumns + where +
                                                " ORDER BY Instrument ASC, DateOperation ASC, Montant ASC");
    st.Bind(1, model.Account());
    st.Bind(2, limit);
    wxSQLite3ResultSet rows = st.ExecuteQuery();
    // The statement of the open year on screen has the balances already.
    const bool statementShown = model.View() == StatementView::Normal && model.RowsFile().empty() &&
                                rowsFile.empty() && model.TransactionLineCount() > 0;
    const int64_t toDate = model.BalanceToDate(), projected = model.ProjectedBalance(),
                  reconciled = model.ReconciledBalance();
    StatementFill fill;
    fill.latestDate = limit;
    const bool listed = model.FillRows(rows, fill);
    if (statementShown)
        model.SetBalances(toDate, projected, reconciled);
    else
        KeepStatementBalances(db, model);
    model.SetView(StatementView::BankStatement, rowsFile);
    return listed;
}

std::vector<wxString> StartingDates(const wxString& referenceDate, int statementDay) {
    std::vector<wxString> dates;
    long year = 0, month = 0, day = 0;
    if (!SplitDate(referenceDate, year, month, day)) return dates;
    if (statementDay == 99) day = 1;
    // The reference shows a day 31 as the month's last day: the statements start on the day itself.
    else if (statementDay >= 1 && statementDay <= 31) day = statementDay;
    if (day != 1 && --month == 0) {
        month = 12;
        --year;
    }
    for (int i = 0; i < 12; ++i) {
        dates.push_back(StatementDayInMonth(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)));
        if (--month == 0) {
            month = 12;
            --year;
        }
    }
    return dates;
}

wxString FormerPeriodEnd(const wxString& start, int statementDay) {
    long year = 0, month = 0, day = 0;
    if (!SplitDate(start, year, month, day)) return wxString();
    if (day == 1) return start.Left(7) + "-32";
    if (++month == 13) {
        month = 1;
        ++year;
    }
    if (statementDay >= 1 && statementDay <= 31) day = statementDay;
    return StatementDayInMonth(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day));
}

wxString FormerOtherYearLabel(const wxString& start, const wxString& end, int startMonth, int endMonth,
                              const wxString& openYearLabel) {
    for (const wxString& date : {start, end}) {
        const wxString label = FiscalLabelOfMonth(date, startMonth, endMonth);
        if (!label.empty() && label != openYearLabel) return label;
    }
    return wxString();
}

bool ShowFormer(wxSQLite3Database& yearDb, StatementModel& model, const wxString& start, const wxString& end,
                const wxString& otherYearFile) {
    const wxString where =
        wxString(" WHERE Compte = ? AND Rapprochement = 'R' AND DateOperation BETWEEN ? AND ? "
                 "AND ") +
        kStatementListedRows;
    const wxString select = wxString("SELECT ") + kStatementLineColumns + " FROM ";
    // ATTACH would create a missing file: only a file that is there is read.
    const bool otherYear = !otherYearFile.empty() && wxFileName::FileExists(otherYearFile);
    std::unique_ptr<AttachedYear> attached;
    if (otherYear) attached = std::make_unique<AttachedYear>(yearDb, otherYearFile);

    bool listed = false;
    {
        wxString sql = select + "Mouvements" + where;
        if (otherYear) sql += " UNION " + select + kFormerAlias + ".Mouvements" + where;
        sql += " ORDER BY DateOperation ASC";
        wxSQLite3Statement st = yearDb.PrepareStatement(sql);
        int index = 1;
        for (int part = 0; part < (otherYear ? 2 : 1); ++part) {
            st.Bind(index++, model.Account());
            st.Bind(index++, start);
            st.Bind(index++, end);
        }
        wxSQLite3ResultSet rows = st.ExecuteQuery();
        StatementFill fill;
        fill.latestDate = end;
        listed = model.FillRows(rows, fill);
    } // the statement is finished before the file is detached
    KeepStatementBalances(yearDb, model);
    model.SetView(StatementView::FormerStatement);
    return listed;
}

} // namespace BankStatementViews
