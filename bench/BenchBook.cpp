/*
 * Generates the databases the benchmarks run on and keeps them in a cache folder, so that a book
 * of a given size is made once and then reused. BenchBookDataFolder derives the folder from the
 * size and, when it is absent, has MakeBook write the general base and one file per year into a
 * temporary folder that is then renamed. FillYear writes the rows of a year from a generator
 * seeded with that year, and one ordinal counter runs through all the years. Benchmarks that write
 * should work on files made by CopyBenchFile, since the cached book is shared. Errors end the
 * process through Fail.
 */
#include "bench/BenchBook.h"

#include "accounts/PrincipalCurrencyStore.h"
#include "common/WriteTransaction.h"
#include "datastore/FiscalYear.h"
#include "datastore/GeneralDatabase.h"
#include "datastore/ProgramVersion.h"
#include "datastore/YearUpgrade.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/datetime.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>

namespace {

// Raise it whenever the generated content changes, so that cached books are made again.
constexpr int kGeneratorVersion = 3;

// Aborts instead of returning an error, so callers go on without checks and no benchmark is timed
// on a missing or half-made book.
[[noreturn]] void Fail(const wxString& what) {
    std::fprintf(stderr, "benchmark book: %s\n", what.utf8_str().data());
    std::abort();
}

// An empty environment variable counts as unset. The result ends with a slash, which callers rely
// on when they append a folder name directly. A folder that already exists is accepted.
wxString CacheRoot() {
    const char* env = std::getenv("QX_BENCH_BOOKS");
    wxString root = env && *env ? wxString::FromUTF8(env) : wxString("/tmp/qx-bench-books");
    if (!root.EndsWith("/")) root += "/";
    if (!wxFileName::Mkdir(root, 0700, wxPATH_MKDIR_FULL)) Fail("cannot make " + root);
    return root;
}

// The size the book is made at: a smoke run's books are small.
BenchBookSize MadeSize(BenchBookSize size) {
    // Taking the smaller value keeps a request already below the smoke size as it is. It also
    // makes a second application harmless: BenchBookDataFolder passes an adjusted size to
    // BenchBookDriveRoot, which adjusts it again.
    if (BenchSmokeRun()) size.transactionsPerYear = std::min(size.transactionsPerYear, kSmokeTransactionsPerYear);
    return size;
}

// A lastYear of zero or less means the current year. The resolved year goes into the cache name,
// so such a book is made afresh once the calendar year changes.
int LastYearOf(const BenchBookSize& size) {
    return size.lastYear > 0 ? size.lastYear : wxDateTime::Today().GetYear();
}

// The cash accounts of the usual types; beyond eight, more checking accounts.
struct AccountSpec {
    wxString name;
    const char* type;
};
std::vector<AccountSpec> CashAccounts(int count) {
    static const AccountSpec usual[] = {
        {"Compte Courant", "Checking"},       {"Joint Account", "Checking"},        {"Livret A", "Savings"},
        {"Business Account", "Checking Pro"}, {"Life Insurance", "Life Insurance"}, {"Home Loan", "Loan"},
        {"Savings Plan", "Savings"},          {"Credit Union", "Checking"},
    };
    std::vector<AccountSpec> accounts;
    // The 8 is the length of the table above and must follow it. A count of 10 gives the eight
    // usual accounts, then "Account 9" and "Account 10".
    for (int i = 0; i < count; ++i)
        accounts.push_back(i < 8 ? usual[i] : AccountSpec{wxString::Format("Account %d", i + 1), "Checking"});
    return accounts;
}
const char* const kShareAccounts[] = {"PEA", "Brokerage"};
// FillYear names these shares in its operations and MakeBook enters the same ones in the general
// base, so each operation refers to a share that exists there.
const char* const kShares[][2] = {{"ORANGE", "FR0000133308"},      {"TOTALENERGIES", "FR0000120271"},
                                  {"AIR LIQUIDE", "FR0000120073"}, {"SANOFI", "FR0000120578"},
                                  {"L'OREAL", "FR0000120321"},     {"MICHELIN", "FR001400AJ45"}};

// Two-level categories: each main category with its sub-categories; the last main one is income.
const std::vector<std::pair<const char*, std::vector<const char*>>>& CategoryTree() {
    // Two rules the callers depend on: each main category has exactly four sub-categories, since
    // they are indexed with % 4, and the income entry stays last, since expenses are drawn from
    // the first size() - 1 entries.
    static const std::vector<std::pair<const char*, std::vector<const char*>>> tree = {
        {"Food", {"Market", "Restaurant", "Bakery", "Canteen"}},
        {"Car", {"Fuel", "Repairs", "Insurance", "Parking"}},
        {"Home", {"Rent", "Energy", "Water", "Furniture"}},
        {"Health", {"Doctor", "Pharmacy", "Dentist", "Optician"}},
        {"Leisure", {"Books", "Cinema", "Sport", "Holidays"}},
        {"Clothing", {"Adults", "Children", "Shoes", "Repairs"}},
        {"Taxes", {"Income Tax", "Property Tax", "Housing Tax", "Fees"}},
        {"Communication", {"Telephone", "Internet", "Post", "Television"}},
        {"Income", {"Salary", "Bonus", "Interest", "Refunds"}},
    };
    return tree;
}

// Proper-case names; a few carry an apostrophe or an accent, as users type them.
std::vector<wxString> ThirdParties(int count) {
    // The name at an index depends on that index alone, not on count, so a longer list begins with
    // the same names as a shorter one. FillYear uses this to add extra third parties.
    static const char* const trades[] = {"Boulangerie", "Garage",    "Pharmacie",     "Librairie",
                                         "Cabinet",     "Épicerie",  "Café",          "Fromagerie",
                                         "Atelier",     "Boucherie", "Quincaillerie", "Fleuriste",
                                         "Opticien",    "Pressing",  "Auto-École"};
    static const char* const names[] = {"Martin",  "Bernard",  "Dubois", "Thomas", "Robert",   "Richard",
                                        "Petit",   "Durand",   "Leroy",  "Moreau", "Simon",    "Laurent",
                                        "Lefèvre", "Michel",   "Garcia", "David",  "Bertrand", "Roux",
                                        "Vincent", "Fournier", "Morel",  "Girard", "André",    "Mercier"};
    const int tradeCount = sizeof(trades) / sizeof(trades[0]);
    const int nameCount = sizeof(names) / sizeof(names[0]);
    std::vector<wxString> out;
    for (int i = 0; i < count; ++i) {
        // The trade changes at each step and the family name once per 15 trades: index 16 gives
        // "Garage Bernard". The 15 trades and 24 names make 360 pairs, so index 360 is the first
        // with a number, "Boulangerie Martin 2".
        const wxString trade = wxString::FromUTF8(trades[i % tradeCount]);
        const wxString name = wxString::FromUTF8(names[(i / tradeCount) % nameCount]);
        wxString full;
        // The two remainders scatter the apostrophes over the list: index 5 gives "L'Épicerie
        // Martin" and index 7 "Fromagerie de l'Martin".
        if (i % 37 == 5)
            full = "L'" + trade + " " + name;
        else if (i % 41 == 7)
            full = trade + " de l'" + name;
        else
            full = trade + " " + name;
        // Past every pair of words, a number keeps the names apart.
        if (i >= tradeCount * nameCount) full += wxString::Format(" %d", i / (tradeCount * nameCount) + 1);
        out.push_back(full);
    }
    return out;
}

// One row of the posted or pending table. The amount is positive and direction tells debit "D"
// from credit "C". The mark is "R" for validated, "r" for ticked or empty; nature is "Global" or
// "Detail" in a composite group and empty for an ordinary row.
struct Movement {
    long long ordinal;
    wxString account, date, instrument, tier, direction;
    long long cents;
    wxString category, mark, note, nature, validation;
};

// Inserts movements through one statement prepared at construction, which spares parsing the SQL
// for each of the many rows. Posted and pending rows share it, as the two tables take the same
// columns.
class YearWriter {
public:
    // The table name is joined into the SQL because SQLite cannot bind a name as a parameter.
    // Twelve placeholders come before the two constants, so the validation date is parameter 13
    // although it is the fifteenth column.
    YearWriter(wxSQLite3Database& db, const char* table)
        : m_st(db.PrepareStatement(
              wxString("INSERT INTO ") + table +
              " (Ordinal, Compte, DateComptabilisation, DateOperation, Instrument, Tier, "
              "DebitCredit, Montant, Categorie, Rapprochement, Note, Nature, NumGrandLivre, "
              "NoteDetail, DateValidationRap) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,0,'',?)")) {}
    void Add(const Movement& m) {
        // SQLite refuses new bindings on a statement that has been run and not reset, so the reset
        // comes first. Each of the 13 parameters is then bound anew, and nothing of the previous
        // row is left.
        m_st.Reset();
        m_st.Bind(1, wxLongLong(m.ordinal));
        m_st.Bind(2, m.account);
        // The posting date and the operation date start out equal; ShuffleDates later moves the
        // operation date alone.
        m_st.Bind(3, m.date);
        m_st.Bind(4, m.date);
        m_st.Bind(5, m.instrument);
        m_st.Bind(6, m.tier);
        m_st.Bind(7, m.direction);
        m_st.Bind(8, wxLongLong(m.cents));
        m_st.Bind(9, m.category);
        m_st.Bind(10, m.mark);
        m_st.Bind(11, m.note);
        m_st.Bind(12, m.nature);
        m_st.Bind(13, m.validation);
        m_st.ExecuteUpdate();
    }

private:
    wxSQLite3Statement m_st;
};

// Prepares, binds and runs a statement once, with all the values bound as text, numbers included.
// It suits the small reference tables; the long loops keep a prepared statement instead.
void Exec(wxSQLite3Database& db, const wxString& sql, const std::vector<wxString>& values) {
    wxSQLite3Statement st = db.PrepareStatement(sql);
    // SQLite numbers parameters from 1 while the vector starts at 0.
    for (size_t i = 0; i < values.size(); ++i)
        st.Bind(int(i) + 1, values[i]);
    st.ExecuteUpdate();
}

// Fills the tables the movements refer to: accounts, categories, third parties and banks, with the
// prototypes and budget lines built on them. It opens no transaction of its own, as FillYear calls
// it inside one.
void AddReferenceRows(wxSQLite3Database& db, const std::vector<AccountSpec>& accounts,
                      const std::vector<wxString>& tiers) {
    // One rank runs through the cash accounts and on into the share accounts: with eight cash
    // accounts, the share accounts get ranks 8 and 9. The same rank goes into the general list and
    // into the account's own table.
    int rank = 0;
    for (const AccountSpec& a : accounts) {
        Exec(db, "INSERT INTO TousLesComptes (Compte, Type, Rank) VALUES (?, ?, ?)",
             {a.name, a.type, wxString::Format("%d", rank)});
        // The values follow from the rank so that accounts differ: rank 3 opens with 180000, has
        // the number 00012340003 and the statement day 14.
        Exec(db,
             "INSERT INTO ComptesCourants (Compte, Type, RANK, SoldeInitial, SoldeReel, Modifiable, Matched, "
             "Etablissement, NumeroDeCompte, CardCutoffDay, CardDebitDay, JourReleve) VALUES (?, ?, ?, ?, 'Y', "
             "'Y', 'N', ?, ?, '0', '0', ?)",
             {a.name, a.type, wxString::Format("%d", rank), wxString::Format("%d", 150000 + rank * 10000),
              "Banque Populaire", wxString::Format("0001234%04d", rank),
              // Every account has its statement day, as the account dialog requires: without one the
              // program stops its start-up on a message.
              wxString::Format("%d", 5 + rank * 3)});
        ++rank;
    }
    for (const char* share : kShareAccounts) {
        Exec(db, "INSERT INTO TousLesComptes (Compte, Type, Rank) VALUES (?, 'Stocks', ?)",
             {share, wxString::Format("%d", rank)});
        // Both share accounts are tied to the first cash account, so the list of accounts must not
        // be empty; BenchBookDataFolder refuses a size without accounts.
        Exec(db,
             "INSERT INTO ComptesTitres (Compte, Type, Rank, Modifiable, Matched, CompteAssocie) VALUES (?, "
             "'Stocks', ?, 'Y', 'N', ?)",
             {share, wxString::Format("%d", rank), accounts.front().name});
        ++rank;
    }
    // A sub-category is stored as "Main:Sub", for instance "Car:Fuel". Movements, prototypes and
    // budget lines build their category in the same form, and the texts must stay identical to
    // match.
    for (const auto& main : CategoryTree()) {
        Exec(db, "INSERT INTO Categories (Categorie) VALUES (?)", {main.first});
        for (const char* sub : main.second)
            Exec(db, "INSERT INTO Categories (Categorie) VALUES (?)", {wxString(main.first) + ":" + sub});
    }
    // These categories stand outside the tree; the generated transfers use "Transfer" and the
    // composite groups "Grouped debits".
    for (const char* special : {"Grouped debits", "Grouped credits", "Transfer"})
        Exec(db, "INSERT INTO Categories (Categorie) VALUES (?)", {special});
    wxSQLite3Statement tier =
        db.PrepareStatement("INSERT INTO Tiers (Tier, InfoDivers, NCarte) VALUES (?, '', '')");
    for (const wxString& t : tiers) {
        tier.Bind(1, t);
        tier.ExecuteUpdate();
        tier.Reset();
    }
    // Prototypes of a third of the third parties, as entry records them on first use.
    wxSQLite3Statement proto = db.PrepareStatement(
        "INSERT INTO MouvementsType (Tier, Instrument, Categorie, Banque) VALUES (?, 'Card debit', ?, '')");
    // The remainder by size() - 1 leaves income out. Third party 3 gets "Health:Optician" (main 3,
    // sub 3) and third party 9 gets "Car:Repairs" (main 9 % 8 = 1, sub 9 % 4 = 1).
    for (size_t i = 0; i < tiers.size(); i += 3) {
        const auto& main = CategoryTree()[i % (CategoryTree().size() - 1)];
        proto.Bind(1, tiers[i]);
        proto.Bind(2, wxString(main.first) + ":" + main.second[i % 4]);
        proto.ExecuteUpdate();
        proto.Reset();
    }
    for (const char* bank : {"Banque Populaire", "Crédit Agricole", "La Banque Postale", "Société Générale"})
        Exec(db, "INSERT INTO Banks (Name) VALUES (?)", {wxString::FromUTF8(bank)});
    // Budget lines: every expense sub-category, a yearly amount, for the whole book.
    for (size_t m = 0; m + 1 < CategoryTree().size(); ++m)
        for (size_t s = 0; s < 4; ++s)
            Exec(db, "INSERT INTO Budget (Categorie, Montant, DebitCredit, Compte) VALUES (?, ?, 'D', '')",
                 {wxString(CategoryTree()[m].first) + ":" + CategoryTree()[m].second[s],
                  wxString::Format("%d", int(50000 + 10000 * (m * 4 + s)))});
}

// The instruments a cash account of that type uses for its own spending and income.
const char* const kDebitInstruments[] = {"Card debit", "Check", "Direct debit", "Withdrawal"};
// FillYear draws from these two arrays with % 2 and % 4, so their lengths and those remainders
// must change together.
const char* const kCreditInstruments[] = {"Deposit Check or Cash", "Transfer received"};

// Writes a whole year in one transaction, which spares a disk sync per row. The ordinal is raised
// before each use and belongs to the caller, so numbering goes on from one year to the next
// without repeating.
void FillYear(wxSQLite3Database& db, int year, bool newest, const BenchBookSize& size, long long& ordinal) {
    const std::vector<AccountSpec> accounts = CashAccounts(size.accounts);
    const std::vector<wxString> tiers = ThirdParties(size.thirdParties);
    WriteTransaction tr(db, WXSQLITE_TRANSACTION_EXCLUSIVE);
    AddReferenceRows(db, accounts, tiers);
    if (newest && size.newestYearExtraThirdParties > 0) {
        // Names alone: no prototype, no row.
        const std::vector<wxString> more = ThirdParties(size.thirdParties + size.newestYearExtraThirdParties);
        // The longer list starts with the names already inserted, so the loop begins at
        // tiers.size() and adds the new ones alone.
        wxSQLite3Statement tier =
            db.PrepareStatement("INSERT INTO Tiers (Tier, InfoDivers, NCarte) VALUES (?, '', '')");
        for (size_t i = tiers.size(); i < more.size(); ++i) {
            tier.Bind(1, more[i]);
            tier.ExecuteUpdate();
            tier.Reset();
        }
    }

    // The newest year's rows reach today at most: a later day is pending, and the program would
    // move such rows at the first statement, changing the cached book.
    const wxDateTime first(1, wxDateTime::Jan, year);
    int days = wxDateTime::GetNumberOfDays(year);
    // On 1 February this gives 32 days, so the whole yearly total is packed into those days. A
    // cached book keeps the span it had on the day it was made.
    if (newest && wxDateTime::Today().GetYear() == year) days = wxDateTime::Today().GetDayOfYear();
    std::vector<wxString> dates;
    for (int d = 0; d < days; ++d)
        dates.push_back((first + wxDateSpan::Days(d)).FormatISODate());
    // The last 60 days stay unvalidated: in a year of 365 days, days 0 to 304 are validated. A
    // span of 60 days or fewer has no validated row.
    const int validatedBefore = days > 60 ? days - 60 : 0;

    // Seeding with the year makes a year's draws repeatable. All the choices below share this
    // generator, so adding, removing or reordering a draw changes everything generated after it,
    // and kGeneratorVersion must then be raised.
    std::mt19937 rng(unsigned(year) * 7919u);
    YearWriter posted(db, "Mouvements");
    const int total = size.transactionsPerYear;
    int written = 0;
    int group = 0;
    // Here i counts entries while written counts rows, since a transfer makes two rows and a group
    // four. The tests on the rows left keep those entries from overshooting, so the loop ends at
    // exactly total.
    for (int i = 0; written < total; ++i) {
        // Spreads the rows evenly in date order: with 100,000 rows over 365 days, row 50,000 falls
        // on day 182. As written is below total, the index stays below days. The product is
        // computed in 64 bits so that a large total cannot overflow it.
        const int day = int((long long)written * days / total);
        const AccountSpec& account = accounts[rng() % accounts.size()];
        Movement m;
        m.date = dates[day];
        m.account = account.name;
        m.nature = "";
        if (day < validatedBefore) {
            // Validated thirty days after the operation: a row of day 10 carries the date of day
            // 40.
            m.mark = "R";
            m.validation = dates[std::min(days - 1, day + 30)];
        } else {
            // Recent rows are about half ticked and half without a mark, which leaves
            // reconciliation something to do.
            m.mark = rng() % 2 ? "r" : "";
        }
        // One entry in three has a note of its own. Both sides of a transfer share it, while a
        // group replaces it below.
        m.note = i % 3 ? wxString() : wxString::Format("Ref %d-%d", year, i);
        // Out of 100 values, 0 to 4 ask for a transfer, 5 and 6 for a group, 7 to 91 for an
        // expense and 92 to 99 for income. When a branch's conditions fail, the value falls to the
        // next one: with a single account, 0 to 4 make groups while four rows remain, then
        // expenses.
        const unsigned kind = rng() % 100;
        // The other account lies 1 to size() - 1 places further on, wrapping round, so it cannot
        // be the paying account. With eight accounts, index 6 and a step of 3 give index 1.
        if (kind < 5 && total - written >= 2 && accounts.size() > 1) {
            // A transfer: the paying side and the receiving side, with the same values.
            const AccountSpec& other =
                accounts[(&account - &accounts[0] + 1 + rng() % (accounts.size() - 1)) % accounts.size()];
            m.cents = 5000 + rng() % 200000;
            m.category = "Transfer";
            m.ordinal = ++ordinal;
            m.instrument = "Transfer sent";
            m.tier = other.name;
            m.direction = "D";
            posted.Add(m);
            // The same object is reused for the receiving side, so date, amount, category, note
            // and mark agree. The account and the third party change places, and the row gets its
            // own ordinal.
            m.ordinal = ++ordinal;
            m.account = other.name;
            m.tier = account.name;
            m.instrument = "Transfer received";
            m.direction = "C";
            posted.Add(m);
            written += 2;
        } else if (kind < 7 && total - written >= 4) {
            // A composite group: its "Global" row and three "Detail" items sharing its note.
            m.note = wxString::Format("Group %d-%d", year, ++group);
            m.direction = "D";
            m.instrument = "Check";
            // The group row carries the sum of its items, so the items have to be drawn first
            // although they are written after it.
            long long sum = 0;
            std::vector<Movement> items;
            for (int k = 0; k < 3; ++k) {
                Movement item = m;
                const auto& main = CategoryTree()[rng() % (CategoryTree().size() - 1)];
                item.category = wxString(main.first) + ":" + main.second[rng() % 4];
                item.tier = tiers[rng() % tiers.size()];
                item.cents = 500 + rng() % 20000;
                item.nature = "Detail";
                // The item starts as a copy of the group, mark included. Mark and validation are
                // cleared because the "Global" row alone carries them.
                item.mark = "";
                item.validation = "";
                sum += item.cents;
                items.push_back(item);
            }
            // The group row takes its ordinal before the items, so the four numbers follow each
            // other: for example 101 for the group and 102 to 104 for the items.
            m.ordinal = ++ordinal;
            m.category = "Grouped debits";
            m.tier = items.front().tier;
            m.cents = sum;
            m.nature = "Global";
            posted.Add(m);
            for (Movement& item : items) {
                item.ordinal = ++ordinal;
                posted.Add(item);
            }
            written += 4;
        } else {
            const bool credit = kind >= 92;
            if (credit) {
                const auto& income = CategoryTree().back();
                m.category = wxString(income.first) + ":" + income.second[rng() % 4];
                m.instrument = kCreditInstruments[rng() % 2];
                m.direction = "C";
                m.cents = 20000 + rng() % 400000;
            } else {
                const auto& main = CategoryTree()[rng() % (CategoryTree().size() - 1)];
                m.category = wxString(main.first) + ":" + main.second[rng() % 4];
                m.instrument = kDebitInstruments[rng() % 4];
                m.direction = "D";
                m.cents = 100 + rng() % 30000;
            }
            m.tier = tiers[rng() % tiers.size()];
            m.ordinal = ++ordinal;
            posted.Add(m);
            ++written;
        }
    }

    // Share operations: buys, sells and dividends over the two share accounts.
    wxSQLite3Statement share = db.PrepareStatement(
        "INSERT INTO MouvementsTitres (Ordinal, Compte, DateOperation, Operation, Titre, Nombre, CoutTitres, "
        "Frais, "
        "Cours, Categorie, Rapprochement, Note, Dividends) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, '', ?)");
    // These operations come on top of transactionsPerYear: 100,000 transactions add 200 of them,
    // and a small book still gets 20.
    const int shareOperations = std::max(20, total / 500);
    for (int i = 0; i < shareOperations; ++i) {
        // A cycle of five: three buys, a sale, then a dividend.
        const char* operation = i % 5 == 4 ? "Dividends" : i % 5 == 3 ? "Sell" : "Buy";
        const int quantity = 1 + int(rng() % 50);
        const double price = 20.0 + (rng() % 10000) / 100.0;
        share.Bind(1, wxLongLong(++ordinal));
        // The account alternates with i and the share goes round with i % 6, so the first account
        // holds the shares of even index and the second those of odd index.
        share.Bind(2, wxString(kShareAccounts[i % 2]));
        share.Bind(3, dates[(long long)i * days / shareOperations]);
        share.Bind(4, wxString(operation));
        share.Bind(5, wxString::FromUTF8(kShares[i % 6][0]));
        share.Bind(6, quantity);
        // The cost is in cents, cut to a whole number: 10 shares at 25.50 give 25500. The largest
        // case, 50 shares at 119.99, is far within an int.
        share.Bind(7, int(quantity * price * 100));
        share.Bind(8, 150 + int(rng() % 1000));
        share.Bind(9, price);
        // The first half of the operations, which are also the earliest, is marked validated.
        share.Bind(10, wxString(i * 2 < shareOperations ? "R" : ""));
        share.Bind(11, wxString::Format("%d", std::strcmp(operation, "Dividends") == 0 ? 5000 : 0));
        share.ExecuteUpdate();
        share.Reset();
    }

    if (newest) {
        // Pending rows of the next year: monthly recurring copies and single future rows, as the
        // next year's creation and the pending list find them.
        YearWriter pending(db, "MouvementsEnAttente");
        // For 100,000 transactions this makes 1,000 pending rows; the floor of 24 gives a small
        // book the first six months of the four recurring entries.
        const int pendingRows = std::max(24, total / 100);
        const char* const recurring[][3] = {{"Home:Rent", "Direct debit", "Agence Immobilière Durand"},
                                            {"Income:Salary", "Deposit Check or Cash", "Employer"},
                                            {"Car:Insurance", "Direct debit", "Assurance Mutuelle"},
                                            {"Communication:Internet", "Direct debit", "Opérateur Télécom"}};
        for (int i = 0; i < pendingRows; ++i) {
            Movement m;
            m.ordinal = ++ordinal;
            m.account = accounts[i % accounts.size()].name;
            // The first 48 rows are the four recurring entries over twelve months: rows 0 to 3
            // fall on 5 January and rows 44 to 47 on 5 December.
            if (i < 48) {
                const auto& r = recurring[i % 4];
                m.date = wxString::Format("%d-%02d-05", year + 1, 1 + (i / 4) % 12);
                m.category = r[0];
                m.instrument = r[1];
                m.tier = wxString::FromUTF8(r[2]);
                // Entry 1 of the table is the salary, the one credit; reordering the table means
                // changing this index.
                m.direction = i % 4 == 1 ? "C" : "D";
            } else {
                // Days stop at 28 so that the date exists in February too. Row 58 falls on 3
                // November of the next year.
                m.date = wxString::Format("%d-%02d-%02d", year + 1, 1 + i % 12, 1 + i % 28);
                const auto& main = CategoryTree()[i % (CategoryTree().size() - 1)];
                m.category = wxString(main.first) + ":" + main.second[i % 4];
                m.instrument = "Check";
                m.tier = tiers[i % tiers.size()];
                m.direction = "D";
            }
            m.cents = 1000 + rng() % 100000;
            pending.Add(m);
        }
    }
    tr.Commit();
}

// Deals the year's transaction dates out again among its rows, the same way at every making.
void ShuffleDates(wxSQLite3Database& db, int year) {
    // The rows are read in full and the result set closed before the update starts, so the table
    // is not changed under an open read.
    std::vector<long long> ordinals;
    std::vector<wxString> dates;
    wxSQLite3ResultSet rs = db.ExecuteQuery("SELECT Ordinal, DateOperation FROM Mouvements ORDER BY Ordinal");
    while (rs.NextRow()) {
        ordinals.push_back(rs.GetInt64(0).GetValue());
        dates.push_back(rs.GetString(1));
    }
    rs.Finalize();
    std::mt19937 rng(static_cast<unsigned>(year));
    std::shuffle(dates.begin(), dates.end(), rng);
    WriteTransaction tr(db);
    // The set of dates is kept but dealt out row by row, so ordinals no longer follow dates, and
    // the rows of one transfer or group can end up on different days.
    wxSQLite3Statement st = db.PrepareStatement("UPDATE Mouvements SET DateOperation = ? WHERE Ordinal = ?");
    for (size_t i = 0; i < ordinals.size(); ++i) {
        st.Bind(1, dates[i]);
        st.Bind(2, wxLongLong(ordinals[i]));
        st.ExecuteUpdate();
        st.Reset();
    }
    tr.Commit();
}

// Makes the general base first, then the years from oldest to newest, and completes the general
// base last, because it stores the ordinal reached after all the years.
void MakeBook(const wxString& dataFolder, const BenchBookSize& size) {
    if (!wxFileName::Mkdir(dataFolder, 0700, wxPATH_MKDIR_FULL)) Fail("cannot make " + dataFolder);
    wxSQLite3Database general;
    if (!CreateGeneralDatabase(general, BenchBookGeneralFile(dataFolder)))
        Fail("cannot create the general base");
    StoreExerciseMonths(general, 1, 12);
    StorePrincipalCurrency(general, "EUR");
    long long ordinal = 0;
    for (const wxString& label : BenchBookYearLabels(size)) {
        const wxString path = BenchBookYearFile(dataFolder, label);
        YearUpgradeSettings settings;
        settings.programVersion = kProgramVersion;
        settings.dataFolderName = "Quendrix";
        settings.newestYearFile = path;
        settings.principalCurrency = "EUR";
        wxString progress;
        wxSQLite3Database year;
        // The upgrade both creates the file and leaves it open in year, ready for FillYear.
        const YearUpgradeResult created = UpgradeYearDatabase(year, path, settings, progress);
        if (!created.Ok()) Fail("cannot create " + path + ": " + created.error);
        long year_ = 0;
        // The labels come from BenchBookYearLabels and are plain year numbers, so the result of
        // the conversion is not tested.
        label.ToLong(&year_);
        FillYear(year, int(year_), label == BenchBookYearLabels(size).back(), size, ordinal);
        if (size.shuffledDates) ShuffleDates(year, int(year_));
        year.Close();
    }
    WriteTransaction tr(general);
    for (const auto& s : kShares)
        Exec(general,
             "INSERT INTO Titres (Nom, CodeISIN, CodeExch, Nombre, NombrePamp, PAMP, Devise, Bourse) VALUES "
             "(?, ?, "
             "'', 0, 0, 0, 'EUR', 'Euronext')",
             {wxString::FromUTF8(s[0]), s[1]});
    // Records the last ordinal given out over the whole book, share operations and pending rows
    // included.
    Exec(general, "UPDATE Ordinals SET Ordinal = ?", {wxString::Format("%lld", ordinal)});
    tr.Commit();
    general.Close();
}

} // namespace

