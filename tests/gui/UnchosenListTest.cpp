// Lists that mean "nothing chosen": where the toolkit lacks a call they need, the program says so.
#include "common/gui/UnchosenList.h"

#include <cstring>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <vector>
#include <wx/log.h>

namespace {

// The warnings logged while it lives.
class CapturedWarnings : public wxLog {
public:
    // The previous target is kept so that the destructor can put it back; otherwise wxWidgets
    // would go on logging to an object that is gone.
    CapturedWarnings() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~CapturedWarnings() override { wxLog::SetActiveTarget(m_previous); }
    std::vector<wxString> warnings;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo&) override {
        // Records of other levels are dropped, so unrelated messages do not upset the count.
        if (level == wxLOG_Warning) warnings.push_back(message);
    }

private:
    wxLog* m_previous;
};

TEST(UnchosenList, AToolkitCallTheListsMissIsSaidByName) {
    CapturedWarnings log;
    EXPECT_TRUE(FindToolkitCallsForUnchosenLists([](const char* name) { return dlsym(RTLD_DEFAULT, name); }));
    EXPECT_EQ(log.warnings, std::vector<wxString>{});

    // One name fails while the others still resolve through dlsym, so exactly one warning must
    // follow. The full lookup above logged nothing, so the list needs no clearing in between.
    EXPECT_FALSE(FindToolkitCallsForUnchosenLists([](const char* name) -> void* {
        return std::strcmp(name, "gtk_tree_selection_set_mode") == 0 ? nullptr : dlsym(RTLD_DEFAULT, name);
    }));
    ASSERT_EQ(log.warnings.size(), 1u);
    EXPECT_EQ(log.warnings[0], "The lists of this program may choose their first row by themselves when they take "
                               "the focus: the graphical toolkit lacks gtk_tree_selection_set_mode.");
}

} // namespace
