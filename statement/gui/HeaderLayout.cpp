#include "statement/gui/HeaderLayout.h"

#include "common/Amounts.h"
#include "common/gui/FontHelpers.h"
#include "common/gui/TransactionList.h"
#include "mainframe/gui/Accounts.h"
#include "statement/FontSizes.h"
#include "statement/StatementHeader.h"
#include "statement/StatementOrder.h"
#include "statement/gui/HeaderLabels.h"
#include "statement/gui/StatementDisplay.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/evtloop.h>
#include <wx/gbsizer.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>
#include <wx/wupdlock.h>

namespace {

// The header as built: items keep their room while hidden, and are this far apart.
constexpr int kKeepRoom = wxRESERVE_SPACE_EVEN_IF_HIDDEN;
constexpr int kWideBorder = 5;
constexpr int kNarrowBorder = 2;
constexpr int kWidePlusGap = 35; // between a font size's minus and plus
constexpr int kNarrowPlusGap = 10;

// Room the toolkit's border and padding take around a button's caption.
constexpr int kCaptionPadding = 18;

// The screen's button width, wider only where the caption in the button's own font would be cut
// (a cut "Accounts" is no use on a small screen). The caption is measured, not the button's best
// size: that adds the toolkit's standard button width and would widen every button past the
// screen's width.
int CommandButtonWidth(wxButton* button, int screenWidth) {
    const int caption = button->GetTextExtent(wxControl::RemoveMnemonics(button->GetLabel())).GetWidth();
    return std::max(screenWidth, caption + kCaptionPadding);
}

// How long a change of font may wait for the toolkit to show it: far more than a frame of a loaded
// machine, and bounded for a toolkit that would never let it be seen.
constexpr long kToolkitFontWaitMs = 2000;

// The header's controls, its static boxes included.
void CollectWindows(wxSizer* sizer, std::vector<wxWindow*>& out) {
    for (wxSizerItem* item : sizer->GetChildren()) {
        if (item->IsWindow()) {
            out.push_back(item->GetWindow());
        } else if (wxSizer* inner = item->GetSizer()) {
            if (auto* box = wxDynamicCast(inner, wxStaticBoxSizer)) out.push_back(box->GetStaticBox());
            CollectWindows(inner, out);
        }
    }
}

// A label on screen by which the toolkit's font can be told: its text's width in the font it had
// before the change and in its font now. A label the toolkit cuts to its room does not tell.
struct FontProbe {
    wxStaticText* label;
    wxFont before;
};

// The width of the probe's text in the font before the change and in its font now.
struct TextWidths {
    int before = 0;
    int now = 0;
};

TextWidths Widths(const FontProbe& probe) {
    const wxString text = probe.label->GetLabelText();
    TextWidths widths;
    probe.label->GetTextExtent(text, &widths.before, nullptr, nullptr, nullptr, &probe.before);
    probe.label->GetTextExtent(text, &widths.now, nullptr);
    return widths;
}

// Whether the toolkit measures the probe's text in its new font: nearer its width in that font
// than in the one before (the toolkit's own padding is the same in both).
bool ToolkitShowsNewFont(const FontProbe& probe) {
    const TextWidths widths = Widths(probe);
    probe.label->InvalidateBestSize();
    const int measured = probe.label->GetBestSize().GetWidth();
    return std::abs(measured - widths.now) < std::abs(measured - widths.before);
}

// `givenFonts`: for each label given a font since the toolkit may last have drawn it, the font it
// had before. The toolkit still measures such a label in that font until its next frame, and in the
// font it has once the frame came (a size button pressed after another, with frames between): its
// measure tells which, so that the wait after the next change compares with the font on screen.
std::vector<FontProbe> FontProbes(wxSizer* header, const std::map<wxWindow*, wxFont>& givenFonts) {
    std::vector<wxWindow*> windows;
    CollectWindows(header, windows);
    std::vector<FontProbe> probes;
    for (wxWindow* window : windows) {
        auto* label = wxDynamicCast(window, wxStaticText);
        if (!label || !label->IsShownOnScreen() ||
            label->HasFlag(wxST_ELLIPSIZE_START | wxST_ELLIPSIZE_MIDDLE | wxST_ELLIPSIZE_END))
            continue;
        const auto given = givenFonts.find(window);
        if (given == givenFonts.end() || ToolkitShowsNewFont({label, given->second}))
            probes.push_back({label, label->GetFont()});
        else
            probes.push_back({label, given->second});
    }
    return probes;
}

// Turns the toolkit with the user's input left queued: it is taken once the caller is done, neither
// acted on in the middle nor lost (a key typed at the rows already on screen is answered). Before the
// main loop runs (a test driving the window), a loop of its own turns the toolkit.
void TurnToolkitKeepingInput() {
    std::unique_ptr<wxEventLoopBase> ownLoop;
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (!loop) {
        ownLoop = std::make_unique<wxEventLoop>();
        loop = ownLoop.get();
    }
    loop->YieldFor(wxEVT_CATEGORY_ALL & ~wxEVT_CATEGORY_USER_INPUT);
}

// The toolkit applies a new font at its next frame, which a turn of the event loop may not reach
// (a frame was drawn a moment ago, or the machine is busy): until then it measures every control
// in the font it had, and the header would be arranged for the other size. The label whose width
// changes most tells when the frame has come; the user's input stays queued meanwhile.
void AwaitToolkitFont(const std::vector<FontProbe>& probes) {
    const FontProbe* probe = nullptr;
    int widest = 0;
    for (const FontProbe& candidate : probes)
        if (const TextWidths widths = Widths(candidate); std::abs(widths.now - widths.before) > widest) {
            widest = std::abs(widths.now - widths.before);
            probe = &candidate;
        }
    // A change of a pixel or two could not be told from the toolkit's rounding.
    if (!probe || widest < 4) return;
    for (const wxStopWatch waited; !ToolkitShowsNewFont(*probe) && waited.Time() < kToolkitFontWaitMs;) {
        wxMilliSleep(1);
        TurnToolkitKeepingInput();
    }
}

// The least a name cut short keeps: a few letters and the ellipsis.
int LeastNameWidth(const wxWindow* text, const wxFont& font) {
    int width = 0;
    text->GetTextExtent(wxString::FromUTF8("MMM\u2026"), &width, nullptr, nullptr, nullptr, &font);
    return width;
}

int TextWidth(const wxWindow* window, const wxString& text, const wxFont& font) {
    int width = 0;
    window->GetTextExtent(text, &width, nullptr, nullptr, nullptr, &font);
    return width;
}

// A text as the toolkit lays it out in the window's font, line by line.
wxSize TextExtent(const wxWindow* window, const wxString& text) {
    const wxFont font = window->GetFont();
    wxSize extent;
    for (const wxString& line : wxSplit(wxControl::RemoveMnemonics(text), '\n', '\0')) {
        int width = 0, height = 0;
        window->GetTextExtent(line.empty() ? wxString("W") : line, &width, &height, nullptr, nullptr, &font);
        extent.x = std::max(extent.x, line.empty() ? 0 : width);
        extent.y += height;
    }
    return extent;
}
wxSize TextExtent(const wxWindow* window) {
    return TextExtent(window, window->GetLabel());
}

// The widest balance the header is made to show whole: nine digits and a sign.
constexpr int64_t kWidestBalanceCents = -99999999999LL;

} // namespace

