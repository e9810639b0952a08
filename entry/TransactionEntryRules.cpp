/*
 * Computes what the transaction dialog should show or allow from the texts it is handed, returning
 * results in small structs and keeping no state. Two vocabularies meet here: stored English names,
 * used to recognise instruments and account types, and translated labels, used for what the user
 * sees and for the categories compared. Parallel lists joined by position lead from one to the
 * other, so both lists of a pair must keep the same order. JudgeThirdParty feeds EvaluateButtons,
 * and LayOutMostUsed supplies the layout that ThirdPartyRows and IsMostUsedRow depend on.
 */
#include "entry/TransactionEntryRules.h"

#include "common/Dates.h"
#include "common/TextHelpers.h"
#include "entry/EntryContext.h"
#include "entry/Prototypes.h"
#include "entry/StoredTransaction.h"

#include <algorithm>
#include <optional>

#include <wx/datetime.h>
#include <wx/intl.h>

// Only marked for extraction here; the text is translated when used and "*" replaced afterwards,
// because the catalogue is searched with the "*" still in place.
const char* const kAccountNameRefusal =
    wxTRANSLATE("'*' is the name of an account.\n\nTo credit an account, use the 'Account to account' "
                "button.\nOtherwise, use a different name for the third party, or change the account name "
                "(Entry 'Accounts' in the 'Management' menu).");
const char* const kOneYearEndValueMessage = wxTRANSLATE("Only one transaction '*' can be recorded each year");
const char* const kMostUsedSeparator = "--------------------";

namespace {

const char* const kInvestment = wxTRANSLATE("Investment");
const char* const kAdvance = wxTRANSLATE("Advance");
const char* const kBuyUp = wxTRANSLATE("Buy up");
// Compared with stored names only, so it is not marked for translation.
const char* const kClientCheck = "Client check";

wxString Translated(const char* term) {
    return wxGetTranslation(term);
}

// The stored name at the position of `text` among the translated terms; "" when not there.
wxString EnglishOf(const wxString& text, const wxArrayString* translated, const wxArrayString* english) {
    if (!translated || !english) return wxString();
    // If two terms share a translation, the first position wins. The size check covers an English
    // list shorter than the translated one.
    const int at = translated->Index(text);
    if (at == wxNOT_FOUND || at >= static_cast<int>(english->size())) return wxString();
    return (*english)[at];
}

wxString DirectionOfName(const wxString& stored, const wxArrayString& names,
                         const wxArrayString& directions) {
    // Names and directions are parallel lists; a name beyond the end of the directions counts as
    // having none.
    const int at = names.Index(stored);
    if (at == wxNOT_FOUND || at >= static_cast<int>(directions.size())) return wxString();
    return directions[at];
}

// "Checking Pro" is left out on purpose of this test: EvaluateButtons gives it its own branch with
// ledger and bank conditions.
bool IsCashType(const wxString& type) {
    return type == "Checking" || type == "Savings" || type == "Life Insurance" || type == "Loan";
}

} // namespace

ThirdPartyJudgement JudgeThirdParty(const EntryRulesState& state) {
    ThirdPartyJudgement j;
    // Only leading blanks go. Trailing ones stay, so a name followed by a blank does not equal the
    // account's name.
    const wxString name = wxString(state.thirdParty).Trim(false);
    if (name.empty()) return j;
    const bool namesAccount =
        (state.otherAccounts && state.otherAccounts->Index(name, true) != wxNOT_FOUND) ||
        name == state.account;
    // An account's name is legitimate when the category is the translated account transfer.
    const bool suspect = namesAccount && state.category != Translated(kAccountTransferTerm);
    // These two categories also let an account's name through. They have the form
    // ChooseInstrumentLine builds for "Advance" and "Buy up" on a life insurance account, so the
    // two places must keep the same "Investment:" prefix and separator.
    const wxString investment = Translated(kInvestment) + ":";
    if (suspect && state.category != investment + Translated(kBuyUp) &&
        state.category != investment + Translated(kAdvance)) {
        j.message = wxGetTranslation(kAccountNameRefusal);
        j.message.Replace("*", name);
        return j;
    }
    j.accepted = true;
    return j;
}

