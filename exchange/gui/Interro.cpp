#include "exchange/gui/Interro.h"

#include "common/gui/RowKeys.h"
#include "common/gui/ChooserSize.h"
#include "common/gui/TransactionList.h"
#include "common/gui/TransactionListColumns.h"

#include "accounts/GroupStore.h"
#include "accounts/gui/Composites.h"
#include "common/Dates.h"
#include "entry/StoredTransaction.h"
#include "reference/gui/SimilarThirdParties.h"
#include "common/TransactionLines.h"
#include "datastore/YearFiles.h"
#include "datastore/gui/PleaseWaitScope.h"
#include "common/gui/CategoryTree.h"
#include "common/gui/Date.h"
#include "common/gui/Images.h"
#include "common/gui/Lettres.h"
#include "entry/TransactionEntryRules.h"
#include "common/gui/ScreenMetrics.h"
#include "common/gui/UnchosenList.h"

#include <algorithm>
#include <memory>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/dcclient.h>
#include <wx/graphics.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/wxsqlite3.h>

namespace {

const char* const kGreyedNote =
    wxTRANSLATE("Greyed items are global values of individual items with the same "
                "identifier in 'Note'. Click header 'Note' to gather by identifier "
                "if needed.");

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

// The debit and credit columns: amounts, aligned right.
bool AlignedRight(int column) { return column == 6 || column == 7; }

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
    // A shown column is never narrower than its header's whole text, in either language.
    const ColumnHeaderWidth headerWidth = ListHeaderWidth(this);
    for (int i = 0; i < kQueryCellCount; ++i)
        AppendColumn(headings[i], AlignedRight(i) ? wxLIST_FORMAT_RIGHT : wxLIST_FORMAT_LEFT,
                     widths[i] > 0 ? std::max(widths[i], headerWidth(headings[i])) : 0);
    GetTargetWindow()->Bind(wxEVT_PAINT, &QueryResultList::OnPaintLines, this);
    // The list lays its lines out when idle, before the idle event reaches its lines' window.
    GetTargetWindow()->Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        m_layoutPending = false;
        event.Skip();
    });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        m_layoutPending = true;
        event.Skip();
    });
}

int QueryResultList::CharWidth(wxDC& dc, wxUniChar c) {
    auto known = m_charWidths.find(c.GetValue());
    if (known == m_charWidths.end()) {
        wxCoord w = 0, h = 0;
        dc.GetTextExtent(wxString(c), &w, &h);
        known = m_charWidths.emplace(c.GetValue(), w).first;
    }
    return known->second;
}

int QueryResultList::TextWidthUpTo(wxDC& dc, const wxString& text, int room) {
    // Shaped together, characters take the room they take apart, or less where the font draws a
    // pair closer; the few pairs drawn further apart gain a pixel, which the margin covers.
    constexpr int kMargin = 2;
    int bound = 0;
    for (const wxUniChar c : text) {
        bound += CharWidth(dc, c);
        if (bound + kMargin > room) {
            wxCoord w = 0, h = 0;
            dc.GetTextExtent(text, &w, &h);
            return w;
        }
    }
    return bound;
}

void QueryResultList::OnPaintLines(wxPaintEvent& event) {
    wxWindow* const lines = GetTargetWindow();
    const long count = GetItemCount();
    // Lines the list has not laid out since their count, a column's width or the list's size
    // changed are left to the list: it lays them out then (drawing nothing) and asks for them
    // again, as it does for itself.
    if (count == 0 || m_layoutPending) {
        m_layoutPending = false;
        event.Skip();
        return;
    }
    if (!m_measuredFont.IsSameAs(lines->GetFont())) {
        wxClientDC measure(lines);
        measure.SetFont(lines->GetFont());
        wxCoord w = 0;
        measure.GetTextExtent("H", &w, &m_textHeight);
        m_charWidths.clear();
        m_measuredFont = lines->GetFont();
    }
    // The list's line: its font's height and the list's margin above and below the text.
    const int lineHeight = m_textHeight + 6;
    // The lines the paint asks for, in the list's own coordinates.
    const wxRect asked = lines->GetUpdateRegion().GetBox();
    int top = 0, bottom = 0;
    CalcUnscrolledPosition(asked.x, asked.y, nullptr, &top);
    CalcUnscrolledPosition(asked.x, asked.GetBottom(), nullptr, &bottom);
    const long from = std::max(0, top / lineHeight);
    const long to = std::min<long>(count - 1, bottom / lineHeight);
    // A selected line, or the one the keys move from, is drawn by the list itself, with the
    // theme's selection and focus marks; a result as an OK shows it has neither.
    for (long line = from; line <= to; ++line)
        if (GetItemState(line, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED) != 0) {
            event.Skip();
            return;
        }
    wxPaintDC dc(lines);
    PrepareDC(dc);
    dc.SetFont(lines->GetFont());
    // A text is drawn by the device's graphics context, with the font and colour the device gave it,
    // where the device has one: the device's own DrawText measures every text it draws again (for a
    // bounding box the list never asks for), as much work as drawing it.
    wxGraphicsContext* const gc = dc.GetGraphicsContext();
    const auto draw = [&dc, gc](const wxString& text, int x, int y) {
        if (gc)
            gc->DrawText(text, x, y);
        else
            dc.DrawText(text, x, y);
    };
    for (long line = from; line <= to; ++line) {
        const wxItemAttr* const attr = OnGetItemAttr(line);
        dc.SetTextForeground(attr && attr->HasTextColour() ? attr->GetTextColour() : GetForegroundColour());
        const int lineTop = static_cast<int>(line) * lineHeight;
        const int y = lineTop + lineHeight / 2 - (m_textHeight + 1) / 2;
        int x = 2; // the list's margin before its first column
        for (int column = 0; column < GetColumnCount(); ++column) {
            const int width = GetColumnWidth(column);
            const int start = x;
            x += width;
            // Each column keeps 8 pixels between its text and the next column.
            const int room = width - 8;
            if (room <= 0) continue;
            const wxString text = OnGetItemText(line, column);
            if (text.empty()) continue;
            const bool right = AlignedRight(column);
            int w = 0;
            if (right) {
                wxCoord measured = 0, h = 0;
                dc.GetTextExtent(text, &measured, &h);
                w = measured;
            } else {
                w = TextWidthUpTo(dc, text, room);
            }
            if (w <= room) {
                draw(text, right ? start + room - w : start, y);
                continue;
            }
            // Too long for its column: cut, and ended by as much of an ellipsis as fits.
            wxDCClipper clipper(dc, start, y, room, m_textHeight);
            wxString ellipsis("...");
            wxCoord ellipsisWidth = 0, h = 0;
            dc.GetTextExtent(ellipsis, &ellipsisWidth, &h);
            wxString drawn = text;
            while (drawn.length() > 1) {
                w -= CharWidth(dc, drawn.Last());
                drawn.RemoveLast();
                if (w + ellipsisWidth <= room) break;
            }
            while (!ellipsis.empty() && w + ellipsisWidth > room) {
                ellipsis.RemoveLast();
                dc.GetTextExtent(ellipsis, &ellipsisWidth, &h);
            }
            draw(drawn, start, y);
            draw(ellipsis, start + w, y);
        }
    }
}

