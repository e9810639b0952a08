// Rules the sources keep that no compiler checks: windows (files under a gui/ folder) hold no SQL
// text, and every text passed through the catalog has an English key, its French wording living in
// resources/fr/.
#include <algorithm>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <utility>
#include <vector>
#include <wx/arrstr.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/translation.h>
#include <wx/utils.h>

#include "tests/support/TempDataFolder.h"

namespace {

const char* const kSourceFolders[] = {"platform", "common",    "datastore", "mainframe", "statement", "entry",
                                      "pending",  "accounts",  "reference", "shares",    "reports",   "exchange"};

wxString SourceRoot() {
    wxFileName data(wxString(QX_TEST_DATA_DIR), "");
    data.RemoveLastDir(); // tests/data -> tests
    data.RemoveLastDir(); // tests -> the source root
    return data.GetPath();
}

wxArrayString ProgramSources() {
    wxArrayString sources;
    for (const char* sub : kSourceFolders) {
        const wxString dir = SourceRoot() + "/" + sub;
        if (!wxDirExists(dir)) continue;
        wxDir::GetAllFiles(dir, &sources, "*.cpp");
        wxDir::GetAllFiles(dir, &sources, "*.h");
    }
    sources.Sort();
    return sources;
}

struct Literal {
    std::string text; // adjacent literals joined, as the compiler joins them
    int line = 0;     // where the first one starts
};

// The string literals of a C++ source, comments and character literals skipped.
std::vector<Literal> StringLiterals(const std::string& s) {
    std::vector<Literal> found;
    int line = 1;
    bool joinable = false; // only blanks and comments since the last literal's end
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
            while (i < s.size() && s[i] != '\n')
                ++i;
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            i += 2;
            while (i + 1 < s.size() && !(s[i] == '*' && s[i + 1] == '/')) {
                if (s[i] == '\n') ++line;
                ++i;
            }
            i += 2;
        } else if (c == '\'') {
            ++i;
            while (i < s.size() && s[i] != '\'') {
                if (s[i] == '\\') ++i;
                ++i;
            }
            ++i;
            joinable = false;
        } else if (c == '"' || (c == 'R' && i + 1 < s.size() && s[i + 1] == '"')) {
            const int start = line;
            std::string text;
            if (c == 'R') {
                const size_t open = s.find('(', i + 2);
                const std::string close = ")" + s.substr(i + 2, open - i - 2) + "\"";
                const size_t end = s.find(close, open);
                text = s.substr(open + 1, end - open - 1);
                for (char t : text)
                    if (t == '\n') ++line;
                i = end + close.size();
            } else {
                ++i;
                while (i < s.size() && s[i] != '"') {
                    if (s[i] == '\\' && i + 1 < s.size()) {
                        const char e = s[++i];
                        text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                    } else {
                        text += s[i];
                    }
                    ++i;
                }
                ++i;
            }
            if (joinable && !found.empty()) {
                found.back().text += text;
            } else {
                found.push_back({text, start});
            }
            joinable = true;
        } else {
            if (c != ' ' && c != '\t' && c != '\r') joinable = false;
            ++i;
        }
    }
    return found;
}

std::string ReadAll(const wxString& path) {
    wxFFile f(path, "rb");
    wxString content;
    EXPECT_TRUE(f.IsOpened() && f.ReadAll(&content, wxConvUTF8)) << path;
    return content.utf8_string();
}

TEST(WindowSources, HoldNoSqlText) {
    // Upper-case keywords as the program writes its statements; prose such as "Select an account
    // from the list" does not match.
    const std::regex sql(R"(\b(SELECT\b[\s\S]*\bFROM|INSERT\s+(OR\s+\w+\s+)?INTO|REPLACE\s+INTO|UPDATE\s+\w+\s+SET|)"
                         R"(DELETE\s+FROM|(CREATE|DROP)\s+(TEMP\s+)?(TABLE|INDEX|VIEW|TRIGGER)|ALTER\s+TABLE|)"
                         R"(ATTACH\s+DATABASE|DETACH\s+DATABASE|PRAGMA\s+\w+|SAVEPOINT\s+\w+)\b|)"
                         R"(^\s*(BEGIN|COMMIT|ROLLBACK)\b)");
    const std::regex lowerTransaction(R"(\b(begin|commit|rollback)\s+transaction\b)", std::regex::icase);
    const wxString root = SourceRoot();
    size_t windows = 0;
    std::string hits;
    for (const wxString& path : ProgramSources()) {
        wxString relative = path.Mid(root.size() + 1);
        relative.Replace("\\", "/");
        if (!relative.Contains("/gui/")) continue;
        ++windows;
        for (const Literal& literal : StringLiterals(ReadAll(path)))
            if (std::regex_search(literal.text, sql) || std::regex_search(literal.text, lowerTransaction))
                hits += relative.utf8_string() + ":" + std::to_string(literal.line) + ": " + literal.text + "\n";
    }
    EXPECT_GT(windows, 50u) << "the windows' sources were not found under " << root;
    EXPECT_TRUE(hits.empty()) << "SQL text in windows; it belongs in the subsystem's core file:\n" << hits;
}

