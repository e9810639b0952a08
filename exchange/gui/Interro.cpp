#include "exchange/gui/Interro.h"

#include "accounts/GroupStore.h"
#include "accounts/gui/Composites.h"
#include "common/Dates.h"
#include "entry/StoredTransaction.h"
#include "reference/gui/SimilarThirdParties.h"
#include "common/TransactionLines.h"
#include "datastore/YearFiles.h"
#include "common/gui/Date.h"

#include <algorithm>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wxsqlite3.h>

namespace {

// The table column behind each result column, for the heading click; "" where none sorts.
const char* const kColumnOfCell[kQueryCellCount] = {
    "",        "DateOperation", "",          "Compte", "Instrument", "Tier", "Montant",
    "Montant", "Rapprochement", "Categorie", "Note"};

std::vector<wxString> Headings() {
    return {_("Ordinal"),
            _("Transaction date"),
            _("Accounting date"),
            _("Account"),
            _("Operation"),
            _("Third party"),
            _("Debit"),
            _("Credit"),
            _("Rec"),
            _("Category"),
            _("Note")};
}

// The stored tables of the three kinds of groups the query offers, in GroupSlot order.
struct GroupSource {
    GroupKind kind;
    const char* table;
    const char* column;
};
const GroupSource kGroupSources[3] = {{GroupKind::Accounts, "CompositeAccounts", "CompositeAccount"},
                                      {GroupKind::ThirdParties, "CompositeTiers", "CompositeTier"},
                                      {GroupKind::Categories, "CompositeCategories", "CompositeCategorie"}};

wxDateTime FromIso(const wxString& iso) {
    wxDateTime d;
    d.ParseFormat(iso, "%Y-%m-%d");
    return d;
}

} // namespace

QueryResultList::QueryResultList(wxWindow* parent, wxWindowID id)
    : wxListCtrl(parent, id, wxDefaultPosition, wxSize(900, 260),
                 wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL) {
    const std::vector<wxString> headings = Headings();
    const int widths[kQueryCellCount] = {0, 90, 0, 110, 90, 130, 80, 80, 40, 130, 200};
    for (int i = 0; i < kQueryCellCount; ++i)
        AppendColumn(headings[i], i >= 6 && i <= 7 ? wxLIST_FORMAT_RIGHT : wxLIST_FORMAT_LEFT, widths[i]);
}

void QueryResultList::Show(const QueryResult& result, int dateOrder, bool comma) {
    m_rows = result.rows;
    m_dateOrder = dateOrder;
    m_comma = comma;
    m_totals = QueryTotalsCells(result, _("Totals"),
                                wxString::Format(_("Transactions: %d"), static_cast<int>(result.rows.size())),
                                comma);
    Refill();
}

void QueryResultList::Refill() {
    SetItemCount(Count());
    Refresh();
}

wxString QueryResultList::Cell(long row, int column) const {
    if (row < 0 || row >= Count() || column < 0 || column >= kQueryCellCount) return wxString();
    if (row < static_cast<long>(m_rows.size()))
        return QueryRowCells(m_rows[row], m_dateOrder, m_comma)[column];
    return m_totals[row - m_rows.size()][column];
}

wxString QueryResultList::OnGetItemText(long item, long column) const {
    return Cell(item, static_cast<int>(column));
}