ButtonStates EvaluateButtons(const EntryRulesState& state) {
    ButtonStates b;
    const ThirdPartyJudgement judged = JudgeThirdParty(state);
    // Set before the account type is looked at, so a refusal is reported even for a type whose
    // buttons are left alone.
    b.refusal = judged.message;
    const bool complete = judged.accepted && state.amountAccepted && !state.amount.empty() &&
                          !state.date.empty() && !state.instrument.empty() && !state.category.empty();
    if (IsCashType(state.accountType)) {
        b.changeButtons = true;
        b.showRepetition = true;
        b.okEnabled = complete;
        b.repetitionEnabled = complete;
    } else if (state.accountType == "Checking Pro") {
        b.changeButtons = true;
        bool acceptable = complete && state.ledgerAccepted;
        // The bank is required only for a client check and only when the year starts in January;
        // with another first month it is not looked at. The shown instrument is turned back into
        // its stored name first, since the field holds a translation.
        if (acceptable && state.firstMonth == 1 &&
            EnglishOf(state.instrument, state.translatedTerms, state.englishTerms) == kClientCheck)
            acceptable = !state.bank.empty();
        b.okEnabled = acceptable;
        // A group head can be confirmed but not repeated.
        b.repetitionEnabled = acceptable && !state.groupHead;
    }
    return b;
}

// With rows 20 high, a screen of 800 and a dialog of 400, a row at 100 leaves 800 - 60 - 100 - 10
// = 630, so the top is 100 + 60 + 10 = 170. A row at 600 leaves only 130, so the top is 600 + 40 -
// 400 = 240. A dialog too tall for that space starts at 0.
int DialogTopBesideRow(int rowY, int rowHeight, int screenHeight, int dialogHeight) {
    if (screenHeight - 3 * rowHeight - rowY - rowHeight / 2 > dialogHeight)
        return rowY + 3 * rowHeight + rowHeight / 2;
    const int above = rowY + 2 * rowHeight - dialogHeight;
    return above < 0 ? 0 : above;
}

MostUsedLayout LayOutMostUsed(int lastFittingRow, size_t mostUsedCount) {
    MostUsedLayout l;
    if (mostUsedCount == 0) return l;
    // For a last fitting row of 10 and 12 names, room is 8: names take rows 0 to 7, the separator
    // row 8, and the full list starts at 9. With a last row of 2 or less no name is shown, but the
    // separator still is and the full list starts at 1.
    const int room = lastFittingRow - 2 < 0 ? 0 : lastFittingRow - 2;
    l.shown = std::min(mostUsedCount, static_cast<size_t>(room));
    l.separator = true;
    l.firstFullListRow = static_cast<int>(l.shown) + 1;
    return l;
}

wxArrayString ThirdPartyRows(const MostUsedLayout& layout, const wxArrayString* mostUsed,
                             const wxArrayString* thirdParties) {
    wxArrayString rows;
    // Either list may be null and then adds no rows; the size check also covers a layout worked
    // out for more names than are passed.
    for (size_t i = 0; mostUsed && i < layout.shown && i < mostUsed->size(); ++i)
        rows.Add((*mostUsed)[i]);
    if (layout.separator) rows.Add(kMostUsedSeparator);
    if (thirdParties)
        for (const wxString& name : *thirdParties)
            rows.Add(name);
    return rows;
}

bool IsMostUsedRow(int row, int firstFullListRow) {
    // The separator sits at firstFullListRow - 1, so it is excluded. Without a separator the bound
    // is -1 and no row qualifies.
    return row != wxNOT_FOUND && row >= 0 && row < firstFullListRow - 1;
}