// The program's own includes of a source ("folder/…" between quotes), with their lines.
std::vector<std::pair<int, std::string>> ProgramIncludes(const std::string& source) {
    const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<std::pair<int, std::string>> found;
    int line = 0;
    size_t start = 0;
    while (start <= source.size()) {
        const size_t end = std::min(source.find('\n', start), source.size());
        ++line;
        std::smatch m;
        const std::string text = source.substr(start, end - start);
        if (std::regex_search(text, m, include)) found.emplace_back(line, m[1]);
        start = end + 1;
    }
    return found;
}

// The core folders from the bottom up. datastore/ holds the files and their formats, under every
// subsystem that reads them; reference data (categories, third parties, banks) is read by the
// entry of transactions; the statement shows what entry records; shares, pending rows and the
// query and import build on all of these.
const std::vector<std::string>& CoreFolderOrder() {
    static const std::vector<std::string> order = {"platform", "common",    "datastore", "reference",
                                                   "accounts", "entry",     "reports",   "statement",
                                                   "shares",   "pending",   "exchange",  "mainframe"};
    return order;
}

// Why an include of `target` by the program file `file` goes up a layer; empty when it does not.
// No core file includes a window's header; a core file includes only its own folder and the core
// folders below it; common/, the bottom of the program, includes only itself and platform/ (and
// the images of resources/, which are data); and the frame's header includes no other folder's
// window.
std::string UpwardInclude(const std::string& file, const std::string& target) {
    const bool window = file.find("/gui/") != std::string::npos;
    if (!window && target.find("/gui/") != std::string::npos) return "a core file includes a window";
    if (file.rfind("common/", 0) == 0 && target.rfind("common/", 0) != 0 && target.rfind("platform/", 0) != 0 &&
        target.rfind("resources/images/", 0) != 0)
        return "common/ includes another folder";
    // The frame's header, which the windows of every folder include, names no window of theirs.
    if (file == "mainframe/gui/Accounts.h" && target.find("/gui/") != std::string::npos &&
        target.rfind("mainframe/gui/", 0) != 0)
        return "the frame's header includes another folder's window";
    if (!window) {
        const auto rank = [](const std::string& path) {
            const std::string folder = path.substr(0, path.find('/'));
            const auto& order = CoreFolderOrder();
            const auto at = std::find(order.begin(), order.end(), folder);
            return at == order.end() ? -1 : static_cast<int>(at - order.begin());
        };
        const int from = rank(file), to = rank(target);
        if (from >= 0 && to > from) return "a core folder includes one above it";
    }
    return std::string();
}

// Folders include downwards only, so that each layer builds and reads without the ones above it.
TEST(SourceIncludes, GoDownwardsOnly) {
    const wxString root = SourceRoot();
    size_t includes = 0;
    std::string hits;
    for (const wxString& path : ProgramSources()) {
        wxString relative = path.Mid(root.size() + 1);
        relative.Replace("\\", "/");
        const std::string file = relative.utf8_string();
        for (const auto& [line, target] : ProgramIncludes(ReadAll(path))) {
            ++includes;
            const std::string why = UpwardInclude(file, target);
            if (!why.empty()) hits += file + ":" + std::to_string(line) + ": " + target + " (" + why + ")\n";
        }
    }
    EXPECT_GT(includes, 1000u) << "the sources' includes were not found under " << root;
    EXPECT_TRUE(hits.empty()) << "includes that go up a layer:\n" << hits;
}

// The rule itself, on includes that go up and on some that go down or stay in a folder.
TEST(SourceIncludes, TheRuleTellsUpFromDown) {
    struct Case {
        const char* file;
        const char* target;
        bool upward;
    };
    const Case cases[] = {
        {"datastore/GeneralDatabase.h", "shares/HeldShares.h", true},
        {"datastore/OpeningData.cpp", "entry/PrototypeList.h", true},
        {"reference/CategoryEditor.h", "entry/Prototypes.h", true},
        {"statement/RowActions.cpp", "exchange/TransactionQuery.h", true},
        {"common/TextRows.cpp", "datastore/RowReader.h", true},
        {"entry/EntrySession.cpp", "entry/gui/MouvementCC.h", true},
        {"mainframe/gui/Accounts.h", "statement/gui/StatementDisplay.h", true},
        {"statement/RowActions.cpp", "entry/EntryContext.h", false},
        {"exchange/QifImport.cpp", "reference/ThirdParties.h", false},
        {"datastore/HeldShares.cpp", "datastore/HeldShares.h", false},
        {"entry/gui/MouvementCC.cpp", "exchange/TransactionQuery.h", false},
        {"datastore/YearFiles.cpp", "platform/Drives.h", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!UpwardInclude(c.file, c.target).empty(), c.upward) << c.file << " -> " << c.target;
}

// The scanner itself, on the shapes the sources use.
TEST(WindowSources, TheScannerJoinsLiteralsAndSkipsComments) {
    const std::vector<Literal> found = StringLiterals("// \"SELECT a FROM b\"\n"
                                                      "f(\"SELECT Compte \"\n"
                                                      "  \"FROM T\", 'x', \"it's \\\"quoted\\\"\");\n"
                                                      "/* \"DELETE FROM T\" */ g(R\"(x \"y\")\");\n");
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].text, "SELECT Compte FROM T");
    EXPECT_EQ(found[0].line, 2);
    EXPECT_EQ(found[1].text, "it's \"quoted\"");
    EXPECT_EQ(found[2].text, "x \"y\"");
    EXPECT_EQ(found[2].line, 4);
}