void HeaderLayout::Build() {
    Accounts& f = m_frame;
    if (f.MainSizer || f.IsBeingDestroyed()) return;
    // Made in the size the opening shows, so that the opening neither gives the controls another
    // font nor waits for the toolkit to measure them in it.
    if (!f.ApplicationFont.IsOk())
        if (const int size = f.StoredGeneralFontSize()) f.ApplicationFont = GeneralFontOfSize(size);
    CreateControls();
    if (f.IsShown()) {
        // Already on screen: the frame keeps its place and size, the controls give its least size.
        f.SetMinClientSize(f.GetSizer()->ComputeFittingClientSize(&f));
    } else {
        f.GetSizer()->SetSizeHints(&f);
        f.Centre(wxBOTH);
    }
    FitCommandButtonsToFont();
    f.Layout();
    FitToTexts();
    f.NewTransactionButton->SetFocus();
}

void HeaderLayout::FitCommandButtonsToFont() {
    // Measured only when their font changes: measuring a button at every display restyled it.
    Accounts& f = m_frame;
    for (wxButton* button : {f.QueryButton, f.ReorderButton, f.UndoButton, f.AccountsButton}) {
        button->SetMinSize(wxDefaultSize);
        button->InvalidateBestSize();
        const int width = CommandButtonWidth(button, f.ButtonWidth);
        button->SetMinSize(wxSize(width, button->GetBestSize().GetHeight()));
    }
}

