// Stands for "no dialog at all": an optional expectation of a window that never appears, so that
// any dialog shown inside wxTEST_DIALOG is reported as unexpected, by its kind, instead of
// blocking the suite (wxTEST_DIALOG needs one expectation).
#pragma once

#include "tests/support/gui/WxTesting.h"

class NeverShown : public wxDialog {};
class ExpectNoDialog : public wxExpectModalBase<NeverShown, ExpectNoDialog> {
public:
    ExpectNoDialog() { m_isOptional = true; }

protected:
    int OnInvoked(NeverShown*) const override { return wxID_CANCEL; }
};
