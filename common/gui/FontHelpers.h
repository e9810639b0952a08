// Fonts applied to whole window trees, and the common end of a dialog's OK.
#pragma once

#include <wx/font.h>

class wxDialog;
class wxSizer;
class wxStaticText;
class wxTreeCtrl;
class wxWindow;
class wxString;

// Sets the font on the window and all its descendants (depth first), then fits, lays out and
// redraws each of them.
void ApplyFontRecursively(wxWindow* window, const wxFont& font);
// Sets the font on the window and all its descendants where it differs, and nothing else: for a
// window that lays itself out once afterwards (a top-level window that is not shown yet still
// refits once shown, as after ApplyFontRecursively).
void SetFontOnTree(wxWindow* window, const wxFont& font);
// Gives a label the room its text takes in its own font (the toolkit measures it in its previous
// font until the window is shown).
void FitLabelToFont(wxStaticText* label);
// FitLabelToFont for every label of the window's tree (other top-level windows excepted), and the
// room of their text in their own font for its check boxes and radio buttons.
void FitLabelsToFont(wxWindow* window);
// Once the top-level window is shown, measures its controls again and grows it to fit them.
void RefitOnceShown(wxWindow* top);
// On a screen shorter than the top-level window's controls need, the stretching windows of its
// sizer (its lists) give up the height missing, down to 100 pixels each, so that the fields and
// buttons below them stay inside; the window's least size follows (its size is left to the caller). Returns whether any gave up.
bool StretchingWindowsGiveUpHeight(wxWindow* top);
// Whether the top-level window's controls now need other room than it has: sizing a shown window
// to the size it already has still asks the window manager, and waits for it.
bool NeedsResizing(wxWindow* top);
// Gives a check box or a radio button a new caption and the room that caption needs.
void SetCheckLabel(wxWindow* check, const wxString& label);
// A tree control born in its parent's font reports that font, yet measures and draws its items in
// the toolkit's until it is given a font that differs from the one it reports. Gives its items
// `font` (the one it was born in); call it before the first item is added. An invalid font leaves
// the tree as it is.
void GiveTreeItemsFont(wxTreeCtrl* tree, const wxFont& font);
// Whether two fonts draw alike, told without the toolkit: wxFont's own comparison of two fonts made
// apart measures the pixel size of each, a round of text layout per control compared.
bool SameFont(const wxFont& a, const wxFont& b);
// The General font (the dialogs' and the main window's header) in that point size.
wxFont GeneralFontOfSize(int pointSize);
// Sets the font on every window and static box of a sizer tree; nothing is laid out.
void ApplyFontToSizer(wxSizer* sizer, const wxFont& font);
// Ends a modal dialog with wxID_OK.
void EndModalOk(wxDialog* dialog);

// The font a dialog's controls were made in. Given before the controls exist, every control is
// created in it and measured once; filling the dialog then applies a font down its tree only when
// another one is asked for, since applying it afterwards costs as much again as creating the
// controls, and a second sizing.
class DialogFont {
public:
    // Before the controls are created; an invalid font leaves the toolkit's.
    void Adopt(wxWindow* dialog, const wxFont& font);
    // When the dialog is filled: the controls take `font` unless they already have it.
    void Follow(wxWindow* dialog, const wxFont& font);
    // The font the controls have; invalid while they have the toolkit's.
    const wxFont& Shown() const { return m_shown; }

private:
    wxFont m_shown;      // the font the controls have, valid once one was given
    bool m_given = false;
};
