// The parts of the start-up sequence that need no display: the translation catalog check and
// its prompts, the first-start hints, where help and the data folder live.
#pragma once

#include <wx/string.h>

// Host of the program's web site, named in the catalog prompts.

enum class CatalogFileState {
    ExpectedSize, // present with the size the build produced: no prompt
    WrongSize,
    Missing,
};
CatalogFileState CheckCatalogFile(const wxString& path, long long expectedSize);

// The French prompt for a catalog that did not load (shown as it stands, not translated), or an
// empty text for ExpectedSize.
wxString CatalogPromptText(CatalogFileState state, const wxString& canonicalLocaleName);
// The second prompt, due after a Yes to the first.
wxString SecondCatalogPromptText();

// The translated hints shown once, on the run that created the data folder.
wxString FirstStartHintsText();

// The folder of the program file, with a trailing "/".
wxString ProgramFolderOf(const wxString& executablePath);
// The program folder followed by the language code and "/" (the language code alone and "/"
// when the program folder is empty).
wxString HelpFolderOf(const wxString& programFolder, const wxString& languageCode);
// The help book of the language: the help folder's "<canonical locale name>.zip", or, when that is
// missing (a variant of the language, as "en_GB"), the first ".zip" book of the help folder.
// Empty when the folder holds none.
wxString FindHelpBook(const wxString& helpFolder, const wxString& canonicalLocaleName);

// The data folder on a drive: "<drive root>/<folder name>/".
wxString DataFolderOnDriveRoot(const wxString& driveRoot, const wxString& folderName);

// The user's locale as the environment names it (LC_ALL, then LC_MESSAGES, then LANG), without
// its encoding or modifier ("fr_FR.UTF-8" gives "fr_FR"); empty for "C", "POSIX" or none.
wxString UserLocaleFromEnvironment();