PrototypeFill FillFromPrototype(const wxString& thirdParty, const wxArrayString* protoThirdParties,
                                const wxArrayString* protoInstruments, const wxArrayString* protoCategories,
                                const wxArrayString* protoBanks, const wxArrayString& offeredNames,
                                const wxArrayString& offeredDirections, const wxString& cardPaymentSystem,
                                const wxArrayString* translatedTerms, const wxArrayString* englishTerms) {
    PrototypeFill fill;
    const std::optional<PrototypeRow> proto =
        FindPrototype(thirdParty, protoThirdParties, protoInstruments, protoCategories, protoBanks);
    if (!proto) return fill;
    fill.found = true;
    // An instrument not offered for this account type stops the fill: found stays true, but
    // category, bank and direction remain empty, so the caller has to test instrumentOffered too.
    if (offeredNames.Index(proto->instrument) == wxNOT_FOUND) {
        fill.instrumentOffered = false;
        return fill;
    }
    fill.instrumentLabel = TermLabel(proto->instrument, translatedTerms, englishTerms);
    if (proto->instrument == kClientCheck) fill.bank = proto->bank;
    // Looked up under the prototype's own name, before the card payment system is replaced by the
    // card debit below, because the offered lists are searched for that name.
    fill.direction = DirectionOfName(proto->instrument, offeredNames, offeredDirections);
    fill.instrument = proto->instrument;
    if (!cardPaymentSystem.empty() && proto->instrument == cardPaymentSystem) fill.instrument = kCardDebit;
    fill.category = proto->category;
    return fill;
}

wxArrayString InstrumentFieldLabels(const wxArrayString* offeredLabels, const wxArrayString* storedNames,
                                    const wxArrayString* translatedTerms, const wxArrayString* englishTerms) {
    wxArrayString labels;
    const auto add = [&labels](const wxString& label) {
        // Order of first appearance is kept, and labels differing only in case count as different.
        if (!label.empty() && labels.Index(label, true) == wxNOT_FOUND) labels.Add(label);
    };
    if (offeredLabels)
        for (const wxString& label : *offeredLabels) add(label);
    if (storedNames)
        for (const wxString& name : *storedNames) add(TermLabel(name, translatedTerms, englishTerms));
    add(TermLabel(kCardDebit, translatedTerms, englishTerms));
    return labels;
}

InstrumentChoice ChooseInstrumentLine(const InstrumentChoiceInput& in) {
    InstrumentChoice c;
    c.label = in.label;
    c.instrument = EnglishOf(in.label, in.translatedTerms, in.englishTerms);
    // A label with no translated term stands as its own stored name, and the direction lookup then
    // uses it.
    if (c.instrument.empty()) c.instrument = in.label;
    if (in.offeredNames && in.offeredDirections)
        c.direction = DirectionOfName(c.instrument, *in.offeredNames, *in.offeredDirections);

    // Tested first and on the picked label itself, so it overrides whatever the lookups above
    // found. The system's name survives only in the note: with "Lunch" already there, the note
    // becomes the label, " - " and "Lunch". The direction is always a debit.
    if (!in.cardPaymentSystem.empty() && in.label == in.cardPaymentSystem) {
        c.kind = InstrumentChoice::Kind::CardPayment;
        c.note = in.noteText.empty() ? in.label : in.label + " - " + in.noteText;
        c.instrument = kCardDebit;
        c.label = TermLabel(kCardDebit, in.translatedTerms, in.englishTerms);
        c.direction = "D";
        return c;
    }
    // Has to come before the valuation case, which would accept the same instrument. Instrument,
    // label and direction are emptied so that the refused choice leaves nothing to apply.
    if (c.instrument == kYearEndValue && in.yearEndValueExists) {
        c.kind = InstrumentChoice::Kind::RefusedYearEnd;
        c.instrument.clear();
        c.label.clear();
        c.direction.clear();
        c.message = wxGetTranslation(kOneYearEndValueMessage);
        c.message.Replace("*", Translated(kYearEndValue));
        return c;
    }
    if (c.instrument == kYearEndValue || c.instrument == kUpdateValue) {
        c.kind = InstrumentChoice::Kind::Valuation;
        c.thirdParty = in.accountBank;
        // The label is translated afresh from the stored term, and the category takes the same
        // text.
        c.label = Translated(c.instrument == kYearEndValue ? kYearEndValue : kUpdateValue);
        c.category = c.label;
        c.note = Translated("Recorded value: ") + in.amountText;
        c.bankStatement = true;
        c.treeEnabled = false;
        return c;
    }
    if (c.instrument == "Advance" || c.instrument == "Buy up") {
        c.kind = InstrumentChoice::Kind::PaidOut;
        c.treeEnabled = false;
        // Other account types get no category from this choice. The result is one of the
        // categories that JudgeThirdParty accepts beside an account's name.
        if (in.accountType == "Life Insurance") c.category = Translated(kInvestment) + ":" + in.label;
        return c;
    }
    return c;
}