Interro::Interro(wxWindow* parent, const InterroDTX& data)
    : wxDialog(parent, wxID_ANY, _("Query"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_data(data), m_timer(this) {
    m_similar = [this](const wxString& clicked) { return OfferSimilarNames(clicked); };
    CreateControls();
    Bind(wxEVT_TIMER, &Interro::OnTimer, this);
    // The lists load once the dialog is on screen, so it opens at once on a large book.
    m_timer.StartOnce(100);
    CentreOnParent();
}

Interro::~Interro() {
    m_timer.Stop();
}

void Interro::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* period = new wxBoxSizer(wxHORIZONTAL);
    m_current =
        new wxRadioButton(this, ID_CURRENT, _("Current year"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_chosen = new wxRadioButton(this, ID_CHOSEN, _("Chosen year"));
    m_allYears = new wxRadioButton(this, ID_ALL_YEARS, _("All years"));
    m_periodList = new wxChoice(this, ID_PERIOD_LIST);
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_current, m_chosen, m_allYears, m_periodList})
        period->Add(w, 0, wxALL | wxALIGN_CENTER_VERTICAL, 4);
    auto* from = new wxButton(this, ID_FROM, _("From"));
    m_fromText = new wxTextCtrl(this, ID_FROM_TEXT, "", wxDefaultPosition, wxSize(100, -1), wxTE_READONLY);
    auto* to = new wxButton(this, ID_TO, _("To"));
    m_toText = new wxTextCtrl(this, ID_TO_TEXT, "", wxDefaultPosition, wxSize(100, -1), wxTE_READONLY);
    auto* clear = new wxButton(this, ID_CLEAR_DATES, _("Clear"));
    for (wxWindow* w : std::initializer_list<wxWindow*>{from, m_fromText, to, m_toText, clear})
        period->Add(w, 0, wxALL | wxALIGN_CENTER_VERTICAL, 4);
    top->Add(period);

    auto* criteria = new wxFlexGridSizer(4, 4, 4);
    m_account = new wxChoice(this, ID_ACCOUNT);
    m_instrument = new wxChoice(this, ID_INSTRUMENT);
    m_category = new wxChoice(this, ID_CATEGORY);
    m_thirdPartyList = new wxCheckListBox(this, ID_THIRD_PARTIES, wxDefaultPosition, wxSize(200, 90));
    // Each kind that has groups: its plain list, or (when "Grouped" is ticked) its groups with the
    // group editor's button.
    auto withGroups = [this](wxWindow* plain, GroupSlot slot, int choiceId, int boxId, int editId) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        m_groupChoice[slot] = new wxChoice(this, choiceId, wxDefaultPosition, wxSize(160, -1));
        m_grouped[slot] = new wxCheckBox(this, boxId, _("Grouped"));
        m_groupEdit[slot] = new wxButton(this, editId, "+", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        m_groupEdit[slot]->SetToolTip(_("Groups"));
        m_groupEdit[slot]->Disable();
        m_groupChoice[slot]->Hide();
        row->Add(plain);
        row->Add(m_groupChoice[slot]);
        row->Add(m_grouped[slot], 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 4);
        row->Add(m_groupEdit[slot], 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 4);
        return row;
    };
    criteria->Add(new wxStaticText(this, wxID_ANY, _("Account")));
    criteria->Add(
        withGroups(m_account, AccountGroups, ID_ACCOUNT_GROUP, ID_ACCOUNT_GROUPED, ID_ACCOUNT_GROUP_EDIT));
    criteria->Add(new wxStaticText(this, wxID_ANY, _("Third party")));
    criteria->Add(
        withGroups(m_thirdPartyList, ThirdPartyGroups, ID_TIER_GROUP, ID_TIER_GROUPED, ID_TIER_GROUP_EDIT));
    criteria->Add(new wxStaticText(this, wxID_ANY, _("Operation")));
    criteria->Add(m_instrument);
    criteria->Add(new wxStaticText(this, wxID_ANY, _("Category")));
    criteria->Add(withGroups(m_category, CategoryGroups, ID_CATEGORY_GROUP, ID_CATEGORY_GROUPED,
                             ID_CATEGORY_GROUP_EDIT));

    m_amount = new wxTextCtrl(this, ID_AMOUNT);
    auto* amount = new wxBoxSizer(wxHORIZONTAL);
    m_equal = new wxRadioButton(this, ID_EQUAL, "=", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_below = new wxRadioButton(this, ID_BELOW, "<");
    m_above = new wxRadioButton(this, ID_ABOVE, ">");
    amount->Add(m_amount);
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_equal, m_below, m_above})
        amount->Add(w, 0, wxLEFT, 4);
    criteria->Add(new wxStaticText(this, wxID_ANY, _("Amount")));
    criteria->Add(amount);

    auto* rec = new wxBoxSizer(wxHORIZONTAL);
    m_recYes = new wxRadioButton(this, ID_REC_YES, _("Yes"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_recNo = new wxRadioButton(this, ID_REC_NO, _("No"));
    m_recAll = new wxRadioButton(this, ID_REC_ALL, _("All"));
    m_recAll->SetValue(true);
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_recYes, m_recNo, m_recAll})
        rec->Add(w, 0, wxRIGHT, 4);
    criteria->Add(new wxStaticText(this, wxID_ANY, _("Rec")));
    criteria->Add(rec);
    m_note = new wxTextCtrl(this, ID_NOTE);
    criteria->Add(new wxStaticText(this, wxID_ANY, _("Note")));
    criteria->Add(m_note, 1, wxEXPAND);
    top->Add(criteria, 0, wxALL, 6);

    m_list = new QueryResultList(this, ID_RESULTS);
    top->Add(m_list, 1, wxEXPAND | wxALL, 6);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(this, wxID_OK, _("OK"));
    m_export = new wxButton(this, ID_EXPORT, _("Export"));
    m_export->Disable();
    buttons->Add(ok, 0, wxALL, 4);
    buttons->Add(m_export, 0, wxALL, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, _("Close")), 0, wxALL, 4);
    top->Add(buttons, 0, wxALIGN_RIGHT);
    SetSizerAndFit(top);

    Bind(wxEVT_RADIOBUTTON, &Interro::OnPeriod, this, ID_CURRENT, ID_ALL_YEARS);
    Bind(wxEVT_BUTTON, &Interro::OnFrom, this, ID_FROM);
    Bind(wxEVT_BUTTON, &Interro::OnTo, this, ID_TO);
    Bind(wxEVT_BUTTON, &Interro::OnClearDates, this, ID_CLEAR_DATES);
    Bind(wxEVT_BUTTON, &Interro::OnOk, this, wxID_OK);
    Bind(wxEVT_BUTTON, &Interro::OnExport, this, ID_EXPORT);
    Bind(wxEVT_LIST_COL_CLICK, &Interro::OnColumnClick, this, ID_RESULTS);
    m_thirdPartyList->Bind(wxEVT_CHECKLISTBOX, &Interro::OnThirdPartyToggled, this);
    Bind(wxEVT_CHOICE, &Interro::OnAccountChosen, this, ID_ACCOUNT);
    for (int id : {ID_ACCOUNT_GROUPED, ID_TIER_GROUPED, ID_CATEGORY_GROUPED})
        Bind(wxEVT_CHECKBOX, &Interro::OnGrouped, this, id);
    for (int id : {ID_ACCOUNT_GROUP_EDIT, ID_TIER_GROUP_EDIT, ID_CATEGORY_GROUP_EDIT})
        Bind(wxEVT_BUTTON, &Interro::OnEditGroups, this, id);
}

