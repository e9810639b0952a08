// Scripts for the composite amount dialogs opened from another dialog: the item editor writes
// one item, changes an item's amount or deletes its item; the composite dialog runs the test's
// steps and then OK's work, as a user who presses OK.
#pragma once

#include "entry/gui/CompositeAmount.h"
#include "entry/gui/CompositeAmountItem.h"
#include "tests/support/gui/ScriptedDialog.h"

#include <functional>
#include <wx/textctrl.h>

inline ExpectScripted<CompositeAmountItem> NewItem(const wxString& designation, const wxString& amount) {
    return ExpectScripted<CompositeAmountItem>([designation, amount](CompositeAmountItem* e) {
        e->DateText->ChangeValue("06-03-2024");
        e->DesignationText->ChangeValue(designation);
        e->InstrumentText->ChangeValue("Check");
        e->CategoryText->ChangeValue("Food");
        e->AmountText->SetValue(amount);
        return e->CommitItem() ? wxID_OK : wxID_CANCEL;
    });
}
inline ExpectScripted<CompositeAmountItem> ItemAmount(const wxString& amount) {
    return ExpectScripted<CompositeAmountItem>([amount](CompositeAmountItem* e) {
        e->AmountText->SetValue(amount);
        return e->CommitItem() ? wxID_OK : wxID_CANCEL;
    });
}
inline ExpectScripted<CompositeAmountItem> DeleteTheItem() {
    return ExpectScripted<CompositeAmountItem>([](CompositeAmountItem*) { return kCompositeDeleteResult; });
}
inline ExpectScripted<CompositeAmount> Composite(const std::function<void(CompositeAmount*)>& steps) {
    return ExpectScripted<CompositeAmount>([steps](CompositeAmount* c) {
        steps(c);
        return c->CommitOk() ? wxID_OK : wxID_CANCEL;
    });
}