wxString GroupCategoryFor(const wxString& direction) {
    // Anything other than "D", an empty direction included, gives the credits.
    return Translated(direction == "D" ? kGroupedDebits : kGroupedCredits);
}

int ThirdPartyLetterRow(const wxArrayString& rows, int from, wxChar letter) {
    // The search does not wrap round: a letter found only above the starting row gives -1. A
    // negative start counts as 0.
    for (size_t i = from < 0 ? 0 : from; i < rows.size(); ++i) {
        if (rows[i].empty() || UpperChar(rows[i][0]) != UpperChar(letter)) continue;
        // With rows "Martin", separator, "Abel", "Martin", a search for M from row 2 finds row 3,
        // then returns row 0, which holds the same text.
        for (size_t top = 0; top < rows.size(); ++top)
            if (rows[top].IsSameAs(rows[i], false)) return static_cast<int>(top);
        return static_cast<int>(i);
    }
    return -1;
}

BankCompletion CompleteBank(const wxArrayString& banks, const wxString& fieldText, long caret) {
    BankCompletion c;
    if (fieldText.empty() || caret <= 0) {
        c.cleared = true;
        return c;
    }
    // Text right of the caret is left out, as it may be the rest of an earlier completion:
    // "banque" with the caret at 2 searches for "ba".
    const wxString prefix = fieldText.Left(caret).Lower();
    for (size_t i = 0; i < banks.size(); ++i) {
        if (banks[i].Lower().StartsWith(prefix)) {
            c.row = static_cast<int>(i);
            c.text = banks[i];
            c.caret = caret;
            return c;
        }
    }
    // A new bank's name keeps its letters as typed (accents and inner capitals of a proper name);
    // only its first letter is raised.
    const wxString typed = fieldText.Left(caret);
    // The typed part cannot be empty here, since an empty field or a caret at 0 has already
    // returned. Text after the caret is dropped.
    c.text = wxString(UpperChar(typed[0])) + typed.Mid(1);
    c.caret = static_cast<long>(c.text.length());
    return c;
}

wxString BankStatementMark(const wxString& openingMark) {
    return openingMark.empty() ? wxString("r") : openingMark;
}

