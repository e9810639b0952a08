// The controls of the main window's header. After construction the window shows little: the
// statement display shows, fills and enables the controls that suit the account.
#include "common/gui/EllipsizedText.h"
#include "mainframe/FrameIds.h"
#include "mainframe/gui/Accounts.h"
#include "statement/gui/HeaderLayout.h"
#include "common/gui/ScreenMetrics.h"

#include <functional>
#include <wx/accel.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/gbsizer.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace {

// Hidden items keep their room, so that showing the controls later does not move the layout.
constexpr int kKeepRoom = wxRESERVE_SPACE_EVEN_IF_HIDDEN;

} // namespace

// Build calls this once, since it returns early when MainSizer is set, and then measures and
// arranges what is made here. The order matters: the fonts come first, then each sizer and its
// controls, then the hiding, the handlers and the captions. RestoreWideLayout rebuilds this
// arrangement from its own figures, so the cell positions, the borders of 5 and the 35-pixel gap
// written below have to stay the same in both places.
void HeaderLayout::CreateControls() {
    Accounts& f = m_frame;
    // Each control is made in its font when the General size is known: the toolkit measures a
    // control in the font it was made in, and in a font given afterwards only once it has drawn it.
    const bool inGeneralFont = f.ApplicationFont.IsOk();
    // Kept before the frame takes the General font, and put back near the end for the text under
    // the header and whatever the frame holds after it.
    const wxFont frameFont = f.GetFont();
    if (inGeneralFont) {
        // Must come before the first madeIn call, which reads TitleFont and HeaderFont. A General
        // font of 10 points gives a bold title font of 16 and a header font of 12.
        DeriveHeaderFonts(f.ApplicationFont);
        // A new control takes its parent's font, so for the time of this method the frame hands
        // the General font to its children, and only the title and header texts need madeIn.
        f.SetFont(f.ApplicationFont);
    }
    // Made while `parent` gives its children `font`.
    const auto madeIn = [inGeneralFont](wxWindow* parent, const wxFont& font,
                                        const std::function<void()>& make) {
        // With no General font the title and header fonts have not been derived here, so the
        // controls are made in whatever font the parent has; ApplyFont gives each its own later.
        if (!inGeneralFont) return make();
        // The parent's font is changed only around `make`, so that the controls made after it,
        // such as the check box under the date, do not get the larger font as well.
        const wxFont was = parent->GetFont();
        parent->SetFont(font);
        make();
        parent->SetFont(was);
    };
    // Sizers and controls, row by row.
    f.MainSizer = new wxBoxSizer(wxVERTICAL);
    // The frame now owns this sizer and, through it, every sizer added below; none of them is to
    // be deleted by hand.
    f.SetSizer(f.MainSizer);
    // Row 0 holds the account line. Rows 1 and 2 hold five columns: the date box above the command
    // buttons, then the new-transaction box, the balances, the search box and the font sizes, each
    // of the last four spanning both rows.
    f.HeaderSizer = new wxGridBagSizer(0, 0);
    // The least size of a row or column. When FitToWorkArea moves the font-size box out of column
    // 4, the account line still spans that column, which then counts for 10 pixels.
    f.HeaderSizer->SetEmptyCellSize(wxSize(10, 20));
    // Proportion 0: the header gets the height it asks for and no more, and the list area added
    // last, with proportion 1, takes the rest.
    f.MainSizer->Add(f.HeaderSizer, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | wxTOP, 5);

    // The account line.
    f.AccountLineSizer = new wxBoxSizer(wxHORIZONTAL);
    // Spanning all five columns lets a long line use the whole width instead of stretching the
    // first column. FitAccountName and FitAssociatedTitle take this border of 5 off both sides
    // when they work out the room for the texts, so it cannot change alone.
    f.HeaderSizer->Add(f.AccountLineSizer, wxGBPosition(0, 0), wxGBSpan(1, 5),
                       wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    // These two are the texts ApplyFont also keeps in the title font; a text added here has to be
    // added there, or the next change of size would give it the General font.
    madeIn(&f, f.TitleFont, [&f] {
        f.AccountLineFirstText = new wxStaticText(&f, frameid::AccountLineFirst, wxString());
        // A long name is cut with an ellipsis rather than widening the window past the screen.
        f.AccountNameText = new EllipsizedText(&f, frameid::AccountName);
    });
    // Made outside madeIn, in the General font: WidestAccountLine takes its plain font from this
    // text.
    f.AccountLineSecondText = new wxStaticText(&f, frameid::AccountLineSecond, wxString());
    // A first limit only: on a work area 1920 pixels wide the name may take 640. Build reaches
    // FitAccountName through FitToTexts, which replaces it with the room the line really has. The
    // height of -1 leaves the height free.
    f.AccountNameText->SetMaxSize(wxSize(DisplayWorkArea().GetWidth() / 3, -1));
    f.AccountLineFourthText = new wxStaticText(&f, frameid::AccountLineFourth, wxString());
    f.AccountTitleText = new wxStaticText(&f, frameid::AccountTitle, wxString());
    bool first = true;
    // This list sets the order on the line, not the order of creation: the name stands third
    // although it was made second.
    for (wxStaticText* text : {f.AccountLineFirstText, f.AccountLineSecondText, f.AccountNameText,
                               f.AccountLineFourthText, f.AccountTitleText}) {
        // A gap goes before each text but the first, so five texts have four gaps, the 4 * 5 = 20
        // pixels that WidestAccountLine counts. Another text or another gap width changes that
        // sum.
        if (!first) f.AccountLineSizer->Add(5, 5, 0, kKeepRoom);
        first = false;
        f.AccountLineSizer->Add(text, 0, wxALIGN_CENTER_VERTICAL | kKeepRoom);
    }

    // The date box.
    f.DateBoxSizer = new wxStaticBoxSizer(wxVERTICAL, &f, wxString());
    // The border of a direct item of the header grid is either 5 or, when the screen is narrow, 2.
    // RestoreWideLayout widens every item it finds at 2 back to 5, so an item given 2 here would
    // not keep it.
    f.HeaderSizer->Add(f.DateBoxSizer, wxGBPosition(1, 0), wxGBSpan(1, 1), wxALIGN_CENTER | wxALL | kKeepRoom,
                       5);
    // The controls inside a box are made as children of the box itself, not of the frame: they are
    // hidden with it and take its font.
    wxStaticBox* dateBox = f.DateBoxSizer->GetStaticBox();
    // Only the date is in the header font; the check box below it is made once the box has its
    // former font back.
    madeIn(dateBox, f.HeaderFont, [&f, dateBox] {
        f.DateText = new wxStaticText(dateBox, frameid::DateText, wxString(), wxDefaultPosition,
                                      wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
    });
    f.DateBoxSizer->Add(f.DateText, 0, wxALIGN_CENTER_HORIZONTAL | wxALL | kKeepRoom, 5);
    f.DateBoxSizer->Add(5, 5, 0, kKeepRoom);
    f.PreviousMonthCheck =
        new wxCheckBox(dateBox, frameid::PreviousMonthCheck, _("Operations of previous month"));
    f.DateBoxSizer->Add(f.PreviousMonthCheck, 0, wxALIGN_CENTER_HORIZONTAL | wxALL | kKeepRoom, 5);
    f.DateBoxSizer->Add(5, 5, 0, kKeepRoom);

    // The four command buttons.
    auto* commandGrid = new wxFlexGridSizer(2, 0, 0);
    f.HeaderSizer->Add(commandGrid, wxGBPosition(2, 0), wxGBSpan(1, 1), wxALIGN_CENTER | wxALL | kKeepRoom,
                       5);
    // The four captions are set at the end of this method. Build calls FitCommandButtonsToFont
    // only after that, so the buttons are measured with their captions and not empty.
    f.QueryButton = new wxButton(&f, frameid::QueryButton, wxString());
    f.ReorderButton = new wxButton(&f, frameid::ReorderButton, wxString());
    f.UndoButton = new wxButton(&f, frameid::UndoButton, wxString());
    f.AccountsButton = new wxButton(&f, frameid::AccountsButton, wxString());
    // These borders of 2 belong to the inner grid. The narrowing and widening of borders goes
    // through the header grid's own items and the balances grid's, and so leaves them alone.
    commandGrid->Add(f.QueryButton, 0, wxALIGN_CENTER | wxTOP | wxBOTTOM | wxRIGHT | kKeepRoom, 2);
    commandGrid->Add(f.ReorderButton, 0, wxALIGN_CENTER | wxTOP | wxBOTTOM | wxLEFT | kKeepRoom, 2);
    commandGrid->Add(f.UndoButton, 0, wxALIGN_CENTER | wxTOP | wxBOTTOM | wxRIGHT | kKeepRoom, 2);
    commandGrid->Add(f.AccountsButton, 0, wxALIGN_CENTER | wxTOP | wxBOTTOM | wxLEFT | kKeepRoom, 2);

    // The new-transaction box.
    f.NewTransactionBoxSizer = new wxStaticBoxSizer(wxVERTICAL, &f, wxString());
    f.HeaderSizer->Add(f.NewTransactionBoxSizer, wxGBPosition(1, 1), wxGBSpan(2, 1),
                       wxALIGN_CENTER | wxALL | kKeepRoom, 5);
    wxStaticBox* newBox = f.NewTransactionBoxSizer->GetStaticBox();
    f.BankStatementCheck = new wxCheckBox(newBox, frameid::BankStatementCheck, _("Bank statement (=> *)"));
    f.NewTransactionBoxSizer->Add(f.BankStatementCheck, 0, wxALIGN_CENTER_HORIZONTAL | wxALL | kKeepRoom, 5);
    f.NewTransactionBoxSizer->Add(5, 30, 0, kKeepRoom);
    f.NewTransactionButton =
        new wxBitmapButton(newBox, frameid::NewTransactionButton, Accounts::GetBitmapByName("AddDoc48.xpm"));
    f.NewTransactionBoxSizer->Add(f.NewTransactionButton, 0, wxALIGN_CENTER_HORIZONTAL | wxALL | kKeepRoom,
                                  5);
    f.ValidateReconButton = new wxButton(newBox, frameid::ValidateReconButton, wxString());
    f.NewTransactionBoxSizer->Add(f.ValidateReconButton, 0, wxALIGN_CENTER_HORIZONTAL | wxALL | kKeepRoom, 5);

    // The balances.
    auto* balancesColumn = new wxBoxSizer(wxVERTICAL);
    // Kept in a member because the column changes later: on a narrow screen FitToWorkArea appends
    // the font-size box to it, under the hint, and RestoreWideLayout takes it out again.
    m_balancesColumn = balancesColumn;
    f.HeaderSizer->Add(balancesColumn, wxGBPosition(1, 2), wxGBSpan(2, 1), wxALIGN_CENTER | wxALL | kKeepRoom,
                       5);
    f.BalancesBoxSizer = new wxStaticBoxSizer(wxVERTICAL, &f, wxString());
    balancesColumn->Add(f.BalancesBoxSizer, 0, wxALIGN_CENTER_HORIZONTAL | kKeepRoom);
    wxStaticBox* balancesBox = f.BalancesBoxSizer->GetStaticBox();
    // A grid whose items can be moved from cell to cell: when the header is still too wide,
    // FitToWorkArea puts the projected and reconciled balances in rows 2 and 3, under the first
    // two.
    f.BalancesGridSizer = new wxGridBagSizer(0, 0);
    f.BalancesGridSizer->SetEmptyCellSize(wxSize(10, 20));
    f.BalancesBoxSizer->Add(f.BalancesGridSizer, 0, wxALIGN_CENTER_HORIZONTAL | kKeepRoom);
    auto centredText = [balancesBox](int id) {
        return new wxStaticText(balancesBox, id, wxString(), wxDefaultPosition, wxDefaultSize,
                                wxALIGN_CENTRE_HORIZONTAL);
    };
    // The same eight texts that ApplyFont keeps in the header font. The box has its own font back
    // afterwards, so its caption does not grow with them.
    madeIn(balancesBox, f.HeaderFont, [&] {
        f.BalancesHeading = centredText(frameid::BalancesHeading);
        f.ToComeHeading = centredText(wxID_STATIC);
        f.ProjectedHeading = centredText(wxID_STATIC);
        f.ReconciledHeading = centredText(wxID_STATIC);
        f.BalanceToDateText = centredText(frameid::BalanceToDateText);
        f.ToComeText = centredText(wxID_STATIC);
        f.ProjectedText = centredText(wxID_STATIC);
        f.ReconciledText = centredText(wxID_STATIC);
    });
    // The headings go to columns 0 to 3 of row 0 in the order of the list. RestoreWideLayout puts
    // Projected back in column 2 and Reconciled in column 3 by number, so a change of order here
    // must be made there too.
    int column = 0;
    for (wxStaticText* text : {f.BalancesHeading, f.ToComeHeading, f.ProjectedHeading, f.ReconciledHeading})
        f.BalancesGridSizer->Add(text, wxGBPosition(0, column++), wxGBSpan(1, 1),
                                 wxALIGN_CENTER | wxALL | kKeepRoom, 5);
    // The count starts again so that each figure in row 1 falls under its heading; both lists have
    // to keep the same order.
    column = 0;
    for (wxStaticText* text : {f.BalanceToDateText, f.ToComeText, f.ProjectedText, f.ReconciledText})
        f.BalancesGridSizer->Add(text, wxGBPosition(1, column++), wxGBSpan(1, 1),
                                 wxALIGN_CENTER | wxALL | kKeepRoom, 5);
    balancesColumn->Add(5, 5, 0, kKeepRoom);
    auto* hintBox = new wxBoxSizer(wxVERTICAL);
    balancesColumn->Add(hintBox, 0, wxALIGN_CENTER_HORIZONTAL | kKeepRoom);
    // A child of the frame, since it stands under the balances box and not in it: hiding the box
    // leaves the hint as it is.
    f.BalancesHintText = new wxStaticText(&f, wxID_STATIC, wxString());
    f.BalancesHintText->SetForegroundColour(wxColour(0, 0, 255));
    hintBox->Add(f.BalancesHintText, 0, wxALIGN_CENTER_HORIZONTAL | kKeepRoom);

    // The search box.
    f.SearchBoxSizer = new wxStaticBoxSizer(wxVERTICAL, &f, _("Search"));
    f.HeaderSizer->Add(f.SearchBoxSizer, wxGBPosition(1, 3), wxGBSpan(2, 1),
                       wxALIGN_TOP | wxALIGN_CENTER_HORIZONTAL | wxTOP | kKeepRoom, 5);
    wxStaticBox* searchBox = f.SearchBoxSizer->GetStaticBox();
    // The list starts empty and the text can be typed freely. wxTE_PROCESS_ENTER makes the Enter
    // key arrive as an event of the combo box instead of being used by the toolkit for its own
    // purposes. FitToTexts sets the width from the text shown plus 60 pixels.
    f.SearchCombo = new wxComboBox(searchBox, frameid::SearchCombo, wxString(), wxDefaultPosition,
                                   wxDefaultSize, 0, nullptr, wxCB_DROPDOWN | wxTE_PROCESS_ENTER);
    f.SearchCombo->SetBackgroundColour(wxColour(255, 255, 255));
    f.SearchBoxSizer->Add(f.SearchCombo, 0, wxALIGN_CENTER_HORIZONTAL | wxALL | kKeepRoom, 5);
    f.SearchExplanationText = new wxStaticText(searchBox, wxID_STATIC, wxString());
    f.SearchBoxSizer->Add(f.SearchExplanationText, 0, wxALIGN_CENTER_HORIZONTAL | wxALL | kKeepRoom, 5);
    f.SearchButton = new wxButton(searchBox, frameid::SearchButton, wxString());
    f.SearchBoxSizer->Add(f.SearchButton, 0, wxALIGN_CENTER_HORIZONTAL | wxALL | kKeepRoom, 5);
    f.SearchBoxSizer->Add(5, 5, 0, kKeepRoom);
    auto* outputButtons = new wxBoxSizer(wxHORIZONTAL);
    f.SearchBoxSizer->Add(outputButtons, 0, wxALIGN_CENTER_HORIZONTAL | kKeepRoom);
    f.PrintButton =
        new wxBitmapButton(searchBox, frameid::PrintButton, Accounts::GetBitmapByName("printer_new.xpm"));
    f.ExcelButton = new wxBitmapButton(searchBox, frameid::ExcelButton, Accounts::GetBitmapByName("xls.xpm"));
    outputButtons->Add(f.PrintButton, 0, wxALIGN_CENTER_VERTICAL | wxALL | kKeepRoom, 5);
    outputButtons->Add(f.ExcelButton, 0, wxALIGN_CENTER_VERTICAL | wxALL | kKeepRoom, 5);

    // The font-size buttons.
    f.FontSizeBoxSizer = new wxStaticBoxSizer(wxVERTICAL, &f, _("Font size"));
    // RestoreWideLayout adds the box again with this same cell, span, flags and border after the
    // compact layout; a difference between the two would show once the window has been narrow.
    f.HeaderSizer->Add(f.FontSizeBoxSizer, wxGBPosition(1, 4), wxGBSpan(2, 1),
                       wxALIGN_CENTER | wxALL | kKeepRoom, 5);
    wxStaticBox* fontBox = f.FontSizeBoxSizer->GetStaticBox();
    // Each box: "−", a gap, "+". The buttons are children of the outer box: the toolkit's Tab never
    // enters a box nested in another.
    const auto sizeButtons = [&](const wxString& caption, int smallerId, int largerId, wxBitmapButton*& smaller,
                                 wxBitmapButton*& larger) {
        // The inner box only draws a frame and a caption around the pair. It is a child of the
        // outer box, as the two buttons are.
        auto* box = new wxStaticBoxSizer(wxHORIZONTAL, fontBox, caption);
        f.FontSizeBoxSizer->Add(box, 0, wxALIGN_CENTER_HORIZONTAL | wxALL | kKeepRoom, 5);
        // `smaller` and `larger` are references to the frame's own pointers, so the two members
        // are set here while the box is handed back as the result.
        smaller = new wxBitmapButton(fontBox, smallerId, Accounts::GetBitmapByName("minus.xpm"));
        larger = new wxBitmapButton(fontBox, largerId, Accounts::GetBitmapByName("plus.xpm"));
        box->Add(smaller, 0, wxALIGN_CENTER_VERTICAL | kKeepRoom);
        // This gap must stay the second item of the box: FitToWorkArea and RestoreWideLayout reach
        // it as item 1 and switch it between 10 and 35 pixels. An item added before it would be
        // turned into a spacer in its place.
        box->Add(35, 5, 0, kKeepRoom);
        box->Add(larger, 0, wxALIGN_CENTER_VERTICAL | kKeepRoom);
        return box;
    };
    f.GeneralFontBoxSizer = sizeButtons(_("General"), frameid::GeneralFontSmaller, frameid::GeneralFontLarger,
                                        f.GeneralFontSmallerButton, f.GeneralFontLargerButton);
    f.ListFontBoxSizer = sizeButtons(_("Transactions"), frameid::ListFontSmaller, frameid::ListFontLarger,
                                     f.ListFontSmallerButton, f.ListFontLargerButton);

    // Under the upper area, and the list area that receives the statement when a base opens: in the
    // frame's own font.
    if (inGeneralFont) f.SetFont(frameFont);
    // Made after the frame has its former font back, so that it does not take the General font. It
    // lies outside HeaderSizer, and ApplyFont, which goes through that sizer only, does not change
    // it either.
    f.UnderHeaderText = new wxStaticText(&f, wxID_STATIC, wxString());
    f.MainSizer->Add(f.UnderHeaderText, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | kKeepRoom, 5);
    f.ListAreaSizer = new wxBoxSizer(wxVERTICAL);
    // Empty for now, and the only item with a proportion: it takes all the height the header
    // leaves.
    f.MainSizer->Add(f.ListAreaSizer, 1, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    // Initial states: almost everything is hidden until an account is shown.
    for (wxWindow* hidden : std::initializer_list<wxWindow*>{f.AccountLineFirstText,
                                                             f.AccountNameText,
                                                             f.AccountTitleText,
                                                             f.DateText,
                                                             f.PreviousMonthCheck,
                                                             f.QueryButton,
                                                             f.ReorderButton,
                                                             f.UndoButton,
                                                             f.AccountsButton,
                                                             f.BankStatementCheck,
                                                             f.NewTransactionButton,
                                                             f.ValidateReconButton,
                                                             f.BalancesBoxSizer->GetStaticBox(),
                                                             f.BalancesHeading,
                                                             f.ToComeHeading,
                                                             f.ProjectedHeading,
                                                             f.ReconciledHeading,
                                                             f.BalanceToDateText,
                                                             f.ToComeText,
                                                             f.ProjectedText,
                                                             f.ReconciledText,
                                                             f.BalancesHintText,
                                                             f.SearchExplanationText,
                                                             f.SearchButton,
                                                             f.PrintButton,
                                                             f.ExcelButton,
                                                             f.GeneralFontBoxSizer->GetStaticBox(),
                                                             f.GeneralFontSmallerButton,
                                                             f.GeneralFontLargerButton,
                                                             f.ListFontBoxSizer->GetStaticBox(),
                                                             f.ListFontSmallerButton,
                                                             f.ListFontLargerButton,
                                                             f.UnderHeaderText})
        hidden->Hide();
    // Being hidden and being disabled are separate states: showing one of these buttons later does
    // not make it usable, it has to be enabled as well.
    for (wxWindow* disabled : std::initializer_list<wxWindow*>{
             f.ReorderButton, f.UndoButton, f.AccountsButton, f.ValidateReconButton, f.SearchButton})
        disabled->Disable();
    // Setting a check box from code sends no event, so no handler runs while the window is still
    // being built.
    f.PreviousMonthCheck->SetValue(false);
    f.BankStatementCheck->SetValue(false);

    // Tooltips.
    f.AccountTitleText->SetToolTip(_("Click this line to display this account"));
    f.NewTransactionButton->SetToolTip(_("New transaction"));
    // The button's caption tells nothing of these two gestures; they are taken from the mouse
    // events bound on it below, not from an ordinary press.
    f.ValidateReconButton->SetToolTip(_("Shift+Click to confirm\nShift+Right-click to erase all 'r'"));
    f.BalancesHeading->SetToolTip(_("Click, or press Ctrl+T, to display/hide Totals to-date"));
    f.BalanceToDateText->SetToolTip(_("Click, or press Ctrl+T, to display/hide Totals to-date"));
    f.ExcelButton->SetToolTip(_("Create an Excel file"));

    // Handlers bound on the controls themselves: mouse events do not travel up to the frame.
    f.AccountTitleText->Bind(
        wxEVT_LEFT_UP, [&f = m_frame](wxMouseEvent& e) { f.RunGuarded([&] { f.OnAccountTitleClick(e); }); });
    // The handlers outlive this method, so they hold the frame through m_frame and none of the
    // locals. Nothing here skips the event: the button gets its own press only if
    // OnValidateReconLeftDown skips it.
    f.ValidateReconButton->Bind(wxEVT_LEFT_DOWN, [&f = m_frame](wxMouseEvent& e) {
        f.RunGuarded([&] { f.OnValidateReconLeftDown(e); });
    });
    // A right click gives a button no command event, so the release of the mouse button itself has
    // to be listened to.
    f.ValidateReconButton->Bind(wxEVT_RIGHT_UP, [&f = m_frame](wxMouseEvent& e) {
        f.RunGuarded([&] { f.OnValidateReconRightUp(e); });
    });
    // The heading and the figure under it show or hide the Totals to-date line. Under GTK a click
    // inside the Balances box reaches the box, the frame or a label at a position shifted by the
    // box's caption, so each of them asks the pointer where it really is.
    auto totalsToDateClick = [&f = m_frame](wxMouseEvent& e) {
        // Skipped before anything is tested, so that the window clicked still gets its normal
        // handling whether or not the pointer is on one of the two texts.
        e.Skip();
        // Screen coordinates, to be compared with GetScreenRect below; the position carried by the
        // event is the one that may be shifted.
        const wxPoint at = wxGetMousePosition();
        for (wxWindow* target : {f.BalancesHeading, f.BalanceToDateText})
            if (target->IsShownOnScreen() && target->GetScreenRect().Contains(at)) {
                // Reached only for a text that is on screen: both start hidden, and their place in
                // the layout is kept, so without that test a click on the blank room would switch
                // the totals.
                f.RunGuarded([&] { f.OnTotalsToDateClick(e); });
                return;
            }
    };
    // All four share one handler. A mouse event stays with the window that received it, so a click
    // runs it once and cannot show the totals and hide them again.
    for (wxWindow* w :
         {static_cast<wxWindow*>(&f), static_cast<wxWindow*>(balancesBox),
          static_cast<wxWindow*>(f.BalancesHeading), static_cast<wxWindow*>(f.BalanceToDateText)})
        w->Bind(wxEVT_LEFT_UP, totalsToDateClick);
    // The same from the keyboard, wherever the focus is in the main window: a heading takes no focus.
    wxAcceleratorEntry totalsToDateKey(wxACCEL_CTRL, 'T', frameid::BalancesHeading);
    // The key arrives as a menu event carrying the heading's id, which the binding below filters
    // on. Setting a table replaces the frame's former one, so a further shortcut has to join this
    // entry in the same table, with the count raised.
    f.SetAcceleratorTable(wxAcceleratorTable(1, &totalsToDateKey));
    f.Bind(
        wxEVT_MENU,
        [&f = m_frame](wxCommandEvent&) {
            // OnTotalsToDateClick takes a mouse event, and a key has none to give: this blank one
            // carries no real position or button, so that method must not depend on them.
            wxMouseEvent none;
            f.RunGuarded([&] { f.OnTotalsToDateClick(none); });
        },
        frameid::BalancesHeading);
    f.SearchCombo->Bind(wxEVT_ENTER_WINDOW,
                        [&f = m_frame](wxMouseEvent& e) { f.RunGuarded([&] { f.OnSearchEnterWindow(e); }); });
    // The toolkit needs focus events for its own handling, such as the text cursor, so this one is
    // passed on.
    f.SearchCombo->Bind(wxEVT_SET_FOCUS, [](wxFocusEvent& e) { e.Skip(); });

    // Labels.
    f.QueryButton->SetLabel(_("Query"));
    // Set while the buttons are still hidden, and before Build measures them: a translated caption
    // wider than the usual button width widens its button.
    f.ReorderButton->SetLabel(_("Reorder"));
    f.UndoButton->SetLabel(_("Undo"));
    f.AccountsButton->SetLabel(_("Accounts"));
    f.ValidateReconButton->SetLabel(_("Validate Recon."));
    // Clear empties the text as well as the list, so the prompt has to be written after it.
    f.SearchCombo->Clear();
    f.SearchCombo->SetValue(_("Search...")); // sends the text event, as typing would
    // FitBoxesToLabels reads this caption to give the box at least the width of its text plus 20
    // pixels, since GTK would size the box by its content alone.
    f.BalancesBoxSizer->GetStaticBox()->SetLabel(_("Balances"));
    // The line break keeps the search column narrow; TextExtent measures such a text line by line
    // and takes the widest.
    f.SearchExplanationText->SetLabel(_("In Parties, Amounts,\nNotes, (full or partial)"));
    f.SearchButton->SetLabel(_("Search"));
    f.ToComeHeading->SetLabel(_("To come"));
    f.ProjectedHeading->SetLabel(_("Projected"));
    f.ReconciledHeading->SetLabel(_("Reconciled"));
}