void QueryResultList::Show(QueryResult&& result, int dateOrder, bool comma) {
    m_dateOrder = dateOrder;
    m_comma = comma;
    m_totals = QueryTotalsCells(result, _("Totals"),
                                wxString::Format(_("Transactions: %d"), static_cast<int>(result.CountedRows())),
                                comma);
    m_rows.Swap(result.rows);
    result.rows.Clear();
    // The Totals and Net lines are read whole: a shown column narrower than one of their texts
    // widens to it (the list scrolls sideways when the window is too narrow for them all).
    const ColumnHeaderWidth needs = ListHeaderWidth(this);
    bool widened = false;
    for (const std::vector<wxString>& line : m_totals.lines)
        for (int column = 0; column < static_cast<int>(line.size()) && column < GetColumnCount(); ++column) {
            // Set only when it grows: each setting lays the list out again.
            const int width = GetColumnWidth(column);
            if (width <= 0 || line[column].empty()) continue;
            const int needed = needs(line[column]);
            if (needed > width) {
                SetColumnWidth(column, needed);
                widened = true;
            }
        }
    SetItemCount(Count());
    m_layoutPending = true;
    // A widened column moves the header's buttons as well as the lines: both are drawn anew, once.
    if (widened)
        Refresh();
    else
        RefreshListLines(*this);
    // The list opens on its end: the Totals and Net lines are what a search is read for.
    if (Count() > 0) EnsureVisible(Count() - 1);
}

void QueryResultList::Clear() {
    m_rows.Clear();
    m_totals = QueryTotals();
    Refill();
}

QueryRows QueryResultList::TakeRows() {
    QueryRows taken;
    taken.Swap(m_rows);
    taken.Empty();
    m_totals = QueryTotals();
    Refill();
    return taken;
}

void QueryResultList::Refill() {
    SetItemCount(Count());
    m_layoutPending = true;
    RefreshListLines(*this);
}

std::vector<wxString> QueryResultList::RowCells(long row) const {
    if (row < 0 || row >= Count()) return std::vector<wxString>(kQueryCellCount);
    if (row < static_cast<long>(m_rows.size())) return QueryRowCells(m_rows, static_cast<size_t>(row), m_dateOrder, m_comma);
    return m_totals.lines[row - m_rows.size()];
}

wxString QueryResultList::Cell(long row, int column) const {
    if (column < 0 || column >= kQueryCellCount || row < 0 || row >= Count()) return wxString();
    if (row < static_cast<long>(m_rows.size())) return QueryRowCell(m_rows, static_cast<size_t>(row), column, m_dateOrder, m_comma);
    return m_totals.lines[row - m_rows.size()][column];
}

wxString QueryResultList::OnGetItemText(long item, long column) const {
    // A column of width 0 (the number, the accounting date) is never seen: the list would still
    // measure its text on each paint of each row in view and shorten it to fit no room at all.
    // Export and the tests read such cells through Cell.
    if (GetColumnWidth(static_cast<int>(column)) <= 0) return wxString();
    return Cell(item, static_cast<int>(column));
}

wxItemAttr* QueryResultList::OnGetItemAttr(long item) const {
    if (m_totals.hasNet && item == Count() - 1) {
        const RgbColour& c = m_totals.netColour;
        m_net.SetTextColour(wxColour(c.red, c.green, c.blue));
        return &m_net;
    }
    if (item < 0 || item >= static_cast<long>(m_rows.size()) || !m_rows[static_cast<size_t>(item)].groupAside)
        return nullptr;
    m_greyed.SetTextColour(wxColour(kGroupAsideText.red, kGroupAsideText.green, kGroupAsideText.blue));
    return &m_greyed;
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
    // The results want all the room the main window has: the dialog takes its size, from the
    // screen's top-left corner.
    if (parent) SetSize(parent->GetSize());
    Move(0, 0);
    KeepRoomForGreyedNote();
    if (!parent) Fit(); // the note's room below the criteria, as the window was fitted without it
    Bind(wxEVT_SIZE, &Interro::OnSize, this);
    // The window opens on its first criterion, where Return presses OK as in the other fields (the
    // toolkit would give the focus to a letter button, which Return would press instead).
    m_current->SetFocus();
}

Interro::~Interro() {
    m_timer.Stop();
}

namespace {

// Fills a tree whose root is hidden with main items and their children, all expanded, the first
// main item in view. Returns the root.
wxTreeItemId FillBranches(wxTreeCtrl* tree, const std::vector<CategoryBranch>& branches) {
    tree->DeleteAllItems();
    const wxTreeItemId root = tree->AddRoot(wxString());
    for (const CategoryBranch& branch : branches) {
        const wxTreeItemId main = tree->AppendItem(root, branch.name);
        for (const wxString& child : branch.children)
            tree->AppendItem(main, child);
    }
    tree->ExpandAll();
    wxTreeItemIdValue cookie;
    const wxTreeItemId first = tree->GetFirstChild(root, cookie);
    if (first.IsOk()) tree->EnsureVisible(first);
    return root;
}

int IndexUnder(wxTreeCtrl* tree, const wxTreeItemId& parent, const wxTreeItemId& item) {
    wxTreeItemIdValue cookie;
    int i = 0;
    for (wxTreeItemId c = tree->GetFirstChild(parent, cookie); c.IsOk();
         c = tree->GetNextChild(parent, cookie), ++i)
        if (c == item) return i;
    return -1;
}

// Where the selected item of a two-level tree sits: its main item's place under the root, and
// its own place under that main item (-1 when it is the main item). {-1, -1} for no selection or
// the hidden root, which the tree selects by itself when nothing else is.
std::pair<int, int> SelectedPlace(wxTreeCtrl* tree, const wxTreeItemId& root) {
    const wxTreeItemId item = tree->GetSelection();
    if (!item.IsOk() || !root.IsOk() || item == root) return {-1, -1};
    const wxTreeItemId parent = tree->GetItemParent(item);
    if (parent == root) return {IndexUnder(tree, root, item), -1};
    return {IndexUnder(tree, root, parent), IndexUnder(tree, parent, item)};
}

std::vector<CategoryBranch> BranchesOfGroups(const std::vector<QueryGroup>& groups) {
    std::vector<CategoryBranch> branches;
    for (const QueryGroup& g : groups)
        branches.push_back({g.name, g.members});
    return branches;
}

} // namespace

