// The transaction query dialog: a period (the open year or one of its months, a chosen year, all
// yearly files, or a date range), criteria chosen from the names of the years read, and the
// matching transactions listed with their totals, re-sorted by a clicked heading and exported.
#pragma once

#include "exchange/TransactionQuery.h"
#include "common/gui/LongWork.h"

#include <array>
#include <functional>
#include <unordered_map>
#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/font.h>
#include <wx/listctrl.h>
#include <wx/scrolwin.h>
#include <wx/treebase.h>

class wxBitmapButton;
class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxListBox;
class wxMouseEvent;
class wxSQLite3Database;
class wxListEvent;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;
class wxTreeCtrl;
class wxTreeEvent;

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
    // The group editor works on the open year; without it the plus buttons stay disabled.
    wxSQLite3Database* yearDatabase = nullptr;
    wxArrayString groupKindWords; // GroupKind 0 to 3
    wxFont applicationFont;
    // Instruments are shown in the user's language and queried by their stored names.
    wxArrayString englishTerms, translatedTerms;
};

// The list shows the typed rows; the texts are made only for the rows in view.
class QueryResultList : public wxListCtrl {
public:
    QueryResultList(wxWindow* parent, wxWindowID id);
    // Shows the result, taking its rows over instead of copying their texts.
    void Show(QueryResult&& result, int dateOrder, bool comma);
    wxString Cell(long row, int column) const;
    std::vector<wxString> RowCells(long row) const;
    long Count() const { return static_cast<long>(m_rows.size() + m_totals.lines.size()); }
    QueryRows& Rows() { return m_rows; }
    void Refill();
    void Clear();
    // Empties the list and hands its rows over, emptied, their memory kept for the next result.
    QueryRows TakeRows();

    // A composite's group row is shown grey beside its items, the Net line in its sign's colour;
    // other rows keep the list's colours.
    wxItemAttr* OnGetItemAttr(long item) const override;

protected:
    wxString OnGetItemText(long item, long column) const override;

private:
    // Draws the lines in view as the toolkit's generic list does, measuring only the texts whose
    // place depends on their width (those aligned right, and those that may not fit their column):
    // the generic list measures every cell and clips it twice, most of each paint of a long result.
    void OnPaintLines(wxPaintEvent& event);
    // The width of `text` in the lines' font (`dc`'s), or a bound above it from the widths of its
    // characters (measured once each) when that bound already shows the text fits `room`.
    int TextWidthUpTo(wxDC& dc, const wxString& text, int room);
    // One character's width in the lines' font, measured the first time only.
    int CharWidth(wxDC& dc, wxUniChar c);

    QueryRows m_rows;
    QueryTotals m_totals;
    mutable wxItemAttr m_greyed;
    mutable wxItemAttr m_net;
    int m_dateOrder = 1;
    bool m_comma = true;
    // The lines' font, its text's height and each character's width in it, measured once.
    wxFont m_measuredFont;
    wxCoord m_textHeight = 0;
    std::unordered_map<wxUniChar::value_type, int> m_charWidths;
    // Set when the list's lines must be laid out again before they are drawn.
    bool m_layoutPending = true;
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
        ID_ACCOUNT_GROUP = 10298, // the tree of account groups
        ID_ACCOUNT_GROUPED = 10299,
        ID_ACCOUNT_GROUP_EDIT = 10300,
        ID_TIER_LETTER = 10301,
        ID_THIRD_PARTIES = 10302,
        ID_TIER_GROUP = 10303,
        ID_TIER_GROUPED = 10304,
        ID_TIER_GROUP_EDIT = 10305,
        ID_INSTRUMENT = 10306,
        ID_CATEGORY_LETTER = 10307,
        ID_CATEGORY = 10308, // the category tree
        ID_CATEGORY_GROUP = 10309,
        ID_CATEGORY_GROUPED = 10310,
        ID_CATEGORY_GROUP_EDIT = 10311,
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
    // The kinds in the order of the controls above; values are GroupKind's.
    enum GroupSlot { AccountGroups = 0, ThirdPartyGroups = 1, CategoryGroups = 2 };

    Interro(wxWindow* parent, const InterroDTX& data);
    ~Interro() override;

    // The deferred set-up: the name lists of the open year. Run by the timer once shown.
    void SetUpLists();
    bool IsSetUp() const { return m_setUp; }

    // The names chosen with a clicked third party (empty: the click is undone). By default the
    // similar names are offered in the similar-third-parties dialog when there are more than one.
    using SimilarNames = std::function<std::vector<wxString>(const wxString& clicked)>;
    void SetSimilarNames(SimilarNames similar) { m_similar = std::move(similar); }

    // What the date pickers accept; the earlier date always ends in From.
    void AcceptStartDate(const wxString& iso);
    void AcceptEndDate(const wxString& iso);

    // Runs the query as OK does; false when nothing ran (a message was shown).
    bool RunQuery();
    void SortByColumn(int column);
    bool ExportTo(const wxString& path);