// Unset, empty and "0" all mean no; another value, even "false", means yes. The answer is read
// once, so sizes and folder names stay consistent for the whole process.
bool BenchSmokeRun() {
    static const bool smoke = [] {
        const char* env = std::getenv("QX_BENCH_SMOKE");
        return env && *env && std::string(env) != "0";
    }();
    return smoke;
}

BenchBookSize TwelveYearBook() {
    BenchBookSize size;
    size.years = 12;
    return size;
}

wxString BenchBookDriveRoot(const BenchBookSize& asked) {
    const BenchBookSize size = MadeSize(asked);
    // The name holds the generator version and the size's fields, so different contents do not
    // share a folder. Twelve years of 100,000 transactions with 8 accounts and 300 third parties,
    // ending in 2024, give "book3-12y-100000t-8a-300p-2024". A field added to the size that
    // affects the content must be added here too.
    wxString name =
        wxString::Format("book%d-%dy-%dt-%da-%dp-%d", kGeneratorVersion, size.years, size.transactionsPerYear,
                         size.accounts, size.thirdParties, LastYearOf(size));
    if (size.newestYearExtraThirdParties > 0)
        name += wxString::Format("-x%d", size.newestYearExtraThirdParties);
    if (size.shuffledDates) name += "-shuffled";
    return CacheRoot() + name;
}