void Interro::CreateControls() {
    // Columns side by side as the criteria read from left to right: the period, the month or year,
    // the account, the third party, the instrument, the category, then amount, marks and note.
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    // On a narrow screen the criteria scroll sideways rather than push the window past the edge.
    m_criteria = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL);
    wxWindow* const panel = m_criteria;

    auto* periodBox =
        new wxStaticBoxSizer(wxVERTICAL, panel, _("Year") + " (" + _("Current: ") + m_data.yearLabel + ")");
    auto* radios = new wxBoxSizer(wxHORIZONTAL);
    m_current =
        new wxRadioButton(panel, ID_CURRENT, _("Current year"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_chosen = new wxRadioButton(panel, ID_CHOSEN, _("Chosen year"));
    m_allYears = new wxRadioButton(panel, ID_ALL_YEARS, _("All years"));
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_current, m_chosen, m_allYears})
        radios->Add(w, 0, wxALL, 3);
    periodBox->Add(radios);
    auto* datesBox = new wxStaticBoxSizer(wxHORIZONTAL, panel, _("Between two dates"));
    auto* dates = new wxFlexGridSizer(2, 2, 4, 4);
    auto* from = new wxButton(panel, ID_FROM, _("From"));
    m_fromText = new wxTextCtrl(panel, ID_FROM_TEXT, "", wxDefaultPosition, wxSize(100, -1),
                                wxTE_READONLY | wxTE_CENTRE);
    auto* to = new wxButton(panel, ID_TO, _("To"));
    m_toText = new wxTextCtrl(panel, ID_TO_TEXT, "", wxDefaultPosition, wxSize(100, -1),
                              wxTE_READONLY | wxTE_CENTRE);
    for (wxWindow* w : std::initializer_list<wxWindow*>{from, m_fromText, to, m_toText})
        dates->Add(w, 0, wxALIGN_CENTER_VERTICAL);
    datesBox->Add(dates, 0, wxALL, 3);
    datesBox->Add(new wxButton(panel, ID_CLEAR_DATES, _("Clear")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
    periodBox->Add(datesBox, 0, wxALL, 3);
    auto* first = new wxBoxSizer(wxVERTICAL);
    first->Add(periodBox);
    // The Export button stands alone in a window of its own: when a control's state changes, the
    // toolkit restyles and draws its neighbours too, and the letter and group buttons beside it were
    // drawn again with it at each result.
    auto* exportHolder = new wxWindow(panel, wxID_ANY);
    m_export = new wxButton(exportHolder, ID_EXPORT, _("Export"));
    m_export->Disable();
    auto* holderSizer = new wxBoxSizer(wxHORIZONTAL);
    holderSizer->Add(m_export);
    exportHolder->SetSizerAndFit(holderSizer);
    first->Add(exportHolder, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 8);
    columns->Add(first, 0, wxALL, 4);

    const wxSize listSize(160, 155);
    auto column = [this, columns](wxSizer* caption, wxWindow* list, wxWindow* tree, wxSizer* below) {
        auto* col = new wxBoxSizer(wxVERTICAL);
        col->Add(caption, 0, wxBOTTOM, 2);
        col->Add(list, 1, wxEXPAND);
        if (tree) col->Add(tree, 1, wxEXPAND);
        if (below) col->Add(below, 0, wxTOP, 2);
        columns->Add(col, 0, wxALL | wxEXPAND, 4);
        return col;
    };
    auto captionRow = [](wxWindow* a, wxWindow* b, wxWindow* letter) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(a, 0, wxALIGN_CENTER_VERTICAL);
        if (b) row->Add(b, 0, wxALIGN_CENTER_VERTICAL);
        if (letter) row->Add(letter, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 6);
        return row;
    };
    // Each kind that has groups: its plain list, or (when "Grouped" is ticked) the tree of its
    // groups with their members, and the group editor's button.
    auto groups = [this, panel](GroupSlot slot, const wxString& plain, const wxString& grouped, int treeId,
                                int boxId, int editId, const wxSize& size) {
        m_plainCaption[slot] = new wxStaticText(panel, wxID_ANY, plain);
        m_groupCaption[slot] = new wxStaticText(panel, wxID_ANY, grouped);
        m_groupCaption[slot]->Hide();
        m_groupTree[slot] = new wxTreeCtrl(panel, treeId, wxDefaultPosition, size,
                                           wxTR_HIDE_ROOT | wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT |
                                               wxTR_SINGLE | wxBORDER_SUNKEN);
        m_groupTree[slot]->Hide();
        m_grouped[slot] = new wxCheckBox(panel, boxId, _("Grouped"));
        m_groupEdit[slot] = new wxBitmapButton(panel, editId, CompiledBitmap("plus.xpm"));
        m_groupEdit[slot]->SetToolTip(_("Groups"));
        m_groupEdit[slot]->Disable();
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(m_grouped[slot], 0, wxALIGN_CENTER_VERTICAL);
        row->Add(m_groupEdit[slot], 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 4);
        return row;
    };

    m_periodCaption = new wxStaticText(panel, wxID_ANY, _("Month"));
    m_periodList =
        new wxListBox(panel, ID_PERIOD_LIST, wxDefaultPosition, wxSize(100, 155), 0, nullptr, wxLB_SINGLE);
    KeepUnchosenUntilPicked(m_periodList);
    column(captionRow(m_periodCaption, nullptr, nullptr), m_periodList, nullptr, nullptr);

    m_account = new wxListBox(panel, ID_ACCOUNT, wxDefaultPosition, listSize, 0, nullptr, wxLB_SINGLE);
    KeepUnchosenUntilPicked(m_account);
    wxSizer* accountBelow = groups(AccountGroups, _("Account"), _("Grouped accounts"), ID_ACCOUNT_GROUP,
                                   ID_ACCOUNT_GROUPED, ID_ACCOUNT_GROUP_EDIT, listSize);
    column(captionRow(m_plainCaption[AccountGroups], m_groupCaption[AccountGroups], nullptr), m_account,
           m_groupTree[AccountGroups], accountBelow);

    m_thirdPartyList =
        new wxListBox(panel, ID_THIRD_PARTIES, wxDefaultPosition, listSize, 0, nullptr, wxLB_SINGLE);
    KeepUnchosenUntilPicked(m_thirdPartyList);
    wxSizer* tierBelow = groups(ThirdPartyGroups, _("Third party"), _("Grouped third parties"), ID_TIER_GROUP,
                                ID_TIER_GROUPED, ID_TIER_GROUP_EDIT, listSize);
    m_tierLetter = new wxBitmapButton(panel, ID_TIER_LETTER, CompiledBitmap("A.xpm"));
    m_tierLetter->SetToolTip(_("Go to the first name beginning with a letter"));
    // The count of the third parties chosen with the similar names.
    m_count = new wxStaticText(panel, wxID_ANY, _("n items"));
    wxBoxSizer* tierColumn =
        column(captionRow(m_plainCaption[ThirdPartyGroups], m_groupCaption[ThirdPartyGroups], m_tierLetter),
               m_thirdPartyList, m_groupTree[ThirdPartyGroups], tierBelow);
    tierColumn->Add(m_count, 0, wxTOP, 2);

    m_instrument = new wxListBox(panel, ID_INSTRUMENT, wxDefaultPosition, listSize, 0, nullptr, wxLB_SINGLE);
    KeepUnchosenUntilPicked(m_instrument);
    column(captionRow(new wxStaticText(panel, wxID_ANY, _("Operation")), nullptr, nullptr), m_instrument,
           nullptr, nullptr);

    const wxSize treeSize(250, 155);
    m_category = new wxTreeCtrl(panel, ID_CATEGORY, wxDefaultPosition, treeSize,
                                wxTR_HIDE_ROOT | wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_SINGLE |
                                    wxBORDER_SUNKEN);
    wxSizer* categoryBelow = groups(CategoryGroups, _("Category"), _("Grouped categories"), ID_CATEGORY_GROUP,
                                    ID_CATEGORY_GROUPED, ID_CATEGORY_GROUP_EDIT, treeSize);
    m_categoryLetter = new wxBitmapButton(panel, ID_CATEGORY_LETTER, CompiledBitmap("A.xpm"));
    m_categoryLetter->SetToolTip(_("Go to the first name beginning with a letter"));
    column(captionRow(m_plainCaption[CategoryGroups], m_groupCaption[CategoryGroups], m_categoryLetter),
           m_category, m_groupTree[CategoryGroups], categoryBelow);

    auto* last = new wxBoxSizer(wxVERTICAL);
    last->Add(new wxStaticText(panel, wxID_ANY, _("Amount")));
    auto* amountBox = new wxStaticBoxSizer(wxVERTICAL, panel);
    m_amount = new wxTextCtrl(panel, ID_AMOUNT, "", wxDefaultPosition, wxSize(120, -1), wxTE_CENTRE);
    amountBox->Add(m_amount);
    auto* operators = new wxBoxSizer(wxHORIZONTAL);
    m_equal = new wxRadioButton(panel, ID_EQUAL, "=", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_below = new wxRadioButton(panel, ID_BELOW, "<");
    m_above = new wxRadioButton(panel, ID_ABOVE, ">");
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_equal, m_below, m_above})
        operators->Add(w, 0, wxRIGHT, 4);
    amountBox->Add(operators, 0, wxTOP, 2);
    last->Add(amountBox);
    last->Add(new wxStaticText(panel, wxID_ANY, _("Reconciliation")), 0, wxTOP, 4);
    m_recYes = new wxRadioButton(panel, ID_REC_YES, _("Yes"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_recNo = new wxRadioButton(panel, ID_REC_NO, _("No"));
    m_recAll = new wxRadioButton(panel, ID_REC_ALL, _("All"));
    m_recAll->SetValue(true);
    auto* marks = new wxBoxSizer(wxHORIZONTAL);
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_recYes, m_recNo, m_recAll})
        marks->Add(w, 0, wxRIGHT, 6);
    last->Add(marks);
    last->Add(new wxStaticText(panel, wxID_ANY, _("Note")), 0, wxTOP, 4);
    m_note = new wxTextCtrl(panel, ID_NOTE, "", wxDefaultPosition, wxSize(120, -1));
    last->Add(m_note);
    // The note is looked for regardless of the case of plain letters only.
    last->Add(new wxStaticText(
        panel, wxID_ANY,
        wxString::Format(_("(%s does not find %s)"), wxString(L"\u00e9"), wxString(L"\u00c9"))));
    columns->Add(last, 0, wxALL, 4);
    // On a narrow screen the last columns move to a second row (FitCriteria), so that every
    // criterion is seen at once, without a scroll bar to find.
    m_criteriaRow = columns;
    m_criteriaSecondRow = new wxBoxSizer(wxHORIZONTAL);
    auto* rows = new wxBoxSizer(wxVERTICAL);
    rows->Add(columns);
    rows->Add(m_criteriaSecondRow);
    m_criteria->SetSizer(rows);
    m_criteria->SetScrollRate(10, 0);
    FitCriteria();
    top->Add(m_criteria, 0, wxEXPAND);
    // Blank until a result has grey rows. Its room is kept once the window has its width
    // (KeepRoomForGreyedNote); until then it takes none.
    m_greyedNote = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                    wxST_NO_AUTORESIZE);
    m_greyedNote->SetFont(m_greyedNote->GetFont().Scaled(1.2f));
    top->Add(m_greyedNote, 0, wxALL | wxEXPAND, 4);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* hint = new wxStaticText(this, wxID_ANY, _("Click-right to deselect"));
    hint->SetFont(hint->GetFont().Bold());
    buttons->Add(hint, 0, wxALL | wxALIGN_CENTER_VERTICAL, 4);
    buttons->AddSpacer(20);
    auto* ok = new wxButton(this, wxID_OK, _("OK"));
    ok->SetDefault();
    buttons->Add(ok, 0, wxALL, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, _("Close")), 0, wxALL, 4);
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL);

    m_list = new QueryResultList(this, ID_RESULTS);
    // On a short screen the results give up height to the criteria, down to a few rows.
    m_list->SetMinSize(wxSize(m_list->GetMinSize().x, 100));
    top->Add(m_list, 1, wxEXPAND | wxALL, 6);
    SetSizerAndFit(top);

    Bind(wxEVT_RADIOBUTTON, &Interro::OnPeriod, this, ID_CURRENT, ID_ALL_YEARS);
    Bind(wxEVT_BUTTON, &Interro::OnFrom, this, ID_FROM);
    Bind(wxEVT_BUTTON, &Interro::OnTo, this, ID_TO);
    Bind(wxEVT_BUTTON, &Interro::OnClearDates, this, ID_CLEAR_DATES);
    Bind(wxEVT_BUTTON, &Interro::OnOk, this, wxID_OK);
    Bind(wxEVT_BUTTON, &Interro::OnExport, this, ID_EXPORT);
    Bind(wxEVT_BUTTON, &Interro::OnThirdPartyLetter, this, ID_TIER_LETTER);
    Bind(wxEVT_BUTTON, &Interro::OnCategoryLetter, this, ID_CATEGORY_LETTER);
    Bind(wxEVT_LIST_COL_CLICK, &Interro::OnColumnClick, this, ID_RESULTS);
    Bind(wxEVT_LISTBOX, &Interro::OnPeriodChosen, this, ID_PERIOD_LIST);
    Bind(wxEVT_LISTBOX, &Interro::OnAccountChosen, this, ID_ACCOUNT);
    Bind(wxEVT_LISTBOX, &Interro::OnThirdPartyChosen, this, ID_THIRD_PARTIES);
    Bind(
        wxEVT_LISTBOX, [this](wxCommandEvent&) { ClearResults(); }, ID_INSTRUMENT);
    for (wxTreeCtrl* tree : {m_category, m_groupTree[0], m_groupTree[1], m_groupTree[2]}) {
        tree->Bind(wxEVT_TREE_SEL_CHANGED, &Interro::OnTreeChosen, this);
        tree->Bind(wxEVT_TREE_ITEM_RIGHT_CLICK, &Interro::OnTreeRightClick, this);
        RightClickByKeyboard(tree);
    }
    for (wxListBox* list : {m_periodList, m_account, m_thirdPartyList, m_instrument})
        RightClickByKeyboard(list);
    for (wxWindow* w :
         std::initializer_list<wxWindow*>{m_periodList, m_account, m_thirdPartyList, m_instrument, m_amount})
        w->Bind(wxEVT_RIGHT_DOWN, &Interro::OnListRightDown, this);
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
    m_periodCaption->SetLabel(_("Month"));
    m_periodList->Clear();
    m_periodList->Append(_("All"));
    m_monthNumbers = QueryMonthNumbers(m_data.monthStartOfExercise, m_data.latestMonth);
    for (int m : m_monthNumbers)
        m_periodList->Append(wxDateTime::GetMonthName(static_cast<wxDateTime::Month>(m - 1)));
    m_periodList->SetSelection(0);
    LoadLists();
}

