// The main window.
#pragma once

#include <wx/frame.h>

class Accounts : public wxFrame {
public:
    Accounts();
};