void Interro::OnTimer(wxTimerEvent&) {
    SetUpLists();
}

void Interro::SetUpLists() {
    if (m_setUp) return;
    m_setUp = true;
    m_periodList->Clear();
    m_periodList->Append(_("All"));
    for (int m : QueryMonthNumbers(m_data.monthStartOfExercise, m_data.latestMonth))
        m_periodList->Append(wxDateTime::GetMonthName(static_cast<wxDateTime::Month>(m - 1)),
                             reinterpret_cast<void*>(static_cast<intptr_t>(m)));
    m_periodList->SetSelection(0);
    LoadLists();
}

std::vector<wxString> Interro::FilesOfPeriod() const {
    if (!m_startIso.empty() && !m_endIso.empty())
        return QueryYearFilesForRange(m_data.databaseFiles, m_data.dataFolderName, m_startIso, m_endIso);
    if (m_allYears->GetValue()) return QueryYearFiles(m_data.databaseFiles);
    if (m_chosen->GetValue()) {
        const int i = m_periodList->GetSelection();
        if (i == wxNOT_FOUND) return {};
        for (const wxString& f : QueryYearFiles(m_data.databaseFiles))
            if (YearLabelOfFile(f, m_data.dataFolderName) == m_periodList->GetString(i)) return {f};
        return {};
    }
    return {m_data.yearFile};
}