std::vector<wxString> Interro::FilesOfPeriod() const {
    if (!m_startIso.empty() && !m_endIso.empty())
        return QueryYearFilesForRange(m_data.databaseFiles, m_data.dataFolderName, m_startIso, m_endIso);
    if (m_allYears->GetValue()) return QueryYearFiles(m_data.databaseFiles, m_data.dataFolderName);
    if (m_chosen->GetValue()) {
        const int i = m_periodList->GetSelection();
        if (i == wxNOT_FOUND) return {};
        for (const wxString& f : QueryYearFiles(m_data.databaseFiles, m_data.dataFolderName))
            if (YearLabelOfFile(f, m_data.dataFolderName) == m_periodList->GetString(i)) return {f};
        return {};
    }
    return {m_data.yearFile};
}

void Interro::ClearResults() {
    ClearRows();
    m_export->Disable();
    ShowGreyedNote(false);
}

void Interro::ClearRows(QueryRows* room) {
    m_result = QueryResult();
    m_hasResult = false;
    if (room)
        *room = m_list->TakeRows();
    else
        m_list->Clear();
}

void Interro::LoadLists() {
    // Every list of the window in one reading, each file opened once.
    std::vector<QueryNameSource> sources = {
        {"TousLesComptes", "Compte"}, {"Instruments", "Instrument"}, {"Categories", "Categorie"}, {"Tiers", "Tier"}};
    for (const GroupSource& group : kGroupSources)
        sources.push_back({group.table, group.column});
    const std::vector<QueryNameList> lists = LoadQueryNameLists(FilesOfPeriod(), sources);
    wxString error;
    auto take = [&error](std::vector<wxString>& names, const QueryNameList& list) {
        names = list.ok ? list.names : std::vector<wxString>();
        if (error.empty() && !list.ok) error = list.error;
    };
    take(m_accounts, lists[0]);
    take(m_instruments, lists[1]);
    take(m_categories, lists[2]);
    take(m_thirdParties, lists[3]);

    m_account->Clear();
    m_account->Append(_("All accounts"));
    for (const wxString& n : m_accounts)
        m_account->Append(n);
    m_account->SetSelection(0);
    FillInstruments(m_instruments);
    wxArrayString categories(m_categories.size(), m_categories.data());
    m_categoryTree = BuildCategoryTreeOrder(categories);
    m_categoryRoot = FillBranches(m_category, m_categoryTree);
    // Thousands of names: given to the list in one call, not one by one.
    m_thirdPartyList->Freeze();
    m_thirdPartyList->Clear();
    if (!m_thirdParties.empty())
        m_thirdPartyList->Append(wxArrayString(m_thirdParties.size(), m_thirdParties.data()));
    m_thirdPartyList->Thaw();
    // The names of another period may not hold the chosen ones.
    m_thirdPartyCriteria.clear();
    m_count->SetLabel(wxString());
    ShowGroups(&lists[4]);
    if (!error.empty())
        wxMessageBox(_("The name lists could not be loaded:") + "\n" + error, _("Message"), wxOK, this);
}

