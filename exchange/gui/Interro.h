// The transaction query dialog: a period (the open year or one of its months, a chosen year, all
// yearly files, or a date range), criteria chosen from the names of the years read, and the
// matching transactions listed with their totals, re-sorted by a clicked heading and exported.
#pragma once

#include "exchange/TransactionQuery.h"

#include <functional>
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/timer.h>

class wxButton;
class wxCheckListBox;
class wxChoice;
class wxListEvent;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

// What the opener hands over.
struct InterroDTX {
    wxString dataFolderName;             // a yearly file is <folder>/<name><label>.db
    wxString yearLabel;                  // of the open base
    wxString yearFile;                   // its path
    std::vector<wxString> databaseFiles; // the data folder's "*.db" files
    int monthStartOfExercise = 1;
    int monthEndOfExercise = 12;
    int firstYear = 0, lastYear = 0; // calendar years of the open exercise
    int latestMonth = 0;             // of the latest transaction, 0 for none
    bool separatorComma = true;
    int dateOrder = 1; // of IsoToDisplayDate
};

// The list shows the typed rows; the texts are made only for the rows in view.
class QueryResultList : public wxListCtrl {
public:
    QueryResultList(wxWindow* parent, wxWindowID id);
    void Show(const QueryResult& result, int dateOrder, bool comma);
    wxString Cell(long row, int column) const;
    long Count() const { return static_cast<long>(m_rows.size() + m_totals.size()); }
    std::vector<QueryRow>& Rows() { return m_rows; }
    void Refill();

protected:
    wxString OnGetItemText(long item, long column) const override;

private:
    std::vector<QueryRow> m_rows;
    std::vector<std::vector<wxString>> m_totals;
    int m_dateOrder = 1;
    bool m_comma = true;
};

class Interro : public wxDialog {
public:
    enum {
        ID_CURRENT = 10287,
        ID_CHOSEN = 10288,
        ID_ALL_YEARS = 10289,
        ID_FROM = 10290,
        ID_FROM_TEXT = 10291,
        ID_TO = 10292,
        ID_TO_TEXT = 10293,
        ID_CLEAR_DATES = 10294,
        ID_EXPORT = 10295,
        ID_PERIOD_LIST = 10296,
        ID_ACCOUNT = 10297,
        ID_THIRD_PARTIES = 10300,
        ID_INSTRUMENT = 10302,
        ID_CATEGORY = 10304,
        ID_AMOUNT = 10312,
        ID_EQUAL = 10313,
        ID_BELOW = 10314,
        ID_ABOVE = 10315,
        ID_REC_YES = 10316,
        ID_REC_NO = 10317,
        ID_REC_ALL = 10318,
        ID_NOTE = 10319,
        ID_RESULTS = 10320
    };

    Interro(wxWindow* parent, const InterroDTX& data);
    ~Interro() override;

    // The deferred set-up: the name lists of the open year. Run by the timer once shown.
    void SetUpLists();
    bool IsSetUp() const { return m_setUp; }

    // The names offered by a click on a third party; by default the clicked name alone.
    using SimilarNames = std::function<std::vector<wxString>(const wxString& clicked)>;
    void SetSimilarNames(SimilarNames similar) { m_similar = std::move(similar); }

    // What the date pickers accept; the earlier date always ends in From.
    void AcceptStartDate(const wxString& iso);
    void AcceptEndDate(const wxString& iso);

    // Runs the query as OK does; false when nothing ran (a message was shown).
    bool RunQuery();
    void SortByColumn(int column);
    bool ExportTo(const wxString& path);

    const QueryResult& LastResult() const { return m_result; }
    QueryResultList* Results() const { return m_list; }
    const wxString& StartIso() const { return m_startIso; }
    const wxString& EndIso() const { return m_endIso; }
    std::vector<wxString> FilesOfPeriod() const;
    // Names offered in the lists, for tests.
    const std::vector<wxString>& ThirdPartyNames() const { return m_thirdParties; }

private:
    void CreateControls();
    void LoadLists();
    QueryCriteria Criteria(bool& ok);
    void OnTimer(wxTimerEvent&);
    void OnPeriod(wxCommandEvent&);
    void OnFrom(wxCommandEvent&);
    void OnTo(wxCommandEvent&);
    void OnClearDates(wxCommandEvent&);
    void OnOk(wxCommandEvent&);
    void OnExport(wxCommandEvent&);
    void OnColumnClick(wxListEvent&);
    void OnThirdPartyToggled(wxCommandEvent&);
    bool PickDate(wxString& iso);

    InterroDTX m_data;
    wxTimer m_timer;
    bool m_setUp = false;
    SimilarNames m_similar;
    std::vector<wxString> m_thirdParties;
    std::vector<wxString> m_accounts, m_instruments, m_categories;
    wxString m_startIso, m_endIso;
    wxString m_sortColumn = "DateOperation", m_sortOrder = "DESC";
    QueryResult m_result;
    bool m_hasResult = false;

    wxRadioButton *m_current = nullptr, *m_chosen = nullptr, *m_allYears = nullptr;
    wxChoice* m_periodList = nullptr;
    wxTextCtrl *m_fromText = nullptr, *m_toText = nullptr;
    wxChoice *m_account = nullptr, *m_instrument = nullptr, *m_category = nullptr;
    wxCheckListBox* m_thirdPartyList = nullptr;
    wxTextCtrl *m_amount = nullptr, *m_note = nullptr;
    wxRadioButton *m_equal = nullptr, *m_below = nullptr, *m_above = nullptr;
    wxRadioButton *m_recYes = nullptr, *m_recNo = nullptr, *m_recAll = nullptr;
    wxButton* m_export = nullptr;
    QueryResultList* m_list = nullptr;
};