void HeaderLayout::FitBoxesToLabels() {
    Accounts& f = m_frame;
    // GTK sizes a static box by its content only, which would cut a label longer than the
    // content (the French "Taille des caractères").
    for (wxStaticBoxSizer* box :
         {f.DateBoxSizer, f.NewTransactionBoxSizer, f.BalancesBoxSizer, f.SearchBoxSizer, f.FontSizeBoxSizer,
          f.GeneralFontBoxSizer, f.ListFontBoxSizer}) {
        wxStaticBox* staticBox = box->GetStaticBox();
        const int width = TextExtent(staticBox).GetWidth() + 20;
        box->SetMinSize(wxSize(width, -1));
        // The sizer also asks the box itself, whose answer from GTK follows the room the box was last
        // given: a box once wide, or laid out in a larger font, would keep the header wide. The box
        // needs the room of its caption; its sizer adds what the controls inside need.
        staticBox->CacheBestSize(wxSize(width, staticBox->GetBestSize().GetHeight()));
    }
}

void HeaderLayout::FitToTexts() {
    Accounts& f = m_frame;
    FitBoxesToLabels();
    // A combo box is sized by its list items, not by the text it shows.
    f.SearchCombo->SetMinSize(
        wxSize(f.SearchCombo->GetTextExtent(f.SearchCombo->GetValue()).GetWidth() + 60, -1));
    FitToWorkArea();
    f.Layout();
    // GTK gives some labels their final size only once they are realised, and a new font only at a
    // later frame: measure again then. Once the header has been measured on screen in its font, a
    // new text is measured right away, and a second measure would only make GTK lay the window out
    // once more (it measures a label by turning its wrapping off and on): after a click the
    // statement list would be painted a second time.
    if (!m_fitPending && !(f.IsShownOnScreen() && m_measuredOnScreen == f.QueryButton->GetFont())) {
        m_fitPending = true;
        f.CallAfter([this] {
            m_fitPending = false;
            // Every size kept from before the toolkit showed the font is asked again, once per font.
            std::vector<wxWindow*> windows;
            CollectWindows(m_frame.HeaderSizer, windows);
            for (wxWindow* window : windows)
                window->InvalidateBestSize();
            FitBoxesToLabels();
            FitToWorkArea();
            if (m_frame.Display().LayoutWouldChange()) m_frame.Layout();
            if (m_frame.IsShownOnScreen()) m_measuredOnScreen = m_frame.QueryButton->GetFont();
        });
    }
}

void HeaderLayout::ShowAssociatedAccount(const wxString& account, int64_t balance, const wxString& currency,
                                         bool comma) {
    m_title.account = account;
    m_title.balance = balance;
    m_title.currency = currency;
    m_title.comma = comma;
    m_title.shown = m_frame.AccountTitleText->GetLabel();
    const int available = m_frame.WorkAreaSize.GetWidth() - FontSizes::kHeaderSideMargins;
    FitAccountName(available);
    FitAssociatedTitle(available);
}

bool HeaderLayout::AssociatedTitleShown() const {
    return !m_title.account.empty() && m_frame.AccountTitleText->GetLabel() == m_title.shown;
}

