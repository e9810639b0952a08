// The toolkit's file and folder choosers open at a size they remember or measure from the font,
// which can be taller and wider than a small screen (their name field and buttons then lie off
// it). Every chooser the program opens goes through here first.
#pragma once

class wxDialog;

// Gives the chooser a size inside the work area, centred in it, and keeps it there once shown.
void FitChooserToScreen(wxDialog& chooser);
