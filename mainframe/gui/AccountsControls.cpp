// The menus and controls of the main window. After construction the window shows little: the
// statement display shows, fills and enables the controls that suit the account.
#include "common/gui/EllipsizedText.h"
#include "mainframe/FrameIds.h"
#include "mainframe/MainMenu.h"
#include "mainframe/gui/Accounts.h"
#include "common/gui/ScreenMetrics.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/gbsizer.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace {

// Calls itself for each submenu, so the depth of the menus follows the nesting of the specs. The
// caller receives a menu that nothing owns yet: a submenu passes to its parent menu through
// Append, a top menu to the menu bar.
wxMenu* BuildMenu(const std::vector<MenuItemSpec>& items) {
    auto* menu = new wxMenu;
    for (const MenuItemSpec& item : items) {
        // The flag decides, not the length of the list: an item flagged with an empty submenu
        // still gets one, which can be filled later.
        if (item.hasSubmenu)
            menu->Append(item.id, wxGetTranslation(item.label), BuildMenu(item.submenu));
        else
            menu->Append(item.id, wxGetTranslation(item.label));
        // Enable looks the item up by its id in this menu, so it has to come after the Append.
        // Items are created enabled, hence only the disabled ones need a call.
        if (!IsItemEnabledAtCreation(item.id)) menu->Enable(item.id, false);
    }
    return menu;
}

// Hidden items keep their room, so that showing the controls later does not move the layout.
constexpr int kKeepRoom = wxRESERVE_SPACE_EVEN_IF_HIDDEN;

} // namespace

void Accounts::CreateMenus() {
    // The menu bar, its top menus disabled until the data is open.
    MenuBar = new wxMenuBar;
    // The labels and titles of the layout are untranslated keys. wxGetTranslation is applied while
    // the menus are built, so the language must be set before this method runs.
    const std::vector<TopMenuSpec>& layout = MainMenuLayout();
    std::vector<wxMenu*> topMenus;
    for (const TopMenuSpec& top : layout) {
        wxMenu* menu = BuildMenu(top.items);
        topMenus.push_back(menu);
        MenuBar->Append(menu, wxGetTranslation(top.title));
    }
    // The constants are positions in the layout, and topMenus was filled in the same order.
    // Moving, adding or removing a top menu in the layout therefore requires the constants to
    // follow, or a member would point to the wrong menu.
    YearMenu = topMenus[kYearMenu];
    ManagementMenu = topMenus[kManagementMenu];
    ReportsMenu = topMenus[kReportsMenu];
    AssociationMenu = topMenus[kAssociationMenu];
    AboutMenu = topMenus[kAboutMenu];
    HelpMenu = topMenus[kHelpMenu];
    // FindItem gives null for an id it does not find, and its result is used at once. The layout
    // must therefore keep these four items, each with a submenu, under the Year and Management
    // menus.
    YearSubmenu = YearMenu->FindItem(frameid::YearChoice)->GetSubMenu();
    BudgetMenu = ManagementMenu->FindItem(frameid::BudgetMenu)->GetSubMenu();
    NewYearMenu = ManagementMenu->FindItem(frameid::NewYearMenu)->GetSubMenu();
    OtherBaseMenu = ManagementMenu->FindItem(frameid::OtherBaseMenu)->GetSubMenu();
    // The bar is attached before the loop that follows, since EnableTop is meant for a menu bar
    // that already belongs to a frame. The frame owns the bar, and through it the menus, from here
    // on.
    SetMenuBar(MenuBar);
    // Only "Help" is offered until the data is open.
    for (size_t i = 0; i < MenuBar->GetMenuCount(); ++i) MenuBar->EnableTop(i, IsTopMenuEnabledWithoutData(i));
}