void Interro::LoadLists() {
    const std::vector<wxString> files = FilesOfPeriod();
    auto fill = [&files](wxChoice* choice, std::vector<wxString>& names, const char* table,
                         const char* column) {
        QueryNameList list = LoadQueryNames(files, table, column);
        names = list.ok ? list.names : std::vector<wxString>();
        choice->Clear();
        choice->Append(_("All"));
        for (const wxString& n : names)
            choice->Append(n);
        choice->SetSelection(0);
        return list.ok ? wxString() : list.error;
    };
    wxString error = fill(m_account, m_accounts, "TousLesComptes", "Compte");
    QueryNameList instruments = LoadQueryNames(files, "Instruments", "Instrument");
    m_instruments = instruments.ok ? instruments.names : std::vector<wxString>();
    FillInstruments(m_instruments);
    if (error.empty() && !instruments.ok) error = instruments.error;
    if (error.empty()) error = fill(m_category, m_categories, "Categories", "Categorie");
    QueryNameList tiers = LoadQueryNames(files, "Tiers", "Tier");
    m_thirdParties = tiers.ok ? tiers.names : std::vector<wxString>();
    m_thirdPartyList->Clear();
    for (const wxString& n : m_thirdParties)
        m_thirdPartyList->Append(n);
    if (error.empty() && !tiers.ok) error = tiers.error;
    LoadGroups();
    if (!error.empty())
        wxMessageBox(_("The name lists could not be loaded:") + "\n" + error, _("Message"), wxOK, this);
}

void Interro::LoadGroups() {
    const std::vector<wxString> files = FilesOfPeriod();
    for (int slot = 0; slot < 3; ++slot) {
        const QueryNameList rows =
            LoadQueryNames(files, kGroupSources[slot].table, kGroupSources[slot].column);
        m_groupRows[slot] = rows.ok ? rows.names : std::vector<wxString>();
        m_groups[slot] = QueryGroupsOfRows(m_groupRows[slot], slot == CategoryGroups);
        m_groupChoice[slot]->Clear();
        for (const QueryGroup& g : m_groups[slot])
            m_groupChoice[slot]->Append(g.name);
    }
}

void Interro::FillInstruments(const std::vector<wxString>& stored) {
    m_shownInstruments = stored;
    m_instrument->Clear();
    m_instrument->Append(_("All"));
    for (const wxString& name : stored) {
        const int at = m_data.englishTerms.Index(name, true);
        m_instrument->Append(at != wxNOT_FOUND && static_cast<size_t>(at) < m_data.translatedTerms.size()
                                 ? m_data.translatedTerms[at]
                                 : name);
    }
    m_instrument->SetSelection(0);
}

void Interro::OnAccountChosen(wxCommandEvent&) {
    // An account offers the instruments of its type; "All" offers them all again.
    if (m_account->GetSelection() <= 0) {
        FillInstruments(m_instruments);
        return;
    }
    const QueryNameList narrowed =
        QueryInstrumentsForAccount(FilesOfPeriod(), m_account->GetStringSelection());
    FillInstruments(narrowed.ok ? narrowed.names : std::vector<wxString>());
}

void Interro::ShowGroups(GroupSlot slot, bool grouped) {
    wxWindow* plain = slot == AccountGroups      ? static_cast<wxWindow*>(m_account)
                      : slot == ThirdPartyGroups ? static_cast<wxWindow*>(m_thirdPartyList)
                                                 : static_cast<wxWindow*>(m_category);
    m_grouped[slot]->SetValue(grouped);
    plain->Show(!grouped);
    m_groupChoice[slot]->Show(grouped);
    m_groupChoice[slot]->SetSelection(wxNOT_FOUND);
    m_groupEdit[slot]->Enable(grouped && m_data.yearDatabase && m_data.groupKindWords.size() >= 3);
    Layout();
}

