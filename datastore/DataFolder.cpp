/*
 * Finds the data folder among the drives and copies a data folder into a sibling one. The import
 * runs in two steps that share nothing but the plan: PlanImportBase only reads the disk, decides
 * the target name, checks for refusals and lists the folders and files in the order they are to be
 * made, and RunImportBase then does the writing from that list. Paths are compared in resolved
 * form but stored in the plan as they were chosen.
 */
#include "datastore/DataFolder.h"

#include "datastore/Startup.h"
#include "platform/Drives.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

wxString FindDataFolderOnDrives(const wxString& folderName, const wxString& driveLetters) {
    for (wxUniChar c : driveLetters) {
        const wxString root = platform::DriveRoot(static_cast<char>(c.GetValue()));
        // A letter for which no root is given is passed over, and the search goes on with the next
        // one.
        if (root.empty()) continue;
        const wxString folder = DataFolderOnDriveRoot(root, folderName);
        if (wxDirExists(folder)) return folder;
    }
    return wxString();
}

wxString FolderWithoutTrailingSlash(const wxString& folder) {
    wxString f = folder;
    // The length test keeps "/" whole, while "/data//" loses both slashes and becomes "/data".
    while (f.length() > 1 && f.EndsWith("/"))
        f.RemoveLast();
    return f;
}

wxString RenameLeadingName(const wxString& fileName, const wxString& fromName, const wxString& toName) {
    // Every string starts with the empty one, so without the first test an empty fromName would
    // put toName in front of each file name. The comparison is case-sensitive.
    if (fromName.empty() || !fileName.StartsWith(fromName)) return fileName;
    return toName + fileName.Mid(fromName.length());
}