void HeaderLayout::FitAssociatedTitle(int available) {
    wxStaticText* title = m_frame.AccountTitleText;
    if (m_title.account.empty()) return;
    const wxString clickHint = _("Click this line to display this account");
    if (title->GetLabel() != m_title.shown) {
        // Another display emptied the line.
        m_title = AssociatedTitle();
        title->SetToolTip(clickHint);
        return;
    }
    const wxString whole =
        AssociatedAccountTitle(m_title.account, m_title.balance, m_title.currency, m_title.comma);
    // What the account line needs besides the title, and the line's own border. The account's name
    // is measured in its font now, as wide as it is allowed: after a change of size the toolkit may
    // still give its size in the font before, and the title would take its room from another width
    // than a start in this size gives it.
    wxStaticText* name = m_frame.AccountNameText;
    int nameWidth = TextWidth(name, name->GetLabel(), name->GetFont());
    if (name->GetMaxSize().GetWidth() > 0) nameWidth = std::min(nameWidth, name->GetMaxSize().GetWidth());
    const int others = m_frame.AccountLineSizer->CalcMin().GetWidth() -
                       title->GetEffectiveMinSize().GetWidth() - name->GetEffectiveMinSize().GetWidth() +
                       nameWidth;
    const int room = available - 2 * kWideBorder - others;
    wxString label = whole;
    if (title->GetTextExtent(whole).GetWidth() > room) {
        // The balance is what the line is read for: the name gives way.
        const wxString nameless =
            AssociatedAccountTitle(wxString(), m_title.balance, m_title.currency, m_title.comma);
        const int withoutName = title->GetTextExtent(nameless).GetWidth();
        wxClientDC dc(title);
        dc.SetFont(title->GetFont());
        const wxString name =
            wxControl::Ellipsize(m_title.account, dc, wxELLIPSIZE_END, std::max(0, room - withoutName));
        label = AssociatedAccountTitle(name, m_title.balance, m_title.currency, m_title.comma);
    }
    SetLabelIfChanged(title, label);
    title->SetToolTip(label == whole ? clickHint : whole + "\n" + clickHint);
    m_title.shown = title->GetLabel();
}

void HeaderLayout::FitAccountName(int available) {
    Accounts& f = m_frame;
    wxStaticText* name = f.AccountNameText;
    int others = f.AccountLineSizer->CalcMin().GetWidth() - name->GetEffectiveMinSize().GetWidth();
    // A share account's title gives way first, whatever it shows now: the name takes its room as if
    // the title's current account were cut to its least, so that the name is cut only when that is
    // not enough.
    if (AssociatedTitleShown()) {
        wxStaticText* title = f.AccountTitleText;
        const wxString nameless =
            AssociatedAccountTitle(wxString(), m_title.balance, m_title.currency, m_title.comma);
        const int least =
            TextWidth(title, nameless, title->GetFont()) + LeastNameWidth(title, title->GetFont());
        others += least - title->GetEffectiveMinSize().GetWidth();
    }
    const int room = available - 2 * kWideBorder - others;
    // The name takes the room its line has, and gives way only where the line would pass it.
    const int width = std::max(LeastNameWidth(name, name->GetFont()), room);
    // Set again only when it changes: the toolkit lays the label out again at each setting.
    if (name->GetMaxSize().GetWidth() != width) name->SetMaxSize(wxSize(width, -1));
}

int HeaderLayout::WidestAccountLine() const {
    const Accounts& f = m_frame;
    const bool comma = f.General.preferences.separatorComma;
    // The texts each kind puts on the line besides its name, in the fonts the line gives them.
    const wxFont& plain = f.AccountLineSecondText->GetFont();
    const int first = TextWidth(f.AccountLineFirstText, f.AccountLineFirstText->GetLabel(), f.TitleFont);
    const int name = LeastNameWidth(f.AccountNameText, f.TitleFont);
    int currency = TextWidth(f.AccountLineFourthText, "(EUR)", plain);
    currency =
        std::max(currency, TextWidth(f.AccountLineFourthText, f.AccountLineFourthText->GetLabel(), plain));
    int cashType = 0;
    for (const char* type : {"Checking", "Checking Pro", "Savings", "Loan", "Life Insurance"})
        cashType = std::max(cashType, TextWidth(f.AccountLineSecondText, wxGetTranslation(type), plain));
    cashType = std::max(cashType, TextWidth(f.AccountLineSecondText, "Consolidation", plain));
    const int shareType = TextWidth(f.AccountLineSecondText, wxGetTranslation("Stocks"), plain);
    // A share account's title, its current account's name given way entirely.
    const int shareTitle =
        TextWidth(f.AccountTitleText, AssociatedAccountTitle(wxString(), kWidestBalanceCents, "EUR", comma),
                  f.HeaderFont) +
        LeastNameWidth(f.AccountTitleText, f.HeaderFont);
    // Four gaps of 5 between the line's five texts.
    const int gaps = 4 * 5;
    return gaps + first + name + std::max(cashType + currency, shareType + shareTitle) + 2 * kWideBorder;
}