void Interro::OnGrouped(wxCommandEvent& event) {
    const GroupSlot slot = event.GetId() == ID_ACCOUNT_GROUPED ? AccountGroups
                           : event.GetId() == ID_TIER_GROUPED  ? ThirdPartyGroups
                                                               : CategoryGroups;
    ShowGroups(slot, event.IsChecked());
}

void Interro::OnEditGroups(wxCommandEvent& event) {
    if (!m_data.yearDatabase || m_data.groupKindWords.size() < 3) return;
    const GroupSlot slot = event.GetId() == ID_ACCOUNT_GROUP_EDIT ? AccountGroups
                           : event.GetId() == ID_TIER_GROUP_EDIT  ? ThirdPartyGroups
                                                                  : CategoryGroups;
    const std::vector<wxString>& names = slot == AccountGroups      ? m_accounts
                                         : slot == ThirdPartyGroups ? m_thirdParties
                                                                    : m_categories;
    static const char* const listCaptions[3] = {wxTRANSLATE("Accounts"), wxTRANSLATE("Third parties"),
                                                wxTRANSLATE("Categories")};
    static const char* const treeCaptions[3] = {wxTRANSLATE("Grouped accounts"),
                                                wxTRANSLATE("Grouped third parties"),
                                                wxTRANSLATE("Grouped categories")};
    // The editor keeps the open year's stored rows up to date; the query's groups are read again
    // from the files of the period afterwards.
    wxArrayString sources(names.size(), names.data());
    wxArrayString rows;
    try {
        rows = ReadGroupRows(*m_data.yearDatabase, kGroupSources[slot].kind);
    } catch (const wxSQLite3Exception& e) {
        wxMessageBox(_("The groups could not be read:") + "\n" + e.GetMessage(), _("Message"), wxOK, this);
        return;
    }
    CompositesDTX editor;
    editor.YearDb = m_data.yearDatabase;
    editor.ApplicationFont = m_data.applicationFont;
    editor.GroupKindWords = &m_data.groupKindWords;
    editor.KindWord = m_data.groupKindWords[static_cast<int>(kGroupSources[slot].kind)];
    editor.SourceCaption = wxGetTranslation(listCaptions[slot]);
    editor.GroupCaption = wxGetTranslation(treeCaptions[slot]);
    editor.GroupNameLabel = _("Group name");
    editor.SourceNames = &sources;
    editor.GroupEntries = &rows;
    Composites dialog(this, _("Composites"));
    dialog.GetData().CopyFrom(editor);
    dialog.ShowModal();
    LoadGroups();
}

std::vector<wxString> Interro::ChosenGroupMembers(GroupSlot slot) const {
    const int at = m_groupChoice[slot]->GetSelection();
    if (at == wxNOT_FOUND || static_cast<size_t>(at) >= m_groups[slot].size()) return {};
    return m_groups[slot][at].members;
}

std::vector<wxString> Interro::OfferSimilarNames(const wxString& clicked) {
    const SimilarNameCandidates found = SimilarThirdPartyCandidates(m_thirdParties, clicked);
    if (found.names.size() <= 1) return {clicked};
    wxArrayString names(found.names.size(), found.names.data());
    SimilarThirdParties dialog(this, _("Similar Third Parties"), wxDefaultPosition, wxSize(400, 300));
    dialog.DTX.Font = m_data.applicationFont.IsOk() ? m_data.applicationFont : GetFont();
    dialog.Names = &names;
    dialog.Preselected = found.clicked;
    if (dialog.ShowModal() != wxID_OK) return {};
    return std::vector<wxString>(names.begin(), names.end());
}

void Interro::OnPeriod(wxCommandEvent& event) {
    if (!m_setUp) return;
    if (event.GetId() == ID_CHOSEN) {
        m_periodList->Clear();
        for (const wxString& f : QueryYearFiles(m_data.databaseFiles))
            m_periodList->Append(YearLabelOfFile(f, m_data.dataFolderName));
        m_periodList->SetSelection(m_periodList->FindString(m_data.yearLabel));
    } else {
        m_setUp = false;
        SetUpLists();
        m_periodList->Enable(event.GetId() == ID_CURRENT);
        if (event.GetId() == ID_CURRENT) return;
    }
    m_periodList->Enable();
    LoadLists();
}