wxString BenchBookDataFolder(const BenchBookSize& asked) {
    const BenchBookSize size = MadeSize(asked);
    const wxString root = BenchBookDriveRoot(size);
    const wxString dataFolder = root + "/Quendrix/";
    // The presence of the folder is the sole test; the files inside are not checked. The range
    // checks below therefore apply when a book has to be made.
    if (wxDirExists(root)) return dataFolder;
    if (size.years < 1 || size.transactionsPerYear < 0 || size.accounts < 1 || size.thirdParties < 1 ||
        size.newestYearExtraThirdParties < 0)
        Fail("sizes out of range");

    // Built aside, then renamed into place in one step: a book found in the cache is complete.
    std::string pattern = (CacheRoot() + ".making-XXXXXX").utf8_string();
    // mkdtemp replaces the X characters in place, so it needs a writable buffer, and pattern holds
    // the real folder name afterwards. The folder sits under the cache root because rename cannot
    // cross file systems.
    if (!mkdtemp(pattern.data())) Fail("cannot make a temporary folder");
    const wxString making = wxString::FromUTF8(pattern.c_str());
    std::fprintf(stderr, "benchmark book: making %s ...\n", root.utf8_str().data());
    const wxDateTime start = wxDateTime::UNow();
    MakeBook(making + "/Quendrix/", size);
    // Renaming onto a folder that has content fails, which is how a run that finished second
    // learns of the first. It removes its own folder and goes on, unless the target is still
    // absent.
    if (std::rename(pattern.c_str(), root.utf8_str().data()) != 0) {
        // Another run made it first: keep that one.
        wxFileName::Rmdir(making, wxPATH_RMDIR_RECURSIVE);
        if (!wxDirExists(root)) Fail("cannot rename the book into place");
    }
    std::fprintf(stderr, "benchmark book: made in %.1f s\n",
                 (wxDateTime::UNow() - start).GetMilliseconds().ToDouble() / 1000);
    return dataFolder;
}