wxSize HeaderLayout::EveryKindSize() {
    Accounts& f = m_frame;
    const bool comma = f.General.preferences.separatorComma;
    // The layout as built, the hint as the display wrote it, before other texts are put in.
    RestoreWideLayout();
    struct Shown {
        wxWindow* window;
        wxString label;
    };
    std::vector<Shown> shown;
    // Each text measured in its own font: the toolkit measures a hidden label (the balances of a
    // share account's header) in the font it had when it was hidden.
    const auto widest = [&shown](wxWindow* window, std::vector<wxString> texts) {
        texts.push_back(window->GetLabel());
        wxString chosen;
        int width = -1;
        for (const wxString& text : texts) {
            const int w = TextExtent(window, text).GetWidth();
            if (w > width || (w == width && text.Freq('\n') > chosen.Freq('\n'))) {
                width = w;
                chosen = text;
            }
        }
        shown.push_back({window, window->GetLabel()});
        if (auto* check = wxDynamicCast(window, wxCheckBox)) {
            if (check->GetLabel() != chosen) SetCheckLabel(check, chosen);
        } else {
            SetLabelIfChanged(window, chosen);
            if (!wxDynamicCast(window, wxStaticBox)) window->SetMinSize(TextExtent(window, chosen));
        }
    };
    const wxString balance = Cents64ToAmountText(kWidestBalanceCents, comma);
    widest(f.BalancesBoxSizer->GetStaticBox(), {BalancesBoxTitle(true), BalancesBoxTitle(false)});
    widest(f.BalancesHeading, {_("Engaged*"), "Initial"});
    widest(f.ToComeHeading, {_("To come"), _("Limit")});
    widest(f.ProjectedHeading, {_("Projected"), _("Available")});
    for (wxStaticText* value : {f.BalanceToDateText, f.ToComeText, f.ProjectedText, f.ReconciledText})
        widest(value, {balance, kProvisionalBalancePlaceholder});
    widest(f.BalancesHintText, {BalanceHintText(kWidestBalanceCents, comma), RightClickHintText()});
    widest(f.SearchExplanationText, {SearchExplanation("Stocks"), SearchExplanation("Checking")});
    // A checking account's bank-statement box names a date.
    widest(f.BankStatementCheck, {ComputeStatementPeriod(28, true, f.TodayIso).label});
    FitBoxesToLabels();
    m_byTextExtents = true;
    FitToWorkArea();
    m_byTextExtents = false;
    wxSize size = f.HeaderSizer->CalcMin();
    size.IncTo(wxSize(WidestAccountLine(), 0));
    // The header as the shown account has it.
    RestoreWideLayout();
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        if (auto* check = wxDynamicCast(it->window, wxCheckBox)) {
            if (check->GetLabel() != it->label) SetCheckLabel(check, it->label);
        } else {
            SetLabelIfChanged(it->window, it->label);
            if (!wxDynamicCast(it->window, wxStaticBox)) it->window->SetMinSize(wxDefaultSize);
        }
    }
    FitBoxesToLabels();
    FitToWorkArea();
    return size;
}