    // The last query's outcome and totals; its rows are held by the result list (Results()).
    const QueryResult& LastResult() const { return m_result; }
    const InterroDTX& Data() const { return m_data; }
    QueryResultList* Results() const { return m_list; }
    const wxString& StartIso() const { return m_startIso; }
    const wxString& EndIso() const { return m_endIso; }
    std::vector<wxString> FilesOfPeriod() const;
    // Names offered in the lists, for tests.
    const std::vector<wxString>& ThirdPartyNames() const { return m_thirdParties; }
    const std::vector<QueryGroup>& Groups(GroupSlot slot) const { return m_groups[slot]; }
    // The third parties a click chose (the clicked one and the similar names kept).
    const std::vector<wxString>& ChosenThirdParties() const { return m_thirdPartyCriteria; }
    wxStaticText* CountText() const { return m_count; }
    // Says what the grey rows are: written while the results hold one, blank in its room otherwise.
    wxStaticText* GreyedNote() const { return m_greyedNote; }
    wxStaticText* PeriodCaption() const { return m_periodCaption; }
    // Shows the kind's group tree instead of its plain list, as the "Grouped" box does.
    void ShowGroups(GroupSlot slot, bool grouped);
    // The criteria panel as wide as its columns, or as the screen allows (it then scrolls).
    void FitCriteria();

private:
    void CreateControls();
    void LoadLists();
    void LoadGroups();
    // The three kinds of groups from their stored rows, in GroupSlot order.
    void ShowGroups(const QueryNameList* rows);
    void FillInstruments(const std::vector<wxString>& stored);
    void ClearResults();
    // The rows alone: the note on grey rows and the Export button left as they are. `room`, when
    // given, receives the rows' memory for the next result instead of its being given back.
    void ClearRows(QueryRows* room = nullptr);
    void ShowGreyedNote(bool shown);
    bool GreyedNoteWritten() const;
    void KeepRoomForGreyedNote();
    void OnSize(wxSizeEvent& event);
    void OnAccountChosen(wxCommandEvent&);
    void OnGrouped(wxCommandEvent&);
    void OnEditGroups(wxCommandEvent&);
    void OnThirdPartyChosen(wxCommandEvent&);
    void OnPeriodChosen(wxCommandEvent&);
    void OnTreeChosen(wxTreeEvent&);
    void OnTreeRightClick(wxTreeEvent&);
    void OnListRightDown(wxMouseEvent&);
    void OnThirdPartyLetter(wxCommandEvent&);
    void OnCategoryLetter(wxCommandEvent&);
    int PickLetter(wxWindow* under);
    std::vector<wxString> ChosenGroupMembers(GroupSlot slot) const;
    std::vector<wxString> ChosenCategories() const;
    std::vector<wxString> OfferSimilarNames(const wxString& clicked);
    QueryCriteria Criteria(bool& ok);
    void OnTimer(wxTimerEvent&);
    void OnPeriod(wxCommandEvent&);
    void OnFrom(wxCommandEvent&);
    void OnTo(wxCommandEvent&);
    void OnClearDates(wxCommandEvent&);
    void OnOk(wxCommandEvent&);
    void OnExport(wxCommandEvent&);
    void OnColumnClick(wxListEvent&);
    bool PickDate(wxString& iso);
    // The year's buttons and the month (or year) list, which a range of two dates replaces.
    void EnablePeriodChoice(bool enable);
    void RangeReplacesPeriod();

    InterroDTX m_data;
    ProgramTimer m_timer;
    bool m_setUp = false;
    SimilarNames m_similar;
    std::vector<wxString> m_thirdParties;
    std::vector<wxString> m_accounts, m_instruments, m_categories;
    std::vector<wxString> m_shownInstruments; // stored names, parallel to the instrument list
    std::vector<int> m_monthNumbers;          // parallel to the month list after "All"
    std::vector<CategoryBranch> m_categoryTree;
    wxTreeItemId m_categoryRoot;
    std::vector<wxString> m_thirdPartyCriteria;
    std::array<std::vector<wxString>, 3> m_groupRows;
    std::array<std::vector<QueryGroup>, 3> m_groups;
    std::array<wxCheckBox*, 3> m_grouped{};
    std::array<wxTreeCtrl*, 3> m_groupTree{};
    std::array<wxTreeItemId, 3> m_groupRoot;
    std::array<wxBitmapButton*, 3> m_groupEdit{};
    std::array<wxStaticText*, 3> m_plainCaption{}, m_groupCaption{};
    wxString m_startIso, m_endIso;
    wxBoxSizer *m_criteriaRow = nullptr, *m_criteriaSecondRow = nullptr;
    int m_periodChoiceBeforeDates = wxNOT_FOUND; // the list's line before a range took its place
    wxString m_sortColumn = "DateOperation", m_sortOrder = "DESC";
    QueryResult m_result;
    bool m_hasResult = false;

    wxRadioButton *m_current = nullptr, *m_chosen = nullptr, *m_allYears = nullptr;
    wxStaticText* m_periodCaption = nullptr;
    wxListBox* m_periodList = nullptr;
    wxTextCtrl *m_fromText = nullptr, *m_toText = nullptr;
    wxListBox *m_account = nullptr, *m_instrument = nullptr, *m_thirdPartyList = nullptr;
    wxTreeCtrl* m_category = nullptr;
    wxBitmapButton *m_tierLetter = nullptr, *m_categoryLetter = nullptr;
    wxStaticText* m_count = nullptr;
    wxStaticText* m_greyedNote = nullptr;
    int m_greyedNoteWidth = 0; // the width the note was last wrapped to
    wxString m_greyedNoteText; // its text wrapped to that width
    wxTextCtrl *m_amount = nullptr, *m_note = nullptr;
    wxRadioButton *m_equal = nullptr, *m_below = nullptr, *m_above = nullptr;
    wxRadioButton *m_recYes = nullptr, *m_recNo = nullptr, *m_recAll = nullptr;
    wxButton* m_export = nullptr;
    QueryResultList* m_list = nullptr;
    wxScrolledWindow* m_criteria = nullptr;
};
