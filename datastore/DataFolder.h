// Where the data lives: the data folder found again on the drives at each start, and Import base,
// which copies a data folder made under the other user-interface language into a sibling folder
// bearing this language's form of the name.
#pragma once

#include <vector>
#include <wx/string.h>

// The first drive, in the order of the letters given, whose root holds a folder of that name, as
// "<drive root>/<name>/"; empty when no drive holds one. Only that form of the name is looked for.
wxString FindDataFolderOnDrives(const wxString& folderName, const wxString& driveLetters);

// The folder path without its trailing "/" ("/" itself stays), as shown to the user.
wxString FolderWithoutTrailingSlash(const wxString& folder);

// A file name whose leading part is `fromName` takes `toName` in its place; any other name is kept.
// Only the start of the name is looked at, never the folders above it.
wxString RenameLeadingName(const wxString& fileName, const wxString& fromName, const wxString& toName);

enum class ImportRefusal {
    None,
    SourceMissing,  // the chosen folder does not exist
    SourceIsTarget, // the folder would be copied onto itself
    OpenDataFolder, // the source or the target is the data folder in use
};

struct ImportCopy {
    wxString source; // full path of a file under the chosen folder
    wxString target; // the same relative path under the target folder, its name renamed
};

struct ImportBasePlan {
    wxString sourceFolder; // the chosen folder, without trailing "/"
    wxString targetName;   // "Quendrix" or its translation
    wxString targetFolder; // sibling of the source, without trailing "/"
    bool targetExists = false;
    ImportRefusal refusal = ImportRefusal::None;
    std::vector<wxString> folders;  // every sub-folder to make in the target, parents first
    std::vector<ImportCopy> copies; // every file, hidden ones included, sub-folders walked
};

// Plans the import of `chosenFolder`. The target name is the untranslated "Quendrix" when the
// chosen folder bears the translated name, otherwise the translated name; the target folder is the
// chosen folder's sibling of that name. Refused when the chosen folder is missing, when the target
// is the chosen folder itself, or when either is `openDataFolder` (copying over the open files
// would silently lose what is written afterwards). Folders are compared once symbolic links and
// "." and ".." are resolved.
ImportBasePlan PlanImportBase(const wxString& chosenFolder, const wxString& translatedName,
                              const wxString& untranslatedName, const wxString& openDataFolder);

struct ImportBaseResult {
    std::vector<wxString> failed; // targets that could not be written (folders or files)
    bool Ok() const { return failed.empty(); }
};

// Carries out a plan that was not refused: makes the target and its sub-folders (private to the
// user) and copies every file over whatever the target holds under that name. Nothing outside the
// target folder is written. Goes on past a failure and lists it.
ImportBaseResult RunImportBase(const ImportBasePlan& plan);