void HeaderLayout::RestoreWideLayout() {
    Accounts& f = m_frame;
    if (m_compact && m_balancesColumn->Detach(f.FontSizeBoxSizer)) {
        f.FontSizeBoxSizer->SetOrientation(wxVERTICAL);
        for (wxStaticBoxSizer* pair : {f.GeneralFontBoxSizer, f.ListFontBoxSizer})
            pair->GetItem(size_t(1))->AssignSpacer(kWidePlusGap, 5);
        f.HeaderSizer->Add(f.FontSizeBoxSizer, wxGBPosition(1, 4), wxGBSpan(2, 1),
                           wxALIGN_CENTER | wxALL | kKeepRoom, kWideBorder);
        m_compact = false;
    }
    for (wxSizer* sizer : {static_cast<wxSizer*>(f.HeaderSizer), static_cast<wxSizer*>(f.BalancesGridSizer)})
        for (wxSizerItem* item : sizer->GetChildren())
            if (item->GetBorder() == kNarrowBorder) item->SetBorder(kWideBorder);
    if (f.BalancesGridSizer->GetItemPosition(f.ProjectedHeading).GetRow() != 0) {
        f.BalancesGridSizer->SetItemPosition(f.ProjectedHeading, wxGBPosition(0, 2));
        f.BalancesGridSizer->SetItemPosition(f.ReconciledHeading, wxGBPosition(0, 3));
        f.BalancesGridSizer->SetItemPosition(f.ProjectedText, wxGBPosition(1, 2));
        f.BalancesGridSizer->SetItemPosition(f.ReconciledText, wxGBPosition(1, 3));
    }
    // A hint set since it was wrapped is the display's own.
    if (!m_hintWrapped.empty() && f.BalancesHintText->GetLabel() == m_hintWrapped)
        f.BalancesHintText->SetLabel(m_hintUnwrapped);
    m_hintWrapped.clear();
}

void HeaderLayout::FitToWorkArea() {
    Accounts& f = m_frame;
    // Every fit starts from the header as built, so that it depends on the texts and the fonts only.
    RestoreWideLayout();
    // The header's five boxes side by side are wider than the smallest screen accepted: there the
    // hint under the balances wraps to the balances' width and the font-size box, laid out flat,
    // goes under that hint, where the column spanning both header rows leaves room.
    // The frame's own border and the list's scroll bar are taken from the work area too.
    const int available = f.WorkAreaSize.GetWidth() - FontSizes::kHeaderSideMargins;
    // The shown account's name first: the title of a share account gives way before it.
    FitAccountName(available);
    FitAssociatedTitle(available);
    auto tooWide = [&] { return f.HeaderSizer->CalcMin().GetWidth() > available; };
    auto wrapHint = [&](int width) {
        if (f.BalancesHintText->GetEffectiveMinSize().GetWidth() <= width) return;
        // Wrapped again from the whole text: a second wrap of wrapped lines cuts them twice.
        if (m_hintWrapped.empty())
            m_hintUnwrapped = f.BalancesHintText->GetLabel();
        else
            f.BalancesHintText->SetLabel(m_hintUnwrapped);
        f.BalancesHintText->Wrap(width);
        m_hintWrapped = f.BalancesHintText->GetLabel();
        if (m_byTextExtents) f.BalancesHintText->SetMinSize(TextExtent(f.BalancesHintText));
    };
    if (!tooWide()) return;
    wrapHint(std::max(f.BalancesBoxSizer->CalcMin().GetWidth(), 250));
    if (tooWide() && f.HeaderSizer->Detach(f.FontSizeBoxSizer)) {
        f.FontSizeBoxSizer->SetOrientation(wxHORIZONTAL);
        for (wxStaticBoxSizer* pair : {f.GeneralFontBoxSizer, f.ListFontBoxSizer})
            pair->GetItem(size_t(1))->AssignSpacer(kNarrowPlusGap, 5);
        m_balancesColumn->Add(f.FontSizeBoxSizer, 0, wxALIGN_CENTER_HORIZONTAL | wxTOP | kKeepRoom,
                              kWideBorder);
        m_compact = true;
    }
    if (tooWide())
        for (wxSizerItem* item : f.HeaderSizer->GetChildren())
            if (item->GetBorder() > kNarrowBorder) item->SetBorder(kNarrowBorder);
    // Longer words (the French headings) still overflow: the balances' columns close up.
    if (tooWide())
        for (wxSizerItem* item : f.BalancesGridSizer->GetChildren())
            if (item->GetBorder() > kNarrowBorder) item->SetBorder(kNarrowBorder);
    // Balances of eight or nine digits still push the search box off the screen: the four balances
    // go two by two, the last two under the first two, and the hint takes their new width.
    if (tooWide()) {
        f.BalancesGridSizer->SetItemPosition(f.ProjectedHeading, wxGBPosition(2, 0));
        f.BalancesGridSizer->SetItemPosition(f.ReconciledHeading, wxGBPosition(2, 1));
        f.BalancesGridSizer->SetItemPosition(f.ProjectedText, wxGBPosition(3, 0));
        f.BalancesGridSizer->SetItemPosition(f.ReconciledText, wxGBPosition(3, 1));
        wrapHint(std::max(f.BalancesBoxSizer->CalcMin().GetWidth(), 250));
    }
}

