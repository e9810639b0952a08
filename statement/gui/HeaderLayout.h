// The main window's header: its controls, built with the frame or once it is on screen, and their
// fit to the screen and to the General font size. The controls stay the frame's members, where the
// displays fill them; how they are built and arranged is decided here, from the texts and fonts
// alone, so that trying a size and going back to the previous one leaves the header as it was.
#pragma once

#include <cstdint>
#include <map>
#include <wx/font.h>
#include <wx/string.h>

class Accounts;
class wxBoxSizer;
class wxWindow;

class HeaderLayout {
public:
    explicit HeaderLayout(Accounts& frame) : m_frame(frame) {}
    HeaderLayout(const HeaderLayout&) = delete;
    HeaderLayout& operator=(const HeaderLayout&) = delete;

    // The header's controls and their first layout; nothing once they exist. The start-up sequence
    // calls it first, for a timer that fired before the frame was idle.
    void Build();
    // Widens the header's boxes and search box to their texts in the current fonts, and lays out.
    void FitToTexts();
    // Gives the Query, Reorder, Undo and Accounts buttons the room of their captions in their
    // present font; for a change of font only.
    void FitCommandButtonsToFont();
    // True once the header has been rearranged to fit a narrow work area.
    bool IsCompact() const { return m_compact; }

    // The title of a share account's header: its current account with that account's balance. The
    // name gives way (cut with an ellipsis, the whole title in the tooltip) where the line would
    // otherwise be wider than the screen, so that the header fits at the size the user chose. The
    // balance is written with the preferred separator (`comma`).
    void ShowAssociatedAccount(const wxString& account, int64_t balance, const wxString& currency,
                               bool comma);

    // The font of the header's controls, with the frame's header and title fonts derived from it.
    void ApplyFont(const wxFont& font);
    // The General size applied to the dialogs' font and the header.
    void ApplyGeneralSize(int size);
    // Lays the window out in that General size and tells whether the header then fits the work area,
    // leaving the statement list its least height, whatever account it shows: the widest texts of
    // every kind of account are measured too, so that the size found holds when another account is
    // shown or the program starts on another one.
    bool FitsAt(int size);
    // A General size chosen with a size button: the header laid out in it as the toolkit measures
    // its controls in it, whatever fonts and texts it showed before (a fit made before the toolkit
    // shows the new font arranges the header for the size before).
    void ChangeGeneralSize(int size);
    // At an opening: the stored General size, or the largest smaller one whose header fits this
    // screen (the stored size is kept for a larger screen); the size buttons enabled as the sizes
    // allow.
    void FitGeneralSizeToWorkArea();
    // The size buttons enabled as the stored sizes allow, before the opening has fitted the General
    // size to the screen: a message shown meanwhile has the header behind it.
    void OfferSizeButtons();
    // The statement list's height after the header changed size.
    void FitStatementList();

private:
    void CreateControls();
    // ApplyGeneralSize, then the header measured again once the toolkit shows that size.
    void LayOutOnceShownIn(int size);
    // The frame's title and header fonts, from the General font.
    void DeriveHeaderFonts(const wxFont& font);
    // The header's boxes as wide as their captions need, whatever room GTK last gave them.
    void FitBoxesToLabels();
    void FitToWorkArea();
    // The sizes kept from before, the command buttons' captions, the check boxes' room and the
    // header's arrangement measured again.
    void RemeasureControls();
    // Whether the header as it is laid out now fits the work area, whatever account it shows.
    bool FitsAsLaidOut();
    // The header's least size with the widest texts any kind of account shows in it: the captions,
    // balances of nine digits, the hints and the account line of each kind with its name cut short.
    wxSize EveryKindSize();
    // The widest account line a kind of account shows, its name cut to its least.
    int WidestAccountLine() const;
    // Undoes what FitToWorkArea did for other texts or another font.
    void RestoreWideLayout();
    // A share account's title is on the account line, as ShowAssociatedAccount last wrote it.
    bool AssociatedTitleShown() const;
    void FitAssociatedTitle(int available);
    // The account's name gives way where the account line would be wider than the screen.
    void FitAccountName(int available);

    Accounts& m_frame;
    // The balances' column of the header, where the font-size box goes on a narrow screen.
    wxBoxSizer* m_balancesColumn = nullptr;
    bool m_compact = false;
    bool m_fitPending = false;
    // A font was given to the header's controls after they were made: the toolkit measures them in
    // it only once it has drawn them again.
    bool m_fontUnsettled = false;
    // Meanwhile, the font each of those controls had before: the one the toolkit may still measure
    // it in (a dialog shown over the window, or a frame drawn a moment ago, holds the next frame
    // back).
    std::map<wxWindow*, wxFont> m_toolkitFonts;
    // The header is measured by its texts' extents, not by the toolkit's sizes of its controls.
    bool m_byTextExtents = false;
    // The header's font when it was last measured again on screen (FitToTexts).
    wxFont m_measuredOnScreen;
    // The hint under the balances as the display set it, and as it was last wrapped.
    wxString m_hintUnwrapped, m_hintWrapped;
    // The share account's title, and the text last shown for it; a label set by another display
    // ends it.
    struct AssociatedTitle {
        wxString account;
        int64_t balance = 0;
        wxString currency;
        bool comma = true;
        wxString shown;
    } m_title;
};
