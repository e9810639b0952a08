/*
 * Gathers start-up checks, prompt texts and folder rules as free functions that keep no state
 * between calls. A CatalogFileState passes from CheckCatalogFile to CatalogPromptText, which words
 * it in French; both prompts end with the same tail. Folder strings end in "/", so the result of
 * ProgramFolderOf goes to HelpFolderOf, and that one's to FindHelpBook, by plain concatenation.
 */
#include "datastore/Startup.h"

#include "datastore/UpdateCheck.h"

#include <wx/arrstr.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/utils.h>

#include <algorithm>

CatalogFileState CheckCatalogFile(const wxString& path, long long expectedSize) {
    if (!wxFileName::FileExists(path)) return CatalogFileState::Missing;
    wxULongLong size = wxFileName::GetSize(path);
    // A file that exists but whose size cannot be read counts as Missing, so its prompt says
    // "inaccessible" rather than "inutilisable".
    if (size == wxInvalidSize) return CatalogFileState::Missing;
    return size.GetValue() == static_cast<unsigned long long>(expectedSize) ? CatalogFileState::ExpectedSize
                                                                             : CatalogFileState::WrongSize;
}

namespace {

wxString CatalogPromptTail() {
    // The wxString must come first: a literal plus kDefaultSiteAddress would add two pointers,
    // which does not compile.
    return wxString("\nL'application tentera de recharger une nouvelle version depuis le site ") +
           kDefaultSiteAddress + "\n\nRecharger ?";
}

} // namespace

wxString CatalogPromptText(CatalogFileState state, const wxString& canonicalLocaleName) {
    if (state == CatalogFileState::ExpectedSize) return wxString();
    wxString head = "Le fichier de traduction 'F*ile.mo' est ";
    head.Replace("F*ile", canonicalLocaleName);
    return head + (state == CatalogFileState::WrongSize ? "inutilisable." : "inaccessible.") + "\n\n" +
           CatalogPromptTail();
}

wxString SecondCatalogPromptText() {
    return "Le fichier de traduction 'fr/fr_FR.mo' est inaccessible." + CatalogPromptTail();
}

wxString FirstStartHintsText() {
    return wxString(_("Quendrix in a nutshell.\n\n")) +
           _("This application comes with a standard set of payment instruments, which can be modified "
             "(Management menu).\n\n") +
           _("Third parties and categories can be defined as needed when entering transactions.\n\n") +
           _("Amounts can be entered with a point or a comma.\n\n") +
           _("A checking or a savings account must be defined before a stocks account can be defined.\n\n") +
           _("Full help is avialble under 'Help' menu.");
}

wxString ProgramFolderOf(const wxString& executablePath) {
    wxString folder = wxFileName(executablePath).GetPath();
    if (folder.empty()) return folder;
    return folder.EndsWith("/") ? folder : folder + "/";
}

wxString HelpFolderOf(const wxString& programFolder, const wxString& languageCode) {
    return programFolder + languageCode + "/";
}

wxString FindHelpBook(const wxString& helpFolder, const wxString& canonicalLocaleName) {
    wxString own = helpFolder + canonicalLocaleName + ".zip";
    if (!canonicalLocaleName.empty() && wxFileName::FileExists(own)) return own;
    if (!wxDirExists(helpFolder)) return wxString();
    wxArrayString books;
    wxDir::GetAllFiles(helpFolder, &books, "*.zip", wxDIR_FILES);
    if (books.empty()) return wxString();
    // GetAllFiles promises no order; sorting makes the choice the same at each start.
    books.Sort();
    return books[0];
}

wxString DataFolderOnDriveRoot(const wxString& driveRoot, const wxString& folderName) {
    wxString root = driveRoot;
    while (root.length() > 1 && root.EndsWith("/")) root.RemoveLast();
    // The loop above stops at one character, so "/" is left for here: it becomes empty, and the
    // folder "Data" gives "/Data/", not "//Data/".
    if (root == "/") root.clear();
    return root + "/" + folderName + "/";
}

wxString UserLocaleFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        wxString value;
        // A variable set to an empty value is passed over, but "C" in LC_ALL ends the search
        // below, even when LANG says "fr_FR".
        if (!wxGetEnv(variable, &value) || value.empty()) continue;
        value = value.BeforeFirst('.').BeforeFirst('@');
        if (value == "C" || value == "POSIX") return wxString();
        return value;
    }
    return wxString();
}