// Keys in French would show French to an English user. Words that no English text of the program
// holds, and any letter outside ASCII, mark such a key.
TEST(CatalogKeys, AreEnglish) {
    TempDataFolder folder;
    const wxString list = folder.Path("sources.txt");
    {
        wxFFile f(list, "w");
        for (const wxString& s : ProgramSources())
            f.Write(s + "\n");
    }
    const wxString pot = folder.Path("keys.pot");
    wxArrayString out, err;
    const wxString extract = "xgettext --language=C++ --from-code=UTF-8 -k_ -kwxTRANSLATE -kwxPLURAL:1,2 "
                             "--force-po --no-location --no-wrap -o " +
                             pot + " -f " + list;
    ASSERT_EQ(wxExecute(extract, out, err, wxEXEC_SYNC), 0) << wxJoin(err, '\n');
    const std::string catalog = ReadAll(pot);

    // Category names that files of earlier versions stored in French: the upgrade recognises them
    // by these keys, which are data rather than texts of the program.
    const std::vector<std::string> storedNames = {"Apport sans cout", "Apport titres sans cout",
                                                  "Retrait sans cout", "Retrait titres sans cout"};
    const std::regex french(R"(\b(le|la|les|des|du|une|est|etre|avec|dans|pour|sans|fichier|dossier|)"
                            R"(cree|enregistre|annee|choix\w*|debut|fin|doit|posterieure|propos|separateur|)"
                            R"(supprime|consolide|compte|mouvements?|carte|categorie|sens|livre|erreur|)"
                            R"(titres)\b)",
                            std::regex::icase);
    const std::regex msgid(R"re(msgid "((?:[^"\\]|\\.)*)")re");
    std::string found;
    size_t keys = 0;
    for (auto it = std::sregex_iterator(catalog.begin(), catalog.end(), msgid); it != std::sregex_iterator();
         ++it) {
        const std::string key = (*it)[1];
        if (key.empty()) continue;
        ++keys;
        bool ascii = true;
        for (unsigned char c : key)
            ascii = ascii && c < 0x80;
        if (std::find(storedNames.begin(), storedNames.end(), key) != storedNames.end()) continue;
        if (!ascii || std::regex_search(key, french)) found += "  " + key + "\n";
    }
    EXPECT_GT(keys, 500u);
    EXPECT_TRUE(found.empty()) << "catalog keys that are not English:\n" << found;
}

// French users read through the catalog what the French keys showed them before.
TEST(CatalogKeys, FrenchUsersKeepTheirTexts) {
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(QX_BUILD_DIR);
    auto* translations = new wxTranslations;
    wxTranslations::Set(translations);
    translations->SetLanguage("fr");
    ASSERT_TRUE(translations->AddCatalog("fr_FR"));
    const std::pair<const char*, const char*> cases[] = {
        {"Excel file created: '*'", "Fichier Excel créé : '*'"},
        {"Folder in which to save the file 'MouvementsRevizizIrodazu.txt'?",
         "Le dossier d'enregistrement du fichier 'MouvementsRevizizIrodazu.txt'?"},
        {"'MouvementsRevizizIrodazu.txt' is saved in 'P*ath' with the semicolon as separator",
         "'MouvementsRevizizIrodazu.txt' est enregistré dans 'P*ath' avec comme séparateur le Point-virgule"},
        // Menu items, now with their mnemonics.
        {"&Choose a year", "&Choix de l'année"},
        {"E&xport transactions to Excel", "Exporter les opérations &vers Excel"},
        {"About", "À propos"},
        {"The end must be after the beginning", "La fin doit être postérieure au début"},
        {"General ledger", "Grand livre"},
        {"Consolidated account % is deleted", "Le compte consolidé % est supprimé"},
        {"Card", "Carte"},
        {"Choose a disk drive", "Choix du disque"},
        {"Category", "Catégorie"},
        {"Direction", "Sens"},
        {"Shares database error", "Erreur base titres"},
        {"Writing the Excel CSV file to:\n\n", "Ecriture du fichier CSV Excel dans :\n\n"},
    };
    for (const auto& [key, french] : cases)
        EXPECT_EQ(wxGetTranslation(key).utf8_string(), french);
    wxTranslations::Set(nullptr);
}

} // namespace