EntryCalendar PlanEntryCalendar(const EntryCalendarInput& in) {
    int firstYear = in.firstYear, lastYear = in.lastYear;
    // Labels are either one year or two joined by a dash. "2021-2022" as oldest and "2023-2024" as
    // newest give 2021 and 2024; a plain "2023" serves for both ends. A label that does not parse
    // leaves the year passed in.
    if (in.modify && in.yearLabels && !in.yearLabels->empty()) {
        long y = 0;
        if (in.yearLabels->front().Left(4).ToLong(&y)) firstYear = static_cast<int>(y);
        const wxString newest = in.newestYearLabel.empty() ? in.yearLabels->back() : in.newestYearLabel;
        if ((newest.length() == 4 ? newest : newest.AfterFirst('-')).ToLong(&y))
            lastYear = static_cast<int>(y);
    }
    wxString wanted = in.todayIso;
    bool lastMonthInLastYear = false;
    int year = 0, month = 0, day = 0;
    // The row's own date takes precedence over the previous-month mode.
    if (in.modify && !in.operationDate.empty()) {
        wanted = in.operationDate;
    } else if (in.previousMonth && ParseIsoDate(in.todayIso, year, month, day)) {
        // January steps back to December of the year before: "2024-01-15" gives "2023-12-01".
        // Using the first day avoids dates such as 31 February.
        const wxString lastMonth = month == 1 ? wxString::Format("%04d-12-01", year - 1)
                                              : wxString::Format("%04d-%02d-01", year, month - 1);
        // This first plan, made for today, only supplies the open year's limits and shows whether
        // today lies inside them. ISO dates sort as text in date order, so plain string
        // comparisons are enough. For a year that has ended, the first eight characters of
        // "2023-12-31" plus "01" give "2023-12-01".
        const YearCalendar open = PlanYearCalendar(in.firstMonth, in.lastMonth, firstYear, lastYear, in.todayIso);
        if (lastMonth >= open.firstDay && lastMonth <= open.lastDay) {
            wanted = lastMonth;
        } else if (open.shownDay == in.todayIso) {
            // Today is in the year's first month: last month belongs to the year before.
            lastMonthInLastYear = true;
        } else if (in.todayIso > open.lastDay) {
            // The year has ended: its last month is the one whose statement comes last.
            wanted = open.lastDay.Left(8) + "01";
        }
        // A year not begun opens on its first day, its nearest to last month.
    }
    EntryCalendar calendar;
    // Planned again, now for the day finally wanted; both plans must receive the same months and
    // years, or the checks above would not hold for this result.
    const YearCalendar planned = PlanYearCalendar(in.firstMonth, in.lastMonth, firstYear, lastYear, wanted);
    calendar.firstDay = planned.firstDay;
    calendar.lastDay = planned.lastDay;
    calendar.shownDay = planned.shownDay;
    calendar.lastMonthInLastYear = lastMonthInLastYear;
    return calendar;
}

wxString LastMonthInLastYearMessage(int lastMonth) {
    // Any value outside 1 to 12 is read as December, which also keeps the array index below in
    // range.
    if (lastMonth < 1 || lastMonth > 12) lastMonth = 12;
    // "For <month>" takes the month with its own words in each language: French says "le mois de
    // décembre" but "le mois d'août", so the phrase is translated whole, month by month.
    static const char* const monthPhrases[] = {wxTRANSLATE_IN_CONTEXT("the month of", "January"),
                                               wxTRANSLATE_IN_CONTEXT("the month of", "February"),
                                               wxTRANSLATE_IN_CONTEXT("the month of", "March"),
                                               wxTRANSLATE_IN_CONTEXT("the month of", "April"),
                                               wxTRANSLATE_IN_CONTEXT("the month of", "May"),
                                               wxTRANSLATE_IN_CONTEXT("the month of", "June"),
                                               wxTRANSLATE_IN_CONTEXT("the month of", "July"),
                                               wxTRANSLATE_IN_CONTEXT("the month of", "August"),
                                               wxTRANSLATE_IN_CONTEXT("the month of", "September"),
                                               wxTRANSLATE_IN_CONTEXT("the month of", "October"),
                                               wxTRANSLATE_IN_CONTEXT("the month of", "November"),
                                               wxTRANSLATE_IN_CONTEXT("the month of", "December")};
    // The context must match the one in the table above, or the lookup falls back to the English
    // month. The empty domain searches all loaded catalogues.
    const wxString month = wxGetTranslation(monthPhrases[lastMonth - 1], wxString(), "the month of");
    // A year ending in December is a calendar year; any other one ends in a month of this calendar
    // year, which "last year" would not name.
    wxString text =
        lastMonth == 12
            ? _("For * of last year, please select last year in Years menu")
            : _("For * of the previous exercise, please select the previous exercise in Years menu");
    // Filled in after translation, so each translated sentence must keep its "*". For month 8 the
    // English text begins "For August of the previous exercise".
    text.Replace("*", month);
    return text;
}
