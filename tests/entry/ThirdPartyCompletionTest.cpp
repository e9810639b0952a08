#include "entry/ThirdPartyCompletion.h"

#include "tests/support/WxStringPrinter.h"

#include <gtest/gtest.h>

namespace {

// The field as the dialog keeps it: each step's text replaces it when the step sets one.
struct Field {
    explicit Field(const wxArrayString& names) : completion(names) {}
    CompletionStep Type(int charCode, int keyCode = 0) {
        CompletionStep step = completion.Key(charCode, keyCode, text);
        if (step.setText) {
            text = step.text;
            caret = step.caret;
        }
        return step;
    }
    CompletionStep Backspace() { return Type(8, kCompletionBackspace); }
    ThirdPartyCompletion completion;
    wxString text;
    long caret = 0;
};

wxArrayString Names(std::initializer_list<const char*> names) {
    wxArrayString out;
    for (const char* n : names)
        out.Add(n);
    return out;
}

TEST(ThirdPartyCompletion, CompletesExtendsAndFallsBackToANewName) {
    const wxArrayString names = Names({"Alpha", "Dubois", "Dupont", "Durand"});
    Field field(names);
    field.Type('d');
    CompletionStep step = field.Type('u');
    EXPECT_TRUE(step.matched);
    EXPECT_EQ(field.text, "Dubois");
    EXPECT_EQ(field.caret, 2);
    step = field.Type('p');
    EXPECT_EQ(step.name, "Dupont");
    EXPECT_EQ(field.text, "Dupont");
    EXPECT_EQ(field.caret, 3);
    EXPECT_TRUE(field.completion.KnownThirdParty());
    step = field.Type('x');
    EXPECT_FALSE(step.matched);
    EXPECT_TRUE(step.newThirdParty);
    EXPECT_TRUE(field.completion.NewThirdParty());
    EXPECT_FALSE(field.completion.KnownThirdParty());
    EXPECT_EQ(field.text, "Dupx");
    EXPECT_EQ(field.caret, 4);
    // Back to a listed prefix: the search starts again from the first name.
    step = field.Backspace();
    EXPECT_EQ(step.name, "Dupont");
    EXPECT_EQ(field.completion.TypedPrefix(), "Dup");
}

TEST(ThirdPartyCompletion, BackspaceToEmptyRestartsAtTheFirstName) {
    const wxArrayString names = Names({"Dubois", "Dupont"});
    Field field(names);
    for (int c : {'d', 'u', 'p'})
        field.Type(c);
    field.Backspace();
    field.Backspace();
    const CompletionStep step = field.Backspace();
    EXPECT_TRUE(step.cleared);
    EXPECT_FALSE(step.searched);
    EXPECT_EQ(field.text, "");
    EXPECT_EQ(field.completion.TypedLength(), 0);
    EXPECT_EQ(field.completion.CompletionIndex(), -1);
    // An extra backspace on the empty field stays at zero.
    field.Backspace();
    EXPECT_EQ(field.completion.TypedLength(), 0);
    field.Type('D');
    EXPECT_EQ(field.text, "Dubois");
}

TEST(ThirdPartyCompletion, ArrowsAndOtherControlKeys) {
    const wxArrayString names = Names({"Dubois", "Dupont"});
    Field field(names);
    EXPECT_TRUE(field.Type(0, kCompletionRight).handled); // nothing typed: nothing to accept
    EXPECT_FALSE(field.Type(9, 9).handled);               // tab is ignored
    field.Type('d');
    // The right arrow takes the next completed character into the prefix.
    CompletionStep step = field.Type(0, kCompletionRight);
    EXPECT_EQ(field.completion.TypedPrefix(), "Du");
    EXPECT_EQ(step.name, "Dubois");
    // The left arrow shortens the prefix and keeps the field's text.
    step = field.Type(0, kCompletionLeft);
    EXPECT_EQ(field.completion.TypedPrefix(), "D");
    EXPECT_EQ(field.text, "Dubois");
}

TEST(ThirdPartyCompletion, CaseIsIgnoredAndANewNameTakesItsProperCase) {
    const wxArrayString names = Names({"O'Hara"});
    Field field(names);
    for (int c : {'o', '\''})
        field.Type(c);
    EXPECT_EQ(field.text, "O'Hara");
    Field other(names);
    for (int c : {'a', 'n', 'n', 'e', ' ', 'm'})
        other.Type(c);
    EXPECT_TRUE(other.completion.NewThirdParty());
    EXPECT_EQ(other.text, "Anne M");
}

} // namespace
