/*
 * Exports a small wxGrid to a semicolon-separated CSV file, first into a folder that exists, then
 * into one that was never created. Both runs share the grid and a fixed clock, and a scripted
 * message box checks the text the user sees before the result is compared.
 */
#include "common/gui/GridCsvExportGui.h"

#include "platform/Drives.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/WxStringPrinter.h"
#include "tests/support/gui/WxTesting.h"

#include <memory>
#include <wx/file.h>
#include <wx/grid.h>

namespace {

// Checks the message shown and answers OK.
class ExpectMessage : public wxExpectModal<wxMessageDialog> {
public:
    explicit ExpectMessage(const wxString& message)
        : wxExpectModal<wxMessageDialog>(wxID_OK), m_message(message) {}

protected:
    int OnInvoked(wxMessageDialog* dlg) const override {
        EXPECT_EQ(dlg->GetMessage(), m_message);
        EXPECT_EQ(dlg->GetTitle(), "Message");
        return wxID_OK;
    }
    wxString m_message;
};

TEST(GridCsvExportGui, TheGridIsWrittenAndTheUserToldWhere) {
    TempDataFolder temp;
    const wxString folder = GridExportFolder(temp.Path("Quendrix"));
    platform::MakePrivateFolder(folder);
    std::unique_ptr<wxFrame> frame(new wxFrame(nullptr, wxID_ANY, "Members"));
    // The frame owns the grid as its child window and deletes it, so the raw pointer must not be
    // freed here.
    auto* grid = new wxGrid(frame.get(), wxID_ANY);
    grid->CreateGrid(2, 2);
    grid->SetColLabelValue(0, "Name");
    grid->SetColLabelValue(1, "Card");
    grid->SetCellValue(0, 0, "Paul");
    grid->SetCellValue(0, 1, "12");
    // Holds the separator, so it is expected in quotes; cell (1, 1) stays empty and gives the
    // row's closing ";;".
    grid->SetCellValue(1, 0, "Anne; Marie");

    const ExportClock clock = [] { return wxDateTime(15, wxDateTime::Jan, 2024, 10, 30); };
    // Joined without a separator, so the folder must already end with one.
    const wxString path = folder + "Members  Document produit le 2024-01-15 10h30.csv";
    bool written = false;
    wxTEST_DIALOG(written = ExportGridToCsv(*grid, folder, "Members", clock),
                  ExpectMessage("Writing the Excel CSV file to:\n\n" + path));
    EXPECT_TRUE(written);
    wxFile file(path);
    wxString text;
    ASSERT_TRUE(file.ReadAll(&text));
    EXPECT_EQ(
        text,
        "Members  Document produit le 2024-01-15 10h30\r\nName;Card;\r\nPaul;12;\r\n\"Anne; Marie\";;\r\n");

    // A file that cannot be written is never announced as written.
    const wxString missing = temp.Path("NoExcelDir");
    // The bounds lose their day: "2023-09-00" and "2024-08-32" give "2023-09 - 2024-08" in the
    // name.
    wxTEST_DIALOG(
        written = ExportGridToCsvWithSubtitle(*grid, missing, "GL", "2023-09-00", "2024-08-32", clock),
        ExpectMessage(
            "The file could not be written:\n\n" +
            platform::JoinPath(missing, "GL 2023-09 - 2024-08  Document produit le 2024-01-15 10h30.csv") +
            "\n\nthe file could not be created"));
    // Still true from the first export, so only the second call can have cleared it.
    EXPECT_FALSE(written);
}

} // namespace