void Interro::OnThirdPartyToggled(wxCommandEvent& event) {
    const int i = event.GetInt();
    if (!m_similar || i < 0 || !m_thirdPartyList->IsChecked(i)) return;
    // The similar names the user keeps are ticked beside the clicked one; none kept unticks it.
    const std::vector<wxString> kept = m_similar(m_thirdPartyList->GetString(i));
    if (kept.empty()) m_thirdPartyList->Check(i, false);
    for (const wxString& name : kept) {
        const int at = m_thirdPartyList->FindString(name, true);
        if (at != wxNOT_FOUND) m_thirdPartyList->Check(at);
    }
}

void Interro::AcceptStartDate(const wxString& iso) {
    m_startIso = iso;
    m_fromText->ChangeValue(IsoToDisplayDate(iso, 1));
    if (!m_endIso.empty() && m_endIso < m_startIso) AcceptEndDate(m_endIso);
}

void Interro::AcceptEndDate(const wxString& iso) {
    m_endIso = iso;
    if (!m_startIso.empty() && m_endIso < m_startIso) std::swap(m_startIso, m_endIso);
    m_fromText->ChangeValue(m_startIso.empty() ? wxString() : IsoToDisplayDate(m_startIso, 1));
    m_toText->ChangeValue(IsoToDisplayDate(m_endIso, 1));
}

bool Interro::PickDate(wxString& iso) {
    Date picker(this, _("Date"));
    const std::vector<wxString> years = QueryYearFiles(m_data.databaseFiles);
    if (!years.empty()) {
        const wxString first = YearLabelOfFile(years.front(), m_data.dataFolderName);
        const wxString last = YearLabelOfFile(years.back(), m_data.dataFolderName);
        picker.Data().lowerBound =
            FromIso(first.Left(4) + wxString::Format("-%02d-01", m_data.monthStartOfExercise));
        picker.Data().upperBound =
            FromIso(last.Right(4) + wxString::Format("-%02d-01", m_data.monthEndOfExercise))
                .SetToLastMonthDay();
    }
    if (picker.ShowModal() != wxID_OK || !picker.Data().chosenDate.IsValid()) return false;
    iso = picker.Data().chosenDate.FormatISODate();
    return true;
}

void Interro::OnFrom(wxCommandEvent&) {
    wxString iso;
    if (PickDate(iso)) AcceptStartDate(iso);
}

void Interro::OnTo(wxCommandEvent&) {
    wxString iso;
    if (PickDate(iso)) AcceptEndDate(iso);
}

void Interro::OnClearDates(wxCommandEvent&) {
    m_startIso.clear();
    m_endIso.clear();
    m_fromText->ChangeValue("");
    m_toText->ChangeValue("");
}