// Gives a second copy of the book, kept beside the cached one, whose files can change without
// touching it. An existing copy is returned as it stands, with the changes earlier runs left in
// it.
wxString BenchBookProgramCopy(const BenchBookSize& asked) {
    const BenchBookSize size = MadeSize(asked);
    const wxString book = BenchBookDataFolder(size);
    const wxString root = BenchBookDriveRoot(size) + "-program";
    if (wxDirExists(root)) return root;
    // Copied aside, then renamed into place in one step: a copy found in the cache is complete.
    std::string pattern = (CacheRoot() + ".copying-XXXXXX").utf8_string();
    if (!mkdtemp(pattern.data())) Fail("cannot make a temporary folder");
    const wxString making = wxString::FromUTF8(pattern.c_str());
    const wxString copy = making + "/Quendrix/";
    if (!wxFileName::Mkdir(copy, 0700)) Fail("cannot make " + copy);
    CopyBenchFile(BenchBookGeneralFile(book), BenchBookGeneralFile(copy));
    for (const wxString& label : BenchBookYearLabels(size))
        CopyBenchFile(BenchBookYearFile(book, label), BenchBookYearFile(copy, label));
    // The same race as for the book: the run that loses deletes its copy and uses the one in
    // place.
    if (std::rename(pattern.c_str(), root.utf8_str().data()) != 0) {
        wxFileName::Rmdir(making, wxPATH_RMDIR_RECURSIVE);
        if (!wxDirExists(root)) Fail("cannot rename the copy into place");
    }
    return root;
}