void HeaderLayout::DeriveHeaderFonts(const wxFont& font) {
    Accounts& f = m_frame;
    f.TitleFont = font;
    f.TitleFont.SetPointSize(font.GetPointSize() + 6);
    f.TitleFont.MakeBold();
    f.HeaderFont = font;
    f.HeaderFont.SetPointSize(font.GetPointSize() + 2);
}

void HeaderLayout::ApplyFont(const wxFont& font) {
    Accounts& f = m_frame;
    const wxFont before = f.QueryButton->GetFont();
    DeriveHeaderFonts(font);
    std::vector<wxWindow*> windows;
    CollectWindows(f.HeaderSizer, windows);
    // Each control straight to its own font: one that already has it is left alone, so that the
    // toolkit has nothing to measure again. A share account's line of its current account is in the
    // header font as every display writes it: in the General font it would change size at the next
    // display after a size button.
    const auto fontOf = [&f, &font](wxWindow* window) -> const wxFont& {
        if (window == f.AccountLineFirstText || window == f.AccountNameText) return f.TitleFont;
        for (wxWindow* text :
             {static_cast<wxWindow*>(f.DateText), static_cast<wxWindow*>(f.AccountTitleText),
              static_cast<wxWindow*>(f.BalancesHeading), static_cast<wxWindow*>(f.ToComeHeading),
              static_cast<wxWindow*>(f.ProjectedHeading), static_cast<wxWindow*>(f.ReconciledHeading),
              static_cast<wxWindow*>(f.BalanceToDateText), static_cast<wxWindow*>(f.ToComeText),
              static_cast<wxWindow*>(f.ProjectedText), static_cast<wxWindow*>(f.ReconciledText)})
            if (window == text) return f.HeaderFont;
        return font;
    };
    for (wxWindow* window : windows) {
        const wxFont& target = fontOf(window);
        if (!SameFont(window->GetFont(), target)) {
            m_toolkitFonts.emplace(window, window->GetFont());
            window->SetFont(target);
            m_fontUnsettled = true;
        }
        // The room kept for a check box's caption in an earlier font is measured again.
        if (wxDynamicCast(window, wxCheckBox)) SetCheckLabel(window, window->GetLabel());
    }
    if (!SameFont(f.QueryButton->GetFont(), before)) FitCommandButtonsToFont();
    FitToTexts();
}

void HeaderLayout::ApplyGeneralSize(int size) {
    m_frame.ApplicationFont.SetPointSize(size);
    ApplyFont(m_frame.ApplicationFont);
    m_frame.Layout();
}

bool HeaderLayout::FitsAt(int size) {
    Accounts& f = m_frame;
    // The header laid out in that size already, its controls measured in their fonts (made in them,
    // or shown since in them): the opening measures it as it is.
    if (!m_fontUnsettled && f.ApplicationFont.GetPointSize() == size &&
        SameFont(f.QueryButton->GetFont(), f.ApplicationFont)) {
        RemeasureControls();
        return FitsAsLaidOut();
    }
    // The statement list stays out of the layout while the header is tried in a size that may not
    // fit: the toolkit would give it less room than its scroll bars need.
    const bool listShown = f.StatementList && f.StatementList->IsShown();
    // The window is not drawn while a size is tried: a trial is never seen, least of all the window
    // without its list, and the toolkit's turn below only lays out.
    const wxWindowUpdateLocker noDrawing(&f);
    if (listShown) f.StatementList->Hide();
    LayOutOnceShownIn(size);
    const bool fits = FitsAsLaidOut();
    if (listShown) {
        f.StatementList->Show();
        f.Layout();
    }
    return fits;
}

