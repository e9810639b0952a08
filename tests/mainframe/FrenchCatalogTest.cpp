// Every text the program passes through the catalog has its French translation: the sources'
// strings are extracted with xgettext and compared with the catalog the build merged.
#include <gtest/gtest.h>
#include <wx/arrstr.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include "tests/support/TempDataFolder.h"

namespace {

// The empty second argument makes wxFileName read the whole path as folders, so each RemoveLastDir
// takes off one folder and not a file name.
wxString SourceRoot() {
    wxFileName data(wxString(QX_TEST_DATA_DIR), "");
    data.RemoveLastDir(); // tests/data -> tests
    data.RemoveLastDir(); // tests -> the source root
    return data.GetPath();
}

TEST(FrenchCatalog, TranslatesEveryTextOfTheProgram) {
    TempDataFolder folder;
    const wxString root = SourceRoot();
    wxArrayString sources;
    for (const char* sub : {"platform", "common", "datastore", "mainframe", "statement", "entry", "pending",
                            "accounts", "reference", "shares", "reports", "exchange"}) {
        const wxString dir = root + "/" + sub;
        // GetAllFiles adds to the array it is given and goes down into subfolders, so one list
        // gathers the sources of all these folders, those under gui/ included.
        if (!wxDirExists(dir)) continue;
        wxDir::GetAllFiles(dir, &sources, "*.cpp");
        wxDir::GetAllFiles(dir, &sources, "*.h");
    }
    ASSERT_FALSE(sources.empty());
    const wxString list = folder.Path("sources.txt");
    {
        // The block closes the file before xgettext runs, so that the whole list is on disk and
        // not partly in a buffer.
        wxFFile f(list, "w");
        for (const wxString& s : sources) f.Write(s + "\n");
    }
    const wxString pot = folder.Path("quendrix.pot");
    wxArrayString out, err;
    const wxString extract = "xgettext --language=C++ --from-code=UTF-8 -k_ -kwxTRANSLATE -kwxPLURAL:1,2 "
                             "-kwxTRANSLATE_IN_CONTEXT:1c,2 "
                             "--force-po --no-location -o " +
                             pot + " -f " + list;
    ASSERT_EQ(wxExecute(extract, out, err, wxEXEC_SYNC), 0) << wxJoin(err, '\n');

    const wxString catalog = wxString(QX_BUILD_DIR) + "/fr/fr_FR.po";
    ASSERT_TRUE(wxFileName::FileExists(catalog));
    out.clear();
    err.clear();
    // msgcmp fails when a text of the template is missing from the catalog or untranslated there;
    // an entry that only the catalog holds brings no more than a warning.
    const long rc = wxExecute("msgcmp " + catalog + " " + pot, out, err, wxEXEC_SYNC);
    EXPECT_EQ(rc, 0) << "texts without a French translation in resources/fr/:\n" << wxJoin(err, '\n');
}

} // namespace