namespace {

// The path with its symbolic links and "." and ".." resolved; a path that does not exist yet is
// resolved through its nearest existing parent.
wxString ResolvedPath(const wxString& path) {
    wxString p = FolderWithoutTrailingSlash(path);
    wxString tail;
    // Each round that fails moves the last name of p to the front of tail. With only "/data"
    // existing, "/data/new/sub" leaves tail "sub", then "new/sub"; "/data" then resolves, and tail
    // is joined to the result.
    while (!p.empty()) {
        char buffer[PATH_MAX];
        if (realpath(p.utf8_str(), buffer)) {
            wxString resolved = wxString::FromUTF8(buffer);
            return tail.empty() ? resolved : platform::JoinPath(resolved, tail);
        }
        const int slash = p.Find('/', true);
        if (slash == wxNOT_FOUND) break;
        const wxString last = p.Mid(slash + 1);
        tail = tail.empty() ? last : last + "/" + tail;
        // A slash at position 0 means the parent is the root; Left(0) would be empty and end the
        // loop before "/" is tried.
        p = slash == 0 ? wxString("/") : p.Left(slash);
    }
    return FolderWithoutTrailingSlash(path);
}

// lstat describes the link itself, where stat would follow it and report the folder behind it. A
// path that cannot be examined counts as no link.
bool IsSymbolicLink(const wxString& path) {
    struct stat st {};
    return lstat(path.utf8_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Every file and folder under the chosen folder, hidden ones included. Linked folders are not
// walked into: a link back up the tree would never end.
class FolderWalker : public wxDirTraverser {
public:
    wxDirTraverseResult OnFile(const wxString& name) override {
        files.push_back(name);
        return wxDIR_CONTINUE;
    }
    wxDirTraverseResult OnDir(const wxString& name) override {
        // wxDIR_IGNORE skips this folder alone and the walk continues; the link is not recorded,
        // so no folder is planned for it.
        if (IsSymbolicLink(name)) return wxDIR_IGNORE;
        folders.push_back(name);
        return wxDIR_CONTINUE;
    }
    std::vector<wxString> files;
    std::vector<wxString> folders;
};

} // namespace

ImportBasePlan PlanImportBase(const wxString& chosenFolder, const wxString& translatedName,
                              const wxString& untranslatedName, const wxString& openDataFolder) {
    ImportBasePlan plan;
    plan.sourceFolder = FolderWithoutTrailingSlash(chosenFolder);
    const wxFileName chosen = wxFileName::DirName(plan.sourceFolder);
    const wxArrayString parts = chosen.GetDirs();
    // The root "/" has no name of its own and no place for a sibling, so it is refused like a
    // missing folder.
    if (parts.empty() || !wxDirExists(plan.sourceFolder)) {
        plan.refusal = ImportRefusal::SourceMissing;
        return plan;
    }
    const wxString ownName = parts.Last();
    wxFileName parent = chosen;
    parent.RemoveLastDir();
    plan.targetName = ownName == translatedName ? untranslatedName : translatedName;
    plan.targetFolder = platform::JoinPath(FolderWithoutTrailingSlash(parent.GetPath()), plan.targetName);
    plan.targetExists = wxDirExists(plan.targetFolder);

    // The target may not exist yet, which is why ResolvedPath has to work through parents.
    // Comparing the raw texts would miss a folder reached through a link.
    const wxString source = ResolvedPath(plan.sourceFolder);
    const wxString target = ResolvedPath(plan.targetFolder);
    if (source == target) {
        plan.refusal = ImportRefusal::SourceIsTarget;
        return plan;
    }
    if (!openDataFolder.empty()) {
        const wxString open = ResolvedPath(openDataFolder);
        if (source == open || target == open) {
            plan.refusal = ImportRefusal::OpenDataFolder;
            return plan;
        }
    }

    FolderWalker walker;
    wxLogNull quiet; // an unreadable sub-folder is simply not listed
    wxDir dir(plan.sourceFolder);
    if (dir.IsOpened()) dir.Traverse(walker, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    // A parent's path is the beginning of its children's paths, so sorting puts it before them and
    // RunImportBase can make the folders in list order.
    std::sort(walker.folders.begin(), walker.folders.end());
    std::sort(walker.files.begin(), walker.files.end());
    // The extra 1 skips the slash after the source folder: for "/d/Base" prefix is 8, and
    // "/d/Base/sub/x.db" gives "sub/x.db".
    const size_t prefix = plan.sourceFolder.length() + 1;
    for (const wxString& folder : walker.folders)
        plan.folders.push_back(platform::JoinPath(plan.targetFolder, folder.Mid(prefix)));
    for (const wxString& file : walker.files) {
        const wxString relative = file.Mid(prefix);
        const int slash = relative.Find('/', true);
        const wxString subFolder = slash == wxNOT_FOUND ? wxString() : relative.Left(slash);
        const wxString name = slash == wxNOT_FOUND ? relative : relative.Mid(slash + 1);
        // Only the file's own name is changed; sub-folders keep theirs, even one that begins with
        // ownName.
        const wxString renamed = RenameLeadingName(name, ownName, plan.targetName);
        const wxString folder =
            subFolder.empty() ? plan.targetFolder : platform::JoinPath(plan.targetFolder, subFolder);
        plan.copies.push_back({file, platform::JoinPath(folder, renamed)});
    }
    return plan;
}

ImportBaseResult RunImportBase(const ImportBasePlan& plan) {
    ImportBaseResult result;
    // A refused plan also gives an empty failed list, so Ok() is true for it: the caller has to
    // look at plan.refusal first.
    if (plan.refusal != ImportRefusal::None) return result;
    wxLogNull quiet; // failures are listed for the caller to show
    if (!platform::MakePrivateFolder(plan.targetFolder)) {
        result.failed.push_back(plan.targetFolder);
        return result;
    }
    for (const wxString& folder : plan.folders)
        if (!platform::MakePrivateFolder(folder)) result.failed.push_back(folder);
    // The last argument allows overwriting. Files in the target that the plan does not name are
    // left in place.
    for (const ImportCopy& copy : plan.copies)
        if (!wxCopyFile(copy.source, copy.target, true)) result.failed.push_back(copy.target);
    return result;
}