void Interro::LoadGroups() {
    std::vector<QueryNameSource> sources;
    for (const GroupSource& group : kGroupSources)
        sources.push_back({group.table, group.column});
    const std::vector<QueryNameList> lists = LoadQueryNameLists(FilesOfPeriod(), sources);
    ShowGroups(lists.data());
}

void Interro::ShowGroups(const QueryNameList* rows) {
    for (int slot = 0; slot < 3; ++slot) {
        m_groupRows[slot] = rows[slot].ok ? rows[slot].names : std::vector<wxString>();
        m_groups[slot] = QueryGroupsOfRows(m_groupRows[slot], slot == CategoryGroups);
        m_groupRoot[slot] = FillBranches(m_groupTree[slot], BranchesOfGroups(m_groups[slot]));
    }
}

void Interro::FillInstruments(const std::vector<wxString>& stored) {
    // Shown in the user's language and in the order of the names shown.
    std::vector<std::pair<wxString, wxString>> shown;
    for (const wxString& name : stored) {
        const int at = m_data.englishTerms.Index(name, true);
        shown.emplace_back(at != wxNOT_FOUND && static_cast<size_t>(at) < m_data.translatedTerms.size()
                               ? m_data.translatedTerms[at]
                               : name,
                           name);
    }
    std::stable_sort(shown.begin(), shown.end(),
                     [](const auto& a, const auto& b) { return a.first.CmpNoCase(b.first) < 0; });
    m_shownInstruments.clear();
    m_instrument->Clear();
    for (const auto& [text, name] : shown) {
        m_instrument->Append(text);
        m_shownInstruments.push_back(name);
    }
}

void Interro::OnPeriodChosen(wxCommandEvent&) {
    // A year chosen in the list brings that year's names; a month only changes the period read.
    ClearResults();
    if (m_chosen->GetValue() && m_periodList->GetSelection() != wxNOT_FOUND) LoadLists();
}