void HeaderLayout::ChangeGeneralSize(int size) {
    // Laid out once, in the new size: the window is not drawn in between.
    const wxWindowUpdateLocker noDrawing(&m_frame);
    LayOutOnceShownIn(size);
}

void HeaderLayout::LayOutOnceShownIn(int size) {
    Accounts& f = m_frame;
    const std::vector<FontProbe> probes = FontProbes(f.HeaderSizer, m_toolkitFonts);
    ApplyGeneralSize(size);
    // The toolkit measures the new texts only when it gets control back; user input stays queued
    // meanwhile, so no second press slips in. The header's least size, not where the layout put its
    // boxes: that holds before the window has been drawn in the new font.
    TurnToolkitKeepingInput();
    AwaitToolkitFont(probes);
    // The toolkit gives a control's size in the new font only from now on: the sizes kept from
    // before, the command buttons' captions, the check boxes' room and the header's arrangement are
    // measured again.
    RemeasureControls();
    m_fontUnsettled = false;
    m_toolkitFonts.clear();
}

void HeaderLayout::RemeasureControls() {
    Accounts& f = m_frame;
    std::vector<wxWindow*> windows;
    CollectWindows(f.HeaderSizer, windows);
    for (wxWindow* window : windows) window->InvalidateBestSize();
    FitCommandButtonsToFont();
    for (wxCheckBox* check : {f.PreviousMonthCheck, f.BankStatementCheck})
        SetCheckLabel(check, check->GetLabel());
    FitToTexts();
}

bool HeaderLayout::FitsAsLaidOut() {
    Accounts& f = m_frame;
    wxSize header = f.HeaderSizer->CalcMin();
    header.IncTo(EveryKindSize());
    return FontSizes::HeaderFits(header.GetWidth(), header.GetHeight(), f.WorkAreaSize.GetWidth(),
                                 f.WorkAreaSize.GetHeight(), f.ListHeightAllowance);
}

void HeaderLayout::FitGeneralSizeToWorkArea() {
    int& size = m_frame.General.preferences.applicationFontSize;
    const int stored = size;
    size = FontSizes::OpeningSize(stored, [this](int candidate) { return FitsAt(candidate); });
    OfferSizeButtons();
    // A size that did not fit leaves no room for a larger one.
    if (size < stored) m_frame.GeneralFontLargerButton->Disable();
}

void HeaderLayout::OfferSizeButtons() {
    if (!m_frame.GeneralFontSmallerButton) return; // the header is not built yet
    const UserPreferences& prefs = m_frame.General.preferences;
    // The largest size that fitted leaves no room for a larger one; a size at a bound shows the
    // button that would pass it grey, as when it was reached.
    m_frame.GeneralFontLargerButton->Enable(prefs.applicationFontSize < prefs.maxApplicationFontSize);
    m_frame.GeneralFontSmallerButton->Enable(FontSizes::CanShrink(prefs.applicationFontSize));
    m_frame.ListFontSmallerButton->Enable(FontSizes::CanShrink(prefs.listControlFontSize));
    m_frame.ListFontLargerButton->Enable(FontSizes::CanGrow(prefs.listControlFontSize));
}

void HeaderLayout::FitStatementList() {
    Accounts& f = m_frame;
    if (!f.StatementList) return;
    // The header grew or shrank with the general size: the list takes what is left of the work
    // area, as at the opening.
    const int height =
        std::max(FontSizes::kLeastListHeight,
                 f.WorkAreaSize.GetHeight() - f.HeaderSizer->GetSize().GetHeight() - f.ListHeightAllowance);
    const wxSize size(f.StatementList->GetSize().GetWidth(), height);
    f.StatementList->SetMinSize(size);
    f.StatementList->SetSize(size);
    if (f.MainSizer) f.MainSizer->Layout();
    const long lines = f.StatementList->GetItemCount();
    if (f.Statement().BankStatementMode() && lines > 0)
        f.StatementList->EnsureVisible(0);
    else if (lines >= 2)
        f.StatementList->EnsureVisible(lines - 1);
}
