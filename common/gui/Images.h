// The XPM images compiled into the program, looked up by their file names.
#pragma once

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/string.h>

// "ecb32.xpm", "AddDoc48.xpm", "printer_new.xpm", "xls.xpm", "plus.xpm", "minus.xpm", "up.xpm",
// "down.xpm", "left.xpm", "right.xpm", "Del.xpm", "ShowDate.xpm", "A.xpm"; a null bitmap for any other name.
wxBitmap CompiledBitmap(const wxString& name);
// The same image as an icon (every dialog's icon is "ecb32.xpm"); a null icon for an unknown name.
wxIcon CompiledIcon(const wxString& name);