void Interro::OnAccountChosen(wxCommandEvent&) {
    // An account offers the instruments of its type; "All accounts" offers them all again.
    ClearResults();
    if (m_account->GetSelection() <= 0) {
        FillInstruments(m_instruments);
        return;
    }
    const QueryNameList narrowed =
        QueryInstrumentsForAccount(FilesOfPeriod(), m_account->GetStringSelection());
    FillInstruments(narrowed.ok ? narrowed.names : std::vector<wxString>());
}

void Interro::OnThirdPartyChosen(wxCommandEvent&) {
    ClearResults();
    m_thirdPartyCriteria.clear();
    m_count->SetLabel(wxString());
    const int i = m_thirdPartyList->GetSelection();
    if (i == wxNOT_FOUND || !m_similar) return;
    m_thirdPartyCriteria = m_similar(m_thirdPartyList->GetString(i));
    if (m_thirdPartyCriteria.empty()) m_thirdPartyList->SetSelection(wxNOT_FOUND);
    m_count->SetLabel(QueryChosenCountText(m_thirdPartyCriteria.size()));
    Layout();
}

void Interro::OnListRightDown(wxMouseEvent& event) {
    // A right click takes the control's choice back; the context menu is not wanted here.
    wxObject* control = event.GetEventObject();
    ClearResults();
    if (control == m_amount) {
        m_amount->ChangeValue(wxString());
        return;
    }
    if (auto* list = dynamic_cast<wxListBox*>(control)) list->SetSelection(wxNOT_FOUND);
    if (control == m_account) FillInstruments(m_instruments);
    if (control == m_thirdPartyList) {
        m_thirdPartyCriteria.clear();
        m_count->SetLabel(wxString());
    }
}

void Interro::OnTreeChosen(wxTreeEvent& event) {
    auto* tree = dynamic_cast<wxTreeCtrl*>(event.GetEventObject());
    if (!tree) return;
    const wxTreeItemId root = tree == m_category                      ? m_categoryRoot
                              : tree == m_groupTree[AccountGroups]    ? m_groupRoot[AccountGroups]
                              : tree == m_groupTree[ThirdPartyGroups] ? m_groupRoot[ThirdPartyGroups]
                                                                      : m_groupRoot[CategoryGroups];
    const std::pair<int, int> place = SelectedPlace(tree, root);
    if (place.first < 0) return; // the hidden root, selected by the tree itself
    ClearResults();
    if (tree == m_category) return;
    // Only a group with members stands for something: a member alone, or an empty group, is
    // taken back.
    const GroupSlot slot = tree == m_groupTree[AccountGroups]      ? AccountGroups
                           : tree == m_groupTree[ThirdPartyGroups] ? ThirdPartyGroups
                                                                   : CategoryGroups;
    if (place.second >= 0 || m_groups[slot][place.first].members.empty()) tree->Unselect();
}

void Interro::OnTreeRightClick(wxTreeEvent& event) {
    if (auto* tree = dynamic_cast<wxTreeCtrl*>(event.GetEventObject())) tree->Unselect();
    ClearResults();
}

int Interro::PickLetter(wxWindow* under) {
    InitLetterGridGlobals();
    Lettres picker(this, wxString(), wxPoint(under->GetScreenPosition().x, GetScreenPosition().y));
    return picker.ShowModal();
}

void Interro::OnThirdPartyLetter(wxCommandEvent&) {
    const int letter = PickLetter(m_thirdPartyList);
    if (letter > 0) {
        const int row = ThirdPartyLetterRow(m_thirdPartyList->GetStrings(), 0, wxChar(letter));
        if (row >= 0) m_thirdPartyList->SetFirstItem(row);
    }
    // The list is not given the focus: GTK selects its first row on focus, which would choose
    // that third party behind the user's back.
}

void Interro::OnCategoryLetter(wxCommandEvent&) {
    const int letter = PickLetter(m_category);
    const wxTreeItemId found =
        letter > 0 ? MainItemWithLetter(m_category, m_categoryRoot, wxChar(letter)) : wxTreeItemId();
    if (found.IsOk()) ScrollMainItemToTop(m_category, m_categoryRoot, found);
    m_category->SetFocus();
}

void Interro::ShowGroups(GroupSlot slot, bool grouped) {
    wxWindow* plain = slot == AccountGroups      ? static_cast<wxWindow*>(m_account)
                      : slot == ThirdPartyGroups ? static_cast<wxWindow*>(m_thirdPartyList)
                                                 : static_cast<wxWindow*>(m_category);
    m_grouped[slot]->SetValue(grouped);
    plain->Show(!grouped);
    m_plainCaption[slot]->Show(!grouped);
    m_groupTree[slot]->Show(grouped);
    m_groupCaption[slot]->Show(grouped);
    m_groupTree[slot]->Unselect();
    m_groupEdit[slot]->Enable(grouped && m_data.yearDatabase && m_data.groupKindWords.size() >= 3);
    if (slot == ThirdPartyGroups) {
        m_tierLetter->Enable(!grouped);
        m_thirdPartyCriteria.clear();
        m_thirdPartyList->SetSelection(wxNOT_FOUND);
        m_count->SetLabel(wxString());
    }
    if (slot == CategoryGroups) m_categoryLetter->Enable(!grouped);
    ClearResults();
    // The groups' captions can be wider than the lists': the window grows to them, up to the
    // screen's width, beyond which the criteria scroll.
    FitCriteria();
    const wxSize least = GetSizer()->CalcMin();
    const wxSize client = GetClientSize();
    const wxSize room = DisplayWorkArea() - (GetSize() - client);
    if (least.x > client.x || least.y > client.y)
        SetClientSize(std::min(std::max(least.x, client.x), room.x), std::min(std::max(least.y, client.y), room.y));
    Layout();
}