// To be run once per window: it creates every control anew and overwrites the members. The order
// of creation matters too, since Tab visits sibling controls in the order they were made.
void Accounts::CreateControls() {
    // Sizers and controls, row by row.
    MainSizer = new wxBoxSizer(wxVERTICAL);
    // The window takes ownership of this sizer and, through it, of the sizers added below. The
    // sizer members are only references and must not be deleted separately.
    SetSizer(MainSizer);
    // Plan of the grid: row 0 is the account line across all five columns. Below it, column 0
    // stacks the date box (row 1) on the command buttons (row 2), while columns 1 to 4 hold new
    // transaction, balances, search and font size, each spanning rows 1 and 2. Two items may not
    // share a cell, so a new block needs a free position.
    HeaderSizer = new wxGridBagSizer(0, 0);
    HeaderSizer->SetEmptyCellSize(wxSize(10, 20));
    MainSizer->Add(HeaderSizer, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | wxTOP, 5);

    // The account line.
    AccountLineSizer = new wxBoxSizer(wxHORIZONTAL);
    HeaderSizer->Add(AccountLineSizer, wxGBPosition(0, 0), wxGBSpan(1, 5), wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    AccountLineFirstText = new wxStaticText(this, frameid::AccountLineFirst, wxString());
    AccountLineSecondText = new wxStaticText(this, frameid::AccountLineSecond, wxString());
    // A long name is cut with an ellipsis rather than widening the window past the screen.
    AccountNameText = new EllipsizedText(this, frameid::AccountName);
    // At most a third of the usable screen width: on a work area 1920 pixels wide, the name stops
    // at 640. The -1 leaves the height unlimited.
    AccountNameText->SetMaxSize(wxSize(DisplayWorkArea().GetWidth() / 3, -1));
    AccountLineFourthText = new wxStaticText(this, frameid::AccountLineFourth, wxString());
    AccountTitleText = new wxStaticText(this, frameid::AccountTitle, wxString());
    // The flag puts a spacer before each text but the first, so five texts get four gaps and the
    // line has no stray margin at its left end.
    bool first = true;
    for (wxStaticText* text :
         {AccountLineFirstText, AccountLineSecondText, AccountNameText, AccountLineFourthText, AccountTitleText}) {
        if (!first) AccountLineSizer->Add(5, 5, 0, kKeepRoom);
        first = false;
        AccountLineSizer->Add(text, 0, wxALIGN_CENTER_VERTICAL | kKeepRoom);
    }

    // The date box.
    DateBoxSizer = new wxStaticBoxSizer(wxVERTICAL, this, wxString());
    HeaderSizer->Add(DateBoxSizer, wxGBPosition(1, 0), wxGBSpan(1, 1), wxALIGN_CENTER | wxALL | kKeepRoom, 5);
    // Controls inside a box are created as children of the static box, not of the window. They are
    // thus hidden along with the box, and their events pass through it on the way to the frame.
    wxStaticBox* dateBox = DateBoxSizer->GetStaticBox();
    DateText = new wxStaticText(dateBox, frameid::DateText, wxString(), wxDefaultPosition, wxDefaultSize,
                                wxALIGN_CENTRE_HORIZONTAL);
    DateBoxSizer->Add(DateText, 0, wxALIGN_CENTER_HORIZONTAL | wxALL | kKeepRoom, 5);
    DateBoxSizer->Add(5, 5, 0, kKeepRoom);
    PreviousMonthCheck = new wxCheckBox(dateBox, frameid::PreviousMonthCheck, _("Operations of previous month"));
    DateBoxSizer->Add(PreviousMonthCheck, 0, wxALIGN_CENTER_HORIZONTAL | wxALL | kKeepRoom, 5);
    DateBoxSizer->Add(5, 5, 0, kKeepRoom);

    // The four command buttons.
    auto* commandGrid = new wxFlexGridSizer(2, 0, 0);
    // Two columns, with rows added as needed: the Add calls fill the grid from left to right, so
    // Query and Reorder make the first row, Undo and Accounts the second. Changing the order of
    // the calls moves the buttons.
    HeaderSizer->Add(commandGrid, wxGBPosition(2, 0), wxGBSpan(1, 1), wxALIGN_CENTER | wxALL | kKeepRoom, 5);
    QueryButton = new wxButton(this, frameid::QueryButton, wxString());
    ReorderButton = new wxButton(this, frameid::ReorderButton, wxString());
    UndoButton = new wxButton(this, frameid::UndoButton, wxString());
    AccountsButton = new wxButton(this, frameid::AccountsButton, wxString());
    commandGrid->Add(QueryButton, 0, wxALIGN_CENTER | wxTOP | wxBOTTOM | wxRIGHT | kKeepRoom, 2);
    commandGrid->Add(ReorderButton, 0, wxALIGN_CENTER | wxTOP | wxBOTTOM | wxLEFT | kKeepRoom, 2);
    commandGrid->Add(UndoButton, 0, wxALIGN_CENTER | wxTOP | wxBOTTOM | wxRIGHT | kKeepRoom, 2);
    commandGrid->Add(AccountsButton, 0, wxALIGN_CENTER | wxTOP | wxBOTTOM | wxLEFT | kKeepRoom, 2);

    // The new-transaction box.
    NewTransactionBoxSizer = new wxStaticBoxSizer(wxVERTICAL, this, wxString());
    // Spans rows 1 and 2, so this box is centred against the date box and the command buttons
    // together.
    HeaderSizer->Add(NewTransactionBoxSizer, wxGBPosition(1, 1), wxGBSpan(2, 1), wxALIGN_CENTER | wxALL | kKeepRoom,
                     5);
    wxStaticBox* newBox = NewTransactionBoxSizer->GetStaticBox();
    BankStatementCheck = new wxCheckBox(newBox, frameid::BankStatementCheck, _("Bank statement (=> *)"));
    NewTransactionBoxSizer->Add(BankStatementCheck, 0, wxALIGN_CENTER_HORIZONTAL | wxALL | kKeepRoom, 5);
    NewTransactionBoxSizer->Add(5, 30, 0, kKeepRoom);
    NewTransactionButton =
        new wxBitmapButton(newBox, frameid::NewTransactionButton, GetBitmapByName("AddDoc48.xpm"));
    NewTransactionBoxSizer->Add(NewTransactionButton, 0, wxALIGN_CENTER_HORIZONTAL | wxALL | kKeepRoom, 5);
    ValidateReconButton = new wxButton(newBox, frameid::ValidateReconButton, wxString());
    NewTransactionBoxSizer->Add(ValidateReconButton, 0, wxALIGN_CENTER_HORIZONTAL | wxALL | kKeepRoom, 5);

    // The balances.
    auto* balancesColumn = new wxBoxSizer(wxVERTICAL);
    // The column holds both the box and the hint under it. It is kept in a member because the
    // local pointer ends with this method.
    m_balancesColumnSizer = balancesColumn;
    HeaderSizer->Add(balancesColumn, wxGBPosition(1, 2), wxGBSpan(2, 1), wxALIGN_CENTER | wxALL | kKeepRoom, 5);
    BalancesBoxSizer = new wxStaticBoxSizer(wxVERTICAL, this, wxString());
    balancesColumn->Add(BalancesBoxSizer, 0, wxALIGN_CENTER_HORIZONTAL | kKeepRoom);
    // This box is hidden at the end of the method, and so is each control in it. Showing the box
    // alone brings back an empty frame: the headings and figures have to be shown one by one.
    wxStaticBox* balancesBox = BalancesBoxSizer->GetStaticBox();
    BalancesGridSizer = new wxGridBagSizer(0, 0);
    BalancesGridSizer->SetEmptyCellSize(wxSize(10, 20));
    BalancesBoxSizer->Add(BalancesGridSizer, 0, wxALIGN_CENTER_HORIZONTAL | kKeepRoom);
    auto centredText = [balancesBox](int id) {
        return new wxStaticText(balancesBox, id, wxString(), wxDefaultPosition, wxDefaultSize,
                                wxALIGN_CENTRE_HORIZONTAL);
    };
    // Only the first heading and the first figure have an id of their own. The six others share
    // wxID_STATIC, so a search by id cannot tell them apart and they must be reached through their
    // members.
    BalancesHeading = centredText(frameid::BalancesHeading);
    ToComeHeading = centredText(wxID_STATIC);
    ProjectedHeading = centredText(wxID_STATIC);
    ReconciledHeading = centredText(wxID_STATIC);
    BalanceToDateText = centredText(frameid::BalanceToDateText);
    ToComeText = centredText(wxID_STATIC);
    ProjectedText = centredText(wxID_STATIC);
    ReconciledText = centredText(wxID_STATIC);
    // The counter gives each text its column: headings go to (0, 0) to (0, 3), and after the reset
    // the figures go to (1, 0) to (1, 3). Both lists must keep the same order, or a figure would
    // stand under another's heading.
    int column = 0;
    for (wxStaticText* text : {BalancesHeading, ToComeHeading, ProjectedHeading, ReconciledHeading})
        BalancesGridSizer->Add(text, wxGBPosition(0, column++), wxGBSpan(1, 1), wxALIGN_CENTER | wxALL | kKeepRoom, 5);
    column = 0;
    for (wxStaticText* text : {BalanceToDateText, ToComeText, ProjectedText, ReconciledText})
        BalancesGridSizer->Add(text, wxGBPosition(1, column++), wxGBSpan(1, 1), wxALIGN_CENTER | wxALL | kKeepRoom, 5);
    balancesColumn->Add(5, 5, 0, kKeepRoom);
    auto* hintBox = new wxBoxSizer(wxVERTICAL);
    balancesColumn->Add(hintBox, 0, wxALIGN_CENTER_HORIZONTAL | kKeepRoom);
    // A child of the window, not of the balances box: the hint lies outside the frame and can be
    // shown or hidden without it.
    BalancesHintText = new wxStaticText(this, wxID_STATIC, wxString());
    BalancesHintText->SetForegroundColour(wxColour(0, 0, 255));
    hintBox->Add(BalancesHintText, 0, wxALIGN_CENTER_HORIZONTAL | kKeepRoom);

    // The search box.
    SearchBoxSizer = new wxStaticBoxSizer(wxVERTICAL, this, _("Search"));
    // Aligned to the top, unlike the neighbouring blocks, which are centred over the two rows.
    HeaderSizer->Add(SearchBoxSizer, wxGBPosition(1, 3), wxGBSpan(2, 1),
                     wxALIGN_TOP | wxALIGN_CENTER_HORIZONTAL | wxTOP | kKeepRoom, 5);
    wxStaticBox* searchBox = SearchBoxSizer->GetStaticBox();
    // wxTE_PROCESS_ENTER makes the Enter key arrive as a text-enter event. Without it the key
    // would be left to the usual dialog navigation.
    SearchCombo = new wxComboBox(searchBox, frameid::SearchCombo, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                 nullptr, wxCB_DROPDOWN | wxTE_PROCESS_ENTER);
    SearchCombo->SetBackgroundColour(wxColour(255, 255, 255));
    SearchBoxSizer->Add(SearchCombo, 0, wxALIGN_CENTER_HORIZONTAL | wxALL | kKeepRoom, 5);
    SearchExplanationText = new wxStaticText(searchBox, wxID_STATIC, wxString());
    SearchBoxSizer->Add(SearchExplanationText, 0, wxALIGN_CENTER_HORIZONTAL | wxALL | kKeepRoom, 5);
    SearchButton = new wxButton(searchBox, frameid::SearchButton, wxString());
    SearchBoxSizer->Add(SearchButton, 0, wxALIGN_CENTER_HORIZONTAL | wxALL | kKeepRoom, 5);
    SearchBoxSizer->Add(5, 5, 0, kKeepRoom);
    auto* outputButtons = new wxBoxSizer(wxHORIZONTAL);
    SearchBoxSizer->Add(outputButtons, 0, wxALIGN_CENTER_HORIZONTAL | kKeepRoom);
    PrintButton = new wxBitmapButton(searchBox, frameid::PrintButton, GetBitmapByName("printer_new.xpm"));
    ExcelButton = new wxBitmapButton(searchBox, frameid::ExcelButton, GetBitmapByName("xls.xpm"));
    outputButtons->Add(PrintButton, 0, wxALIGN_CENTER_VERTICAL | wxALL | kKeepRoom, 5);
    outputButtons->Add(ExcelButton, 0, wxALIGN_CENTER_VERTICAL | wxALL | kKeepRoom, 5);

    // The font-size buttons.
    FontSizeBoxSizer = new wxStaticBoxSizer(wxVERTICAL, this, _("Font size"));
    HeaderSizer->Add(FontSizeBoxSizer, wxGBPosition(1, 4), wxGBSpan(2, 1), wxALIGN_CENTER | wxALL | kKeepRoom, 5);
    wxStaticBox* fontBox = FontSizeBoxSizer->GetStaticBox();
    // The inner box has the outer one as its parent, so that it is drawn inside it and disappears
    // with it.
    GeneralFontBoxSizer = new wxStaticBoxSizer(wxHORIZONTAL, fontBox, _("General"));
    FontSizeBoxSizer->Add(GeneralFontBoxSizer, 0, wxALIGN_CENTER_HORIZONTAL | wxALL | kKeepRoom, 5);
    // The buttons are children of the outer box: the toolkit's Tab never enters a box nested in another.
    GeneralFontSmallerButton =
        new wxBitmapButton(fontBox, frameid::GeneralFontSmaller, GetBitmapByName("minus.xpm"));
    GeneralFontLargerButton = new wxBitmapButton(fontBox, frameid::GeneralFontLarger, GetBitmapByName("plus.xpm"));
    GeneralFontBoxSizer->Add(GeneralFontSmallerButton, 0, wxALIGN_CENTER_VERTICAL | kKeepRoom);
    GeneralFontBoxSizer->Add(35, 5, 0, kKeepRoom);
    GeneralFontBoxSizer->Add(GeneralFontLargerButton, 0, wxALIGN_CENTER_VERTICAL | kKeepRoom);
    ListFontBoxSizer = new wxStaticBoxSizer(wxHORIZONTAL, fontBox, _("Transactions"));
    FontSizeBoxSizer->Add(ListFontBoxSizer, 0, wxALIGN_CENTER_HORIZONTAL | wxALL | kKeepRoom, 5);
    ListFontSmallerButton = new wxBitmapButton(fontBox, frameid::ListFontSmaller, GetBitmapByName("minus.xpm"));
    ListFontLargerButton = new wxBitmapButton(fontBox, frameid::ListFontLarger, GetBitmapByName("plus.xpm"));
    ListFontBoxSizer->Add(ListFontSmallerButton, 0, wxALIGN_CENTER_VERTICAL | kKeepRoom);
    ListFontBoxSizer->Add(35, 5, 0, kKeepRoom);
    ListFontBoxSizer->Add(ListFontLargerButton, 0, wxALIGN_CENTER_VERTICAL | kKeepRoom);

    // Under the upper area, and the list area that receives the statement when a base opens.
    UnderHeaderText = new wxStaticText(this, wxID_STATIC, wxString());
    MainSizer->Add(UnderHeaderText, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | kKeepRoom, 5);
    ListAreaSizer = new wxBoxSizer(wxVERTICAL);
    // The only item of the main sizer with a proportion of 1: when the window grows, the extra
    // height goes to the list while the header keeps its own. ListAreaSizer is still empty here.
    MainSizer->Add(ListAreaSizer, 1, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    // Initial states: almost everything is hidden until an account is shown.
    for (wxWindow* hidden : std::initializer_list<wxWindow*>{
             AccountLineFirstText, AccountNameText, AccountTitleText, DateText, PreviousMonthCheck, QueryButton,
             ReorderButton, UndoButton, AccountsButton, BankStatementCheck, NewTransactionButton, ValidateReconButton,
             BalancesBoxSizer->GetStaticBox(), BalancesHeading, ToComeHeading, ProjectedHeading, ReconciledHeading,
             BalanceToDateText, ToComeText, ProjectedText, ReconciledText, BalancesHintText, SearchExplanationText,
             SearchButton, PrintButton, ExcelButton, GeneralFontBoxSizer->GetStaticBox(), GeneralFontSmallerButton,
             GeneralFontLargerButton, ListFontBoxSizer->GetStaticBox(), ListFontSmallerButton, ListFontLargerButton,
             UnderHeaderText})
        hidden->Hide();
    // These five are hidden as well, and the two states are independent: code that shows one of
    // them must also enable it before it can be used.
    for (wxWindow* disabled : std::initializer_list<wxWindow*>{ReorderButton, UndoButton, AccountsButton,
                                                               ValidateReconButton, SearchButton})
        disabled->Disable();
    // SetValue on a check box sends no event, so the handlers do not run for these two initial
    // states.
    PreviousMonthCheck->SetValue(false);
    BankStatementCheck->SetValue(false);

    // Tooltips.
    AccountTitleText->SetToolTip(_("Click this line to display this account"));
    NewTransactionButton->SetToolTip(_("New transaction"));
    ValidateReconButton->SetToolTip(_("Shift+Click to confirm\nShift+Right-click to erase all 'r'"));
    BalancesHeading->SetToolTip(_("Click to display/hide Totals to-date"));
    BalanceToDateText->SetToolTip(_("Click to display/hide Totals to-date"));
    ExcelButton->SetToolTip(_("Create an Excel file"));

    // Handlers bound on the controls themselves: mouse events do not travel up to the frame.
    AccountTitleText->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) { RunGuarded([&] { OnAccountTitleClick(e); }); });
    // The inner lambda holds the event by reference, which is sound only as long as RunGuarded
    // calls it before returning. The event does not outlive this handler, so the work cannot be
    // postponed.
    ValidateReconButton->Bind(wxEVT_LEFT_DOWN,
                              [this](wxMouseEvent& e) { RunGuarded([&] { OnValidateReconLeftDown(e); }); });
    ValidateReconButton->Bind(wxEVT_RIGHT_UP,
                              [this](wxMouseEvent& e) { RunGuarded([&] { OnValidateReconRightUp(e); }); });
    // The heading and the figure under it show or hide the Totals to-date line. Under GTK a click
    // inside the Balances box reaches the box, the frame or a label at a position shifted by the
    // box's caption, so each of them asks the pointer where it really is.
    auto totalsToDateClick = [this](wxMouseEvent& e) {
        // Skipped first, whatever follows, because this handler also sits on the frame and the
        // box: their normal handling of the click must go on, even when it lands elsewhere.
        e.Skip();
        // Both the pointer and GetScreenRect are in screen coordinates, so they compare directly
        // whichever window received the event. The position carried by the event itself is
        // relative to that window and is not used.
        const wxPoint at = wxGetMousePosition();
        // A hidden label still has a rectangle, hence the test of visibility: otherwise a click on
        // the empty room it keeps would count. The return after the first match lets one event
        // switch the line only once.
        for (wxWindow* target : {BalancesHeading, BalanceToDateText})
            if (target->IsShownOnScreen() && target->GetScreenRect().Contains(at)) {
                RunGuarded([&] { OnTotalsToDateClick(e); });
                return;
            }
    };
    // The casts give the braced list a single element type. The frame, the box and the labels are
    // of different classes, and the type of the list could not be deduced without them.
    for (wxWindow* w : {static_cast<wxWindow*>(this), static_cast<wxWindow*>(balancesBox),
                        static_cast<wxWindow*>(BalancesHeading), static_cast<wxWindow*>(BalanceToDateText)})
        w->Bind(wxEVT_LEFT_UP, totalsToDateClick);
    SearchCombo->Bind(wxEVT_ENTER_WINDOW, [this](wxMouseEvent& e) { RunGuarded([&] { OnSearchEnterWindow(e); }); });
    // Only passes the event on. A focus handler that did not call Skip would cut the control off
    // from its own handling of the focus.
    SearchCombo->Bind(wxEVT_SET_FOCUS, [](wxFocusEvent& e) { e.Skip(); });

    // Labels.
    QueryButton->SetLabel(_("Query"));
    ReorderButton->SetLabel(_("Reorder"));
    UndoButton->SetLabel(_("Undo"));
    AccountsButton->SetLabel(_("Accounts"));
    ValidateReconButton->SetLabel(_("Validate Recon."));
    // Comes before SetValue because clearing a combo box empties its text field along with its
    // list: the other way round, the prompt would be lost.
    SearchCombo->Clear();
    // A text handler already bound runs inside this call, so the controls it touches must exist by
    // now. The line has to stay after the creation of the controls.
    SearchCombo->SetValue(_("Search...")); // sends the text event, as typing would
    BalancesBoxSizer->GetStaticBox()->SetLabel(_("Balances"));
    SearchExplanationText->SetLabel(_("In Parties, Amounts,\nNotes, (full or partial)"));
    SearchButton->SetLabel(_("Search"));
    ToComeHeading->SetLabel(_("To come"));
    ProjectedHeading->SetLabel(_("Projected"));
    ReconciledHeading->SetLabel(_("Reconciled"));
}