// The labels go from oldest to newest, which callers rely on when they take back() as the newest
// year. Three years ending in 2024 give 2022, 2023 and 2024.
std::vector<wxString> BenchBookYearLabels(const BenchBookSize& size) {
    std::vector<wxString> labels;
    const int last = LastYearOf(size);
    for (int y = last - size.years + 1; y <= last; ++y)
        labels.push_back(wxString::Format("%d", y));
    return labels;
}

// The name is appended directly, so dataFolder must end with a slash, as the result of
// BenchBookDataFolder does.
wxString BenchBookGeneralFile(const wxString& dataFolder) {
    return dataFolder + "Quendrix.db";
}

wxString BenchBookYearFile(const wxString& dataFolder, const wxString& label) {
    return dataFolder + "Quendrix" + label + ".db";
}

// Makes the book when it is not cached yet, so the first call can take long and belongs outside
// the timed part.
wxString BenchBookNewestYearFile(const BenchBookSize& size) {
    return BenchBookYearFile(BenchBookDataFolder(size), BenchBookYearLabels(size).back());
}

void OpenBenchFile(wxSQLite3Database& db, const wxString& path) {
    if (!wxFileExists(path)) Fail("no file " + path);
    try {
        // Opened without the create flag, so a wrong path cannot leave a new empty database
        // behind. The Mouvements table then tells a yearly file from the general base, which is
        // left with its default settings.
        db.Open(path, wxEmptyString, WXSQLITE_OPEN_READWRITE);
        // A yearly file gets what the program sets on its year connection (the page cache above all),
        // as the raw side does: with SQLite's default cache, a scan of a year reads its pages from the
        // system again and a large write spills into the file before its commit.
        // The file count given makes the attachment limit the raw side's (30), the program's largest.
        if (db.TableExists("Mouvements")) ConfigureYearConnection(db, 29);
    } catch (const wxSQLite3Exception& e) {
        Fail("cannot open " + path + ": " + e.GetMessage());
    }
}

// An existing target is overwritten, so a benchmark can restore its working file with the same
// call.
void CopyBenchFile(const wxString& sourcePath, const wxString& targetPath) {
    if (!wxCopyFile(sourcePath, targetPath, true)) Fail("cannot copy " + sourcePath + " to " + targetPath);
    // On the disk before the timing starts: a benchmark's own sync must not pay for the copy.
    const int fd = ::open(targetPath.utf8_str().data(), O_RDONLY);
    if (fd < 0 || ::fsync(fd) != 0) Fail("cannot sync " + targetPath);
    ::close(fd);
}

// Returns a new, empty folder with a trailing slash, under the same root as the books. The caller
// owns it and has to remove it.
wxString MakeBenchScratchFolder() {
    std::string pattern = (CacheRoot() + "scratch-XXXXXX").utf8_string();
    if (!mkdtemp(pattern.data())) Fail("cannot make a scratch folder");
    return wxString::FromUTF8(pattern.c_str()) + "/";
}