void Interro::FitCriteria() {
    const int border = std::max(0, GetSize().x - GetClientSize().x);
    const int room = DisplayWorkArea().GetWidth() - border;
    while (m_criteriaRow->GetItemCount() > 1 && m_criteriaRow->CalcMin().x > room) {
        const size_t last = m_criteriaRow->GetItemCount() - 1;
        wxSizerItem* item = m_criteriaRow->GetItem(last);
        const int flag = item->GetFlag(), itemBorder = item->GetBorder();
        wxSizer* column = item->GetSizer();
        m_criteriaRow->Detach(static_cast<int>(last));
        m_criteriaSecondRow->Insert(0, column, 0, flag, itemBorder);
    }
    // Two rows of lists at their full height would leave the results no room on a short screen.
    if (!m_criteriaSecondRow->IsEmpty())
        for (wxWindow* list : std::initializer_list<wxWindow*>{m_periodList, m_account, m_thirdPartyList, m_instrument,
                                                                m_category, m_groupTree[0], m_groupTree[1],
                                                                m_groupTree[2]})
            list->SetMinSize(wxSize(list->GetMinSize().x, std::min(list->GetMinSize().y, 100)));
    const wxSize needed = m_criteria->GetSizer()->CalcMin();
    const bool scrolls = needed.x > room;
    const int bar = scrolls ? wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, m_criteria) : 0;
    m_criteria->SetMinSize(wxSize(std::min(needed.x, room), needed.y + std::max(bar, scrolls ? 12 : 0)));
    m_criteria->SetVirtualSize(needed);
    m_criteria->FitInside();
    // Criteria that fit the screen never scroll (the window is never narrower than they are): no
    // scrollbar is offered. Offered one, the toolkit would weigh showing it, and lay out and draw the
    // whole panel again, whenever a control inside changes, as the Export button does at the first
    // result.
    m_criteria->ShowScrollbars(scrolls ? wxSHOW_SB_DEFAULT : wxSHOW_SB_NEVER, wxSHOW_SB_NEVER);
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
    // Groups are stored in each yearly file and the editor keeps the open year's. When the query
    // reads other years too (all years, another year, a range), the caption says whose groups are
    // edited; the query's groups are read again from the files of the period afterwards.
    wxString groupCaption = wxGetTranslation(treeCaptions[slot]);
    const std::vector<wxString> files = FilesOfPeriod();
    if (files.size() != 1 || files.front() != m_data.yearFile)
        groupCaption += " " + wxString::Format(_("(open year %s)"), m_data.yearLabel);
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
    editor.GroupCaption = groupCaption;
    editor.GroupNameLabel = _("Group name");
    editor.SourceNames = &sources;
    editor.GroupEntries = &rows;
    Composites dialog(this, _("Composites"));
    dialog.GetData().CopyFrom(editor);
    dialog.ShowModal();
    LoadGroups();
    ClearResults();
}

std::vector<wxString> Interro::ChosenGroupMembers(GroupSlot slot) const {
    const std::pair<int, int> place = SelectedPlace(m_groupTree[slot], m_groupRoot[slot]);
    if (place.first < 0 || place.second >= 0 || static_cast<size_t>(place.first) >= m_groups[slot].size())
        return {};
    return m_groups[slot][place.first].members;
}

std::vector<wxString> Interro::ChosenCategories() const {
    const std::pair<int, int> place = SelectedPlace(m_category, m_categoryRoot);
    if (place.first < 0 || static_cast<size_t>(place.first) >= m_categoryTree.size()) return {};
    return QueryCategoryChoice(m_categoryTree[place.first], place.second);
}

std::vector<wxString> Interro::OfferSimilarNames(const wxString& clicked) {
    const SimilarNameCandidates found = SimilarThirdPartyCandidates(m_thirdParties, clicked);
    if (found.names.size() <= 1) return {clicked};
    wxArrayString names(found.names.size(), found.names.data());
    const wxFont font = m_data.applicationFont.IsOk() ? m_data.applicationFont : GetFont();
    SimilarThirdParties dialog(this, _("Similar Third Parties"), wxDefaultPosition, wxSize(400, 300), font);
    dialog.DTX.Font = font;
    dialog.Names = &names;
    dialog.Preselected = found.clicked;
    if (dialog.ShowModal() != wxID_OK) return {};
    return std::vector<wxString>(names.begin(), names.end());
}

void Interro::OnPeriod(wxCommandEvent& event) {
    if (!m_setUp) return;
    ClearResults();
    if (event.GetId() == ID_CHOSEN) {
        m_periodCaption->SetLabel(_("Year"));
        m_periodList->Clear();
        for (const wxString& f : QueryYearFiles(m_data.databaseFiles, m_data.dataFolderName))
            m_periodList->Append(YearLabelOfFile(f, m_data.dataFolderName));
        m_periodList->SetSelection(m_periodList->FindString(m_data.yearLabel));
        m_periodList->Enable();
        LoadLists();
        return;
    }
    // The open year's months; with all years every month of every file is read.
    m_setUp = false;
    SetUpLists();
    m_periodList->Enable(event.GetId() == ID_CURRENT);
}

void Interro::AcceptStartDate(const wxString& iso) {
    m_startIso = iso;
    m_fromText->ChangeValue(IsoToDisplayDate(iso, 1));
    if (!m_endIso.empty() && m_endIso < m_startIso) AcceptEndDate(m_endIso);
    RangeReplacesPeriod();
}

void Interro::AcceptEndDate(const wxString& iso) {
    m_endIso = iso;
    if (!m_startIso.empty() && m_endIso < m_startIso) std::swap(m_startIso, m_endIso);
    m_fromText->ChangeValue(m_startIso.empty() ? wxString() : IsoToDisplayDate(m_startIso, 1));
    m_toText->ChangeValue(IsoToDisplayDate(m_endIso, 1));
    RangeReplacesPeriod();
}

void Interro::RangeReplacesPeriod() {
    // Once both dates stand, the range decides what is read: the list's line no longer does.
    if (m_startIso.empty() || m_endIso.empty()) return;
    EnablePeriodChoice(false);
    if (m_periodList->GetSelection() != wxNOT_FOUND) m_periodChoiceBeforeDates = m_periodList->GetSelection();
    m_periodList->SetSelection(wxNOT_FOUND);
}

void Interro::EnablePeriodChoice(bool enable) {
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_current, m_chosen, m_allYears})
        w->Enable(enable);
    // With all years there is no line to choose.
    m_periodList->Enable(enable && !m_allYears->GetValue());
}

bool Interro::PickDate(wxString& iso) {
    Date picker(this, _("Date"));
    const std::vector<wxString> years = QueryYearFiles(m_data.databaseFiles, m_data.dataFolderName);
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
    EnablePeriodChoice(false);
    wxString iso;
    if (PickDate(iso)) {
        AcceptStartDate(iso);
        return;
    }
    // Cancelled: the period is chosen as before, unless a range still stands.
    if (m_startIso.empty() || m_endIso.empty()) EnablePeriodChoice(true);
}

void Interro::OnTo(wxCommandEvent&) {
    wxString iso;
    if (PickDate(iso)) {
        AcceptEndDate(iso);
        return;
    }
    if (m_startIso.empty() || m_endIso.empty()) EnablePeriodChoice(true);
}

void Interro::OnClearDates(wxCommandEvent&) {
    m_startIso.clear();
    m_endIso.clear();
    m_fromText->ChangeValue("");
    m_toText->ChangeValue("");
    // Without a range the period is chosen again, on the line it had before.
    EnablePeriodChoice(true);
    if (m_periodList->GetSelection() == wxNOT_FOUND && m_periodChoiceBeforeDates != wxNOT_FOUND &&
        m_periodChoiceBeforeDates < static_cast<int>(m_periodList->GetCount()))
        m_periodList->SetSelection(m_periodChoiceBeforeDates);
    m_periodChoiceBeforeDates = wxNOT_FOUND;
}