QueryCriteria Interro::Criteria(bool& ok) {
    ok = true;
    QueryCriteria c;
    if (m_grouped[AccountGroups]->GetValue())
        c.accounts = ChosenGroupMembers(AccountGroups);
    else if (m_account->GetSelection() > 0)
        c.accounts = {m_account->GetStringSelection()};
    if (m_grouped[ThirdPartyGroups]->GetValue()) {
        c.thirdParties = ChosenGroupMembers(ThirdPartyGroups);
    } else {
        wxArrayInt checked;
        m_thirdPartyList->GetCheckedItems(checked);
        for (int i : checked)
            c.thirdParties.push_back(m_thirdPartyList->GetString(i));
    }
    const int instrument = m_instrument->GetSelection();
    if (instrument > 0 && static_cast<size_t>(instrument) <= m_shownInstruments.size())
        c.instrument = m_shownInstruments[instrument - 1];
    if (m_grouped[CategoryGroups]->GetValue()) {
        c.categories = ChosenGroupMembers(CategoryGroups);
    } else if (m_category->GetSelection() > 0) {
        // A main category takes its sub-categories with it.
        const wxString chosen = m_category->GetStringSelection();
        c.categories = {chosen};
        if (chosen.Find(':') == wxNOT_FOUND)
            for (const wxString& n : m_categories)
                if (n.StartsWith(chosen + ":")) c.categories.push_back(n);
    }
    if (!m_amount->GetValue().empty()) {
        int64_t cents = 0;
        if (!ParseQueryAmount(m_amount->GetValue(), cents)) {
            wxMessageBox(_("The amount is not a valid amount."), _("Message"), wxOK, this);
            ok = false;
            return c;
        }
        c.hasAmount = true;
        c.amountCents = cents;
        c.amountOperator = m_below->GetValue() ? "<" : m_above->GetValue() ? ">" : "=";
    }
    c.reconciliation = m_recYes->GetValue()  ? QueryReconciliation::Yes
                       : m_recNo->GetValue() ? QueryReconciliation::No
                                             : QueryReconciliation::All;
    c.noteText = m_note->GetValue();
    if (!m_startIso.empty() && !m_endIso.empty()) {
        c.startIso = m_startIso;
        c.endIso = m_endIso;
    } else if (m_allYears->GetValue() || m_chosen->GetValue()) {
        // Every transaction of the files read.
    } else {
        const int i = m_periodList->GetSelection();
        const int month =
            i > 0 ? static_cast<int>(reinterpret_cast<intptr_t>(m_periodList->GetClientData(i))) : 0;
        std::tie(c.startIso, c.endIso) =
            QueryMonthPeriod(m_data.yearLabel, month, m_data.firstYear, m_data.lastYear,
                             m_data.monthStartOfExercise, m_data.monthEndOfExercise);
    }
    return c;
}

bool Interro::RunQuery() {
    if (!m_setUp) return false;
    bool ok = false;
    const QueryCriteria criteria = Criteria(ok);
    if (!ok) return false;
    QueryResult result = RunTransactionQuery(FilesOfPeriod(), criteria);
    if (!result.ok) {
        wxMessageBox(wxString::Format(_("The query could not read '%s':"), result.failedFile) + "\n" +
                         result.error,
                     _("Message"), wxOK, this);
        return false;
    }
    m_result = std::move(result);
    m_hasResult = true;
    m_list->Show(m_result, m_data.dateOrder, m_data.separatorComma);
    m_export->Enable();
    return true;
}

void Interro::OnOk(wxCommandEvent&) {
    RunQuery();
}

void Interro::SortByColumn(int column) {
    if (!m_hasResult || column < 0 || column >= kQueryCellCount || !*kColumnOfCell[column]) return;
    if (m_sortColumn != kColumnOfCell[column]) {
        m_sortColumn = kColumnOfCell[column];
        m_sortOrder = "DESC";
    }
    const wxString clause = BuildTransactionOrderClause("Checking", m_sortColumn, m_sortOrder);
    SortQueryRows(m_list->Rows(), clause);
    m_list->Refill();
}

void Interro::OnColumnClick(wxListEvent& event) {
    SortByColumn(event.GetColumn());
}

bool Interro::ExportTo(const wxString& path) {
    const std::vector<wxString> headings = Headings();
    std::vector<std::vector<wxString>> lines;
    for (long i = 0; i < m_list->Count(); ++i) {
        std::vector<wxString> cells;
        for (int c = 0; c < kQueryCellCount; ++c)
            cells.push_back(m_list->Cell(i, c));
        lines.push_back(std::move(cells));
    }
    const QueryExportResult written = ExportQueryLines(path, headings, lines);
    if (!written.ok) {
        wxMessageBox(wxString::Format(_("The file '%s' could not be written."), written.path), _("Message"),
                     wxOK, this);
        return false;
    }
    wxString message = _("Fichier Excel cree : '*'");
    message.Replace("*", written.path);
    wxMessageBox(message, _("Message"), wxOK, this);
    m_export->Disable();
    return true;
}

void Interro::OnExport(wxCommandEvent&) {
    wxFileDialog chooser(this, _("Select a file"), "", "", "*.*", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (chooser.ShowModal() != wxID_OK) return;
    ExportTo(chooser.GetPath());
}