QueryCriteria Interro::Criteria(bool& ok) {
    ok = true;
    QueryCriteria c;
    if (m_grouped[AccountGroups]->GetValue())
        c.accounts = ChosenGroupMembers(AccountGroups);
    else if (m_account->GetSelection() > 0)
        c.accounts = {m_account->GetStringSelection()};
    c.thirdParties =
        m_grouped[ThirdPartyGroups]->GetValue() ? ChosenGroupMembers(ThirdPartyGroups) : m_thirdPartyCriteria;
    const int instrument = m_instrument->GetSelection();
    if (instrument != wxNOT_FOUND && static_cast<size_t>(instrument) < m_shownInstruments.size())
        c.instrument = m_shownInstruments[instrument];
    c.categories =
        m_grouped[CategoryGroups]->GetValue() ? ChosenGroupMembers(CategoryGroups) : ChosenCategories();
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
            i > 0 && static_cast<size_t>(i) <= m_monthNumbers.size() ? m_monthNumbers[i - 1] : 0;
        std::tie(c.startIso, c.endIso) =
            QueryMonthPeriod(m_data.yearLabel, month, m_data.firstYear, m_data.lastYear,
                             m_data.monthStartOfExercise, m_data.monthEndOfExercise);
    }
    return c;
}

bool Interro::RunQuery() {
    if (!m_setUp) return false;
    if (m_chosen->GetValue() && m_periodList->GetSelection() == wxNOT_FOUND &&
        (m_startIso.empty() || m_endIso.empty())) {
        wxMessageBox(_("Choose a year in the list."), _("Message"), wxOK, this);
        return false;
    }
    bool ok = false;
    const QueryCriteria criteria = Criteria(ok);
    if (!ok) return false;
    // The rows shown so far go before the new ones are read: a whole book's result would otherwise
    // be held twice at the peak of a second OK. Their memory holds the new ones: given back and
    // asked for again, each of its pages would cost the system a fault at every OK. The note on
    // grey rows and the Export button stay as they are until the new result says whether they
    // still hold: blanked or greyed and back again, they would be drawn twice.
    QueryRows room;
    ClearRows(&room);
    QueryResult result;
    {
        // Years under another program's lock keep the read waiting: past its delay the main window's
        // box says so, drawn again while the threads read, and nothing typed meanwhile acts after.
        const std::unique_ptr<PleaseWaitScope> wait =
            PleaseWaitScope::OverMainWindowOf(this, _("Reading the transactions asked for"));
        result = RunTransactionQuery(FilesOfPeriod(), criteria, std::move(room), 0, [&wait] {
            if (wait) wait->Look();
        });
    }
    if (!result.ok) {
        m_export->Disable();
        ShowGreyedNote(false);
        wxMessageBox(wxString::Format(_("The query could not read '%s':"), result.failedFile) + "\n" +
                         result.error,
                     _("Message"), wxOK, this);
        return false;
    }
    if (result.rows.empty()) {
        ClearResults();
        wxMessageBox(_("No data corresponding to this query"), "Message", wxOK, this);
        return false;
    }
    m_hasResult = true;
    ShowGreyedNote(result.groupRowsAside > 0);
    // The list takes the rows over: a result of 100,000 rows is held once, not copied text by text.
    m_list->Show(std::move(result), m_data.dateOrder, m_data.separatorComma);
    m_result = std::move(result);
    m_export->Enable();
    return true;
}

void Interro::KeepRoomForGreyedNote() {
    // One line of it is wider than the smallest screen (and in French than most): it takes the
    // window's width, in as many lines as it needs.
    const int border = std::max(0, GetSize().x - GetClientSize().x);
    const int room = std::max(std::min(GetClientSize().x, DisplayWorkArea().GetWidth() - border) - 8, 100);
    if (room == m_greyedNoteWidth) return;
    m_greyedNoteWidth = room;
    const bool written = GreyedNoteWritten();
    m_greyedNote->SetLabel(wxGetTranslation(kGreyedNote));
    m_greyedNote->Wrap(room);
    m_greyedNoteText = m_greyedNote->GetLabel();
    // The window keeps the note's room, written or blank, and the note is never shown or hidden:
    // the toolkit lays out and draws a whole window again when one of its controls appears or
    // goes, criteria and all, as a user's first OK with grey rows had it. Only the note's own lines
    // are drawn when its text comes or goes. The room is its lines' height, measured in the note's
    // own font (until the label is drawn, the toolkit measures it in the window's), and the
    // window's width, which the note never holds wider.
    int width = 0, height = 0;
    m_greyedNote->GetTextExtent(m_greyedNoteText, &width, &height);
    m_greyedNote->SetMinSize(wxSize(1, height));
    if (!written) m_greyedNote->SetLabel(wxString());
}

void Interro::OnSize(wxSizeEvent& event) {
    // A window made narrower or wider by the user wraps the note again, before it is laid out.
    if (m_greyedNoteWidth > 0) KeepRoomForGreyedNote();
    event.Skip();
}

bool Interro::GreyedNoteWritten() const {
    return !m_greyedNote->GetLabel().empty();
}

void Interro::ShowGreyedNote(bool shown) {
    if (GreyedNoteWritten() == shown) return;
    m_greyedNote->SetLabel(shown ? m_greyedNoteText : wxString());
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
    // A sort is read from its first row, whatever part of the list was in view before.
    m_list->SetFocus();
    if (m_list->Count() > 0) m_list->EnsureVisible(0);
}

void Interro::OnColumnClick(wxListEvent& event) {
    SortByColumn(event.GetColumn());
}

bool Interro::ExportTo(const wxString& path) {
    const std::vector<wxString> headings = Headings();
    std::vector<std::vector<wxString>> lines;
    lines.reserve(m_list->Count());
    for (long i = 0; i < m_list->Count(); ++i)
        lines.push_back(m_list->RowCells(i));
    const QueryExportResult written = ExportQueryLines(path, headings, lines);
    if (!written.ok) {
        wxMessageBox(wxString::Format(_("The file '%s' could not be written."), written.path), _("Message"),
                     wxOK, this);
        return false;
    }
    wxString message = _("Excel file created: '*'");
    message.Replace("*", written.path);
    wxMessageBox(message, _("Message"), wxOK, this);
    // The Export button that was clicked goes grey: a disabled control holding the focus would
    // swallow every key, Escape included.
    m_list->SetFocus();
    m_export->Disable();
    return true;
}

void Interro::OnExport(wxCommandEvent&) {
    wxFileDialog chooser(this, _("Select a file"), "", "", "*.*", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    FitChooserToScreen(chooser);
    if (chooser.ShowModal() != wxID_OK) return;
    ExportTo(chooser.GetPath());
}
