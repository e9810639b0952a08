/*
 * Feeds small QIF texts to ParseQifDate, ParseQifAmount and QifDocument and checks what comes out.
 * Most document tests go through Read, which fixes the year and the terms, then look at the totals
 * and problem held by Scan, and then walk the records with Rows. Scan is checked with ASSERT first
 * wherever later lines index rows, so a failed read stops the test instead of running off an empty
 * vector. PrintTo stays outside the anonymous namespace because GoogleTest finds it by
 * argument-dependent lookup, next to the type it prints.
 */
#include "exchange/QifReader.h"

#include <cstring>
#include <gtest/gtest.h>
#include <wx/ffile.h>

#include "tests/support/TempDataFolder.h"

// The sections in a failure's message as the user would read them.
void PrintTo(const QifSkippedSection& section, std::ostream* os) {
    *os << "{" << section.header << ", '" << section.account << "', " << section.records << "}";
}

namespace {

// The order matters: the payee that marks an opening balance, the category given to a transfer,
// and the name that stands in for an empty payee or category. The tests below compare rows with
// these exact words.
QifTerms Terms() {
    return {"Opening balance", "Account to account transfer", "Unspecified"};
}

// The reader as the tests see it: the clock fixed in 2023.
QifDocument Read(const std::string& bytes) {
    // Two-digit years and the expected dates depend on the current year, so a real clock would
    // make the tests fail as time passes.
    return QifDocument::FromBytes(bytes, Terms(), 2023);
}

// Holds its own strings, so a row can still be compared after the reader has moved on and refilled
// its record.
struct Row {
    std::string date, tier, categorie, note, code;
    long long cents;
    int line;
};

// Reads the records in file order through one QifRecord that each Next call refills, so the fields
// must be copied out before the loop goes round.
std::vector<Row> Rows(const QifDocument& doc) {
    std::vector<Row> rows;
    QifDocument::Reader reader(doc);
    QifRecord r;
    while (reader.Next(r)) {
        // Format writes exactly ten characters, as in 2023-01-05, and no terminator. The string is
        // therefore built with an explicit length.
        char date[10];
        r.date.Format(date);
        rows.push_back({std::string(date, 10), std::string(r.tier), std::string(r.categorie),
                        std::string(r.note), std::string(r.code), static_cast<long long>(r.cents), r.line});
    }
    return rows;
}

// With 2023 as the current year, a two-digit year may lie one year ahead at most: 24 becomes 2024,
// but 25 becomes 1925 and 98 becomes 1998. Blanks that pad a number are accepted, while a
// three-digit year, trailing text, an empty part or a day the month does not have refuses the
// whole date.
TEST(QifDates, MonthFirstWithTheCenturyChosenFromTheCurrentYear) {
    struct Case {
        const char* text;
        const char* expected; // empty when refused
    } cases[] = {
        {"1/5/23", "2023-01-05"},
        {"12/25/2023", "2023-12-25"},
        {"10/3/98", "1998-10-03"},
        {"1/5'23", "2023-01-05"},
        {"1/ 5'23", "2023-01-05"},
        {" 1/ 5' 3", "2003-01-05"},
        {"1-5-23", "2023-01-05"},
        {"1.5.23", "2023-01-05"},
        {"1/5/24", "2024-01-05"},
        {"1/5/25", "1925-01-05"},
        {"2/29/24", "2024-02-29"},
        {"2/29/23", ""},
        {"13/45/23", ""},
        {"4/31/23", ""},
        {"0/5/23", ""},
        {"1/5", ""},
        {"", ""},
        {"1/5/202", ""},
        {"1/5/23x", ""},
        {"a/b/cd", ""},
        {"1//5/23", ""},
    };
    for (const Case& c : cases) {
        QifDate date;
        const bool ok = ParseQifDate(c.text, 2023, date);
        // One byte more than Format fills, zeroed beforehand, so the text ends properly and can be
        // read as a C string.
        char text[11] = {};
        if (ok) date.Format(text);
        EXPECT_EQ(std::string(ok ? text : ""), c.expected) << c.text;
    }
}

// In "1.234,56" the comma has two digits after it and is the decimal one, so the point only
// groups: 123456 cents. In "1,234" three digits follow, so the comma groups too and the result is
// 123400. The result goes into an int64_t but must fit 32 bits: 2147483647 cents pass, one cent
// more is refused.
TEST(QifAmounts, TheLastSeparatorBeforeOneOrTwoDigitsIsTheDecimalOne) {
    // The amount with a no-break space is written as two adjacent literals because a hex escape
    // takes in every hex digit after it, and the 234 would otherwise become part of the escape.
    struct Case {
        const char* text;
        bool ok;
        long long cents;
    } cases[] = {
        {"-1,234.56", true, -123456},
        {"1.234,56", true, 123456},
        {"50", true, 5000},
        {"12.5", true, 1250},
        {"1,234", true, 123400},
        {"1 234,56", true, 123456},
        {"1\xC2\xA0"
         "234,56",
         true, 123456},
        {"+5.00", true, 500},
        {".5", true, 50},
        {" -0.05 ", true, -5},
        {"21,474,836.47", true, 2147483647},
        {"21,474,836.48", false, 0},
        {"99999999999999999999", false, 0},
        {"12a", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"1,2-3", false, 0},
        {"1e5", false, 0},
    };
    for (const Case& c : cases) {
        int64_t cents = 0;
        EXPECT_EQ(ParseQifAmount(c.text, cents), c.ok) << c.text;
        // The value is compared only on success; for a refused text the test says nothing about
        // what is left in cents.
        if (c.ok) {
            EXPECT_EQ(cents, c.cents) << c.text;
        }
    }
}

// Also covers a header with trailing blanks, and a CX line that leaves nothing in the row.
TEST(QifReader, ReadsTheBankSectionOnlyWhateverTheLineEnds) {
    const std::string body = "!Option:AutoSwitch\n!Account\nNChecking\nTBank\n^\n"
                             "!Type:CCard\nD1/6/23\nT-5.00\nPCard shop\n^\n!Type:Bank   \n"
                             "D1/5/23\nT-1,234.56\nPGrocer\nLFood:Market\nMWeekly\nNCheck\nCX\n^\n"
                             "D1/7/23\nT50\nPEmployer\n";
    for (const char* end : {"\n", "\r\n", "\r"}) {
        std::string text = body;
        size_t at = 0;
        while ((at = text.find('\n', at)) != std::string::npos) {
            text.replace(at, 1, end);
            // Steps over the line end just written. Without this the search would find the same
            // line feed again and the loop would not finish.
            at += std::strlen(end);
        }
        const QifDocument doc = Read(text);
        ASSERT_TRUE(doc.Scan().Ok()) << doc.ProblemMessage();
        EXPECT_EQ(doc.Scan().importDate.year, 2023);
        const std::vector<Row> rows = Rows(doc);
        // The account list and the card section are no part of the bank account; the last record
        // has no "^" and is recorded.
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].date, "2023-01-05");
        EXPECT_EQ(rows[0].cents, -123456);
        EXPECT_EQ(rows[0].tier, "Grocer");
        EXPECT_EQ(rows[0].categorie, "Food:Market");
        EXPECT_EQ(rows[0].note, "Weekly");
        EXPECT_EQ(rows[0].code, "Check");
        EXPECT_EQ(rows[0].line, 12);
        EXPECT_EQ(rows[1].date, "2023-01-07");
        EXPECT_EQ(rows[1].cents, 5000);
        EXPECT_EQ(rows[1].categorie, "Unspecified");
    }
}

// What the rows will not hold is counted for the user: records to write with split lines, and the
// sections that are skipped though they hold records. Under "!Option:AutoSwitch", never cleared
// here, an "!Account" block of one account right before a "!Type:" line still names that section.
TEST(QifReader, CountsTheSplitRecordsAndTheSectionsItSkips) {
    const QifDocument doc = Read(
        "!Option:AutoSwitch\n!Account\nNChecking\nTBank\n^\n!Clear:AutoSwitch\n!Type:Bank\n"
        "D1/1/23\nPOpening balance\nT100.00\nL[Checking]\nSFood\n$50.00\n^\n"
        "D1/5/23\nT-1,000.00\nPGarage\nLCar\nSCar:Fuel\n$-182.00\nSCar:Repairs\n$-818.00\n^\n"
        "D1/6/23\nT-5.00\nPBaker\n$-5.00\n^\n"
        "D1/7/23\nT-7.00\nPGrocer\nLFood\n^\n"
        "!Option:AutoSwitch\n!Account\nNBrokerage\nTInvst\n^\n!Type:Invst  \nD1/8/23\nNBuy\nYACME\n^\n"
        "!Account\nNSavings\n^\n!Type:Bank\nD1/9/23\nT9\nSFood\n^\n");
    ASSERT_TRUE(doc.Scan().Ok()) << doc.ProblemMessage();
    // The three are Garage, Baker and Grocer. Garage counts once as a split record despite its two
    // splits, and Baker counts although it has a "$" line without an "S" line.
    EXPECT_EQ(doc.Scan().recordCount, 3u);
    // The leading opening balance is not written, so its split is none of the rows', nor is the
    // split of the later bank section.
    EXPECT_EQ(doc.Scan().splitRecordCount, 2u);
    EXPECT_EQ(doc.Scan().skippedSections, (std::vector<QifSkippedSection>{{"!Type:Invst", "Brokerage", 1},
                                                                          {"!Type:Bank", "Savings", 1}}));

    // The single account before the bank header names the section that is read, so it is not
    // reported as skipped, and neither is a trailing option line that holds no record.
    const QifDocument plain = Read("!Account\nNChecking\n^\n!Type:Bank\nD1/5/23\nT5\n^\n!Option:AutoSwitch\n");
    EXPECT_EQ(plain.Scan().splitRecordCount, 0u);
    EXPECT_TRUE(plain.Scan().skippedSections.empty());
}

// A file of several accounts: only the first bank section holding a record is read, its dates alone
// choose the year, and every other section that holds records is named, in file order: the lists
// before it, and a later bank section by the account its "!Account" block names, with its count of
// records, its opening balance and transfers included.
const char* const kTwoBankSections = "!Type:Class\nNHome\nDHousehold\n^\nNWork\n^\n"
                                     "!Type:Cat\nNFood\nDGroceries\nE\n^\nNSalary\nI\n^\n"
                                     "!Option:AutoSwitch\n!Account\nNMain Street Bank\nTBank\n^\n"
                                     "NDave's Checking\nTBank\n^\n!Clear:AutoSwitch\n"
                                     "!Account\nNMain Street Bank\nTBank\n^\n!Type:Bank\n"
                                     "D1/2/23\nT-45.20\nPGrocer\nLFood\n^\n"
                                     "D1/9/23\nT-200.00\nPTo savings\nL[Dave's Checking]\n^\n"
                                     "!Account\nNDave's Checking\nTBank\n^\n!Type:Bank\n"
                                     "D12/31/22\nPOpening balance\nT500.00\nL[Dave's Checking]\n^\n"
                                     "D1/9/23\nT200.00\nL[Main Street Bank]\n^\n"
                                     "D2/15/24\nT-80.00\nL[Main Street Bank]\n^\n";

TEST(QifReader, OnlyTheFirstBankSectionIsReadAndEveryOtherIsNamed) {
    const QifDocument doc = Read(kTwoBankSections);
    ASSERT_TRUE(doc.Scan().Ok()) << doc.ProblemMessage();
    EXPECT_EQ(doc.Scan().recordCount, 2u);
    EXPECT_FALSE(doc.Scan().hasOpeningBalance);
    // The second bank section runs from 12/31/22 to 2/15/24. If its dates leaked in, the earliest
    // year would be 2022 and the latest month 2.
    EXPECT_EQ(doc.Scan().earliestDate.year, 2023);
    EXPECT_EQ(doc.Scan().latestDate.month, 1);
    // For a transfer the account in brackets becomes the third party, so "Dave's Checking" appears
    // here and the payee "To savings" does not.
    EXPECT_EQ(doc.Scan().thirdParties, (std::vector<std::string_view>{"Grocer", "Dave's Checking"}));
    const std::vector<Row> rows = Rows(doc);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].cents, -20000);
    EXPECT_EQ(doc.Scan().skippedSections,
              (std::vector<QifSkippedSection>{{"!Type:Class", "", 2},
                                              {"!Type:Cat", "", 2},
                                              {"!Account", "", 2},
                                              {"!Type:Bank", "Dave's Checking", 3}}));

    // Each case fixes one boundary. A bank section without records does not use up the place of
    // the first one. A header closes an open record even without "^". An account block counts as a
    // skipped list unless it holds one account and a "!Type:" line follows, and a list that comes
    // again is reported once.
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> payees;
        std::vector<QifSkippedSection> skipped;
    } cases[] = {
        {"a second bank header without an account",
         "!Type:Bank\nD1/2/23\nT1\nPFirst\n^\n!Type:Bank\nD1/3/23\nT2\nPSecond\n^\nD1/4/23\nT3\n",
         {"First"},
         {{"!Type:Bank", "", 2}}},
        {"an empty bank section first",
         "!Type:Bank\n^\n!Account\nNSavings\nTBank\n^\n!Type:Bank\nD1/3/23\nT2\nPSecond\n^\n",
         {"Second"},
         {}},
        {"an account block at the end",
         "!Type:Bank\nD1/2/23\nT1\nPFirst\n!Account\nNSavings\n",
         {"First"},
         {{"!Account", "", 1}}},
        {"two lists of accounts, told once",
         "!Option:AutoSwitch\n!Account\nNA\nTBank\n^\nNB\nTBank\n^\n!Type:Bank\nD1/2/23\nT1\nPFirst\n^\n"
         "!Account\nNA\nTBank\n^\nNB\nTBank\n^\n!Account\nNB\nTBank\n^\n!Type:Bank \nD1/3/23\nT2\n^\n",
         {"First"},
         {{"!Account", "", 2}, {"!Type:Bank", "B", 1}}},
        {"a card section of a named account",
         "!Type:Bank\nD1/2/23\nT1\nPFirst\n^\n!Account\nNVisa\nTCCard\n^\n!Type:CCard\nD1/3/23\nT-2\n^\n",
         {"First"},
         {{"!Type:CCard", "Visa", 1}}},
    };
    for (const Case& c : cases) {
        const QifDocument one = Read(c.text);
        ASSERT_TRUE(one.Scan().Ok()) << c.name;
        std::vector<std::string> payees;
        for (const Row& row : Rows(one))
            payees.push_back(row.tier);
        EXPECT_EQ(payees, c.payees) << c.name;
        EXPECT_EQ(one.Scan().skippedSections, c.skipped) << c.name;
    }
}

// Lines are cut eight bytes at a time: each end of line must be found wherever it falls in those
// eight, after bytes whose values lie next to a line feed's or a carriage return's.
TEST(QifReader, FindsEachLineEndWhereverItFalls) {
    // The control bytes are 9 and 11, beside line feed, and 12 and 14, beside carriage return.
    // With 19 bytes the memos take lengths 0 to 19, enough to move the line ends through every
    // position in a group of eight. The letters after the escapes are not hex digits, so each
    // escape ends where it should.
    const std::string filler = "a\t\x0b\x0c\x0e\x09\x0bxz\x0c\x0b\x0eqrstuvw";
    for (const char* end : {"\n", "\r\n", "\r"}) {
        std::string text = std::string("!Type:Bank") + end;
        std::vector<std::string> memos;
        for (size_t length = 0; length <= filler.size(); ++length) {
            memos.push_back(filler.substr(0, length));
            text += std::string("D1/5/23") + end + "T1" + end + "M" + memos.back() + end + "^" + end;
        }
        const QifDocument doc = Read(text);
        ASSERT_TRUE(doc.Scan().Ok()) << doc.ProblemMessage();
        const std::vector<Row> rows = Rows(doc);
        ASSERT_EQ(rows.size(), memos.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].note, memos[i]) << "memo of " << i << " bytes, end " << (end[0] == '\n' ? "LF" : end[1] ? "CRLF" : "CR");
            EXPECT_EQ(rows[i].line, static_cast<int>(2 + 4 * i));
        }
    }
}

// Headers are matched with their case, so "!type:bank" opens no section, and records before any
// header belong to none. The last text has an opening balance without a date; the same kind of
// record with a date is accepted in AnOpeningBalanceAloneGivesItsYearAndNoRecord.
TEST(QifReader, FilesWithoutBankTransactionsHaveNothingToImport) {
    for (const char* text :
         {"", "D1/5/23\nT5\n^\n", "!type:bank\nD1/5/23\nT5\n^\n", "!Type:CCard\nD1/5/23\nT-5\nPShop\n^\n",
          "!Type:Bank\n", "!Type:Bank\n^\n^\n", "!Type:Bank\nPOpening balance\nT100\nL[Checking]\n^\n"}) {
        const QifDocument doc = Read(text);
        EXPECT_EQ(doc.Scan().problem, QifProblem::NoTransactions) << text;
        EXPECT_EQ(doc.ProblemMessage(), "No transactions data to import");
    }
}

TEST(QifReader, TheOpeningBalanceIsJudgedAtTheEndOfItsRecord) {
    // The L line before the T line, and the date from the next record.
    const QifDocument doc = Read("!Type:Bank\nD12/31/22\nPOpening balance\nL[Checking]\nT-250.00\n^\n"
                                 "D1/2/23\nT10\nPShop\nL[Savings]\n^\n"
                                 "D1/3/23\nT-1\nPOpening Balance\nLMisc\n^\n"
                                 "D1/4/23\nT-2\nPOpening balance\nL[Checking]\n^\n");
    ASSERT_TRUE(doc.Scan().Ok());
    // The first record sets the balance to -25000 cents and the fourth replaces it with -200.
    EXPECT_TRUE(doc.Scan().hasOpeningBalance);
    // A later record with that payee and a transfer sets the opening balance again and is recorded.
    EXPECT_EQ(doc.Scan().openingBalance, -200);
    EXPECT_EQ(doc.Scan().importDate.year, 2023);
    const std::vector<Row> rows = Rows(doc);
    ASSERT_EQ(rows.size(), 3u);
    // The transfer's payee "Shop" gives way to the account in brackets, and its category becomes
    // the transfer term.
    EXPECT_EQ(rows[0].tier, "Savings");
    EXPECT_EQ(rows[0].categorie, "Account to account transfer");
    EXPECT_EQ(rows[1].tier, "Opening Balance"); // another case is an ordinary payee
    // Unlike an ordinary transfer, this record keeps its payee as third party instead of taking
    // "Checking" from the brackets.
    EXPECT_EQ(rows[2].tier, "Opening balance");
    // The opening-balance record adds no third party or category of its own.
    EXPECT_EQ(doc.Scan().thirdParties, (std::vector<std::string_view>{"Savings", "Opening Balance"}));
    EXPECT_EQ(doc.Scan().categories, (std::vector<std::string_view>{"Account to account transfer", "Misc"}));
}

TEST(QifReader, AnOpeningBalanceAloneGivesItsYearAndNoRecord) {
    const QifDocument doc = Read("!Type:Bank\nD1/1/22\nPOpening balance\nT1,000.00\nL[Checking]\n^\n");
    // Ok does not promise any rows: a dated opening balance is enough for the scan to succeed with
    // a record count of zero.
    ASSERT_TRUE(doc.Scan().Ok());
    EXPECT_EQ(doc.Scan().recordCount, 0u);
    EXPECT_EQ(doc.Scan().importDate.year, 2022);
    EXPECT_EQ(doc.Scan().openingBalance, 100000);
    EXPECT_TRUE(Rows(doc).empty());
}

TEST(QifReader, AValueThatDoesNotParseNamesItsLine) {
    const std::string head = "!Type:Bank\nD1/5/23\nT1\n^\nD1/6/23\nT2\n^\n";
    struct Case {
        std::string third;
        QifProblem problem;
        int line;
        const char* message;
    } cases[] = {
        {"D13/45/23\nT3\n^\n", QifProblem::BadDate, 8,
         "Line 8 cannot be read:\n\nD13/45/23\n\nNothing was imported."},
        {"D1/7/23\nT12a\n^\n", QifProblem::BadAmount, 9,
         "Line 9 cannot be read:\n\nT12a\n\nNothing was imported."},
        // Beyond the 32-bit cents a row holds.
        {"D1/7/23\nT-999999999999\n^\n", QifProblem::BadAmount, 9,
         "Line 9 cannot be read:\n\nT-999999999999\n\nNothing was imported."},
        {"PNo date\nT3\n^\n", QifProblem::NoDate, 8,
         "The transaction that starts on line 8 has no date.\n\nNothing was imported."},
    };
    for (const Case& c : cases) {
        const QifDocument doc = Read(head + c.third);
        EXPECT_EQ(doc.Scan().problem, c.problem);
        EXPECT_EQ(doc.Scan().problemLine, c.line);
        EXPECT_EQ(doc.ProblemMessage(), c.message);
    }
}

TEST(QifReader, NulBytesOrHugeLinesAreNotABankFile) {
    static const char withNul[] = "!Type:Bank\nD1/5/23\nT1\nPA\0B\n^\n";
    // The length is given because a string built from the bare pointer would stop at the NUL
    // inside the payee. The minus one leaves out the literal's own terminator, which would
    // otherwise be a second NUL.
    const QifDocument nul = Read(std::string(withNul, sizeof withNul - 1));
    EXPECT_EQ(nul.Scan().problem, QifProblem::NotText);
    const QifDocument huge =
        Read("!Type:Bank\nD1/5/23\nT1\nM" + std::string(kQifMaxLineLength + 1, 'x') + "\n^\n");
    EXPECT_EQ(huge.Scan().problem, QifProblem::NotText);
    EXPECT_EQ(huge.ProblemMessage(), "This file is not a QIF bank file.\n\nNothing was imported.");
    // Just at the limit it is a memo like any other.
    const QifDocument atLimit =
        Read("!Type:Bank\nD1/5/23\nT1\nM" + std::string(kQifMaxLineLength - 1, 'x') + "\n^\n");
    // The limit counts the leading letter but not the line end: "M" plus kQifMaxLineLength - 1
    // characters is exactly the longest line accepted.
    EXPECT_TRUE(atLimit.Scan().Ok());
}

TEST(QifReader, DecodesByByteOrderMarkThenUtf8ThenWindows1252) {
    struct Case {
        std::string bytes;
        QifEncoding encoding;
    };
    // The UTF-8 form of an accented e and a euro sign. In the Windows-1252 case they are the bytes
    // E9 and 80; E9 followed by a blank is not valid UTF-8, which is what sends the reader on to
    // the last encoding.
    const std::string text = "!Type:Bank\nD1/5/23\nT-3.50\nPCaf\xC3\xA9 \xE2\x82\xAC\n^\n";
    // Writes one 16-bit unit per character, which is enough because no character here lies above
    // U+FFFF. The euro sign, U+20AC, becomes 20 AC in big-endian order and AC 20 in little-endian
    // order. Plain letters get a zero byte, so these cases also show that such bytes do not make a
    // UTF-16 file count as NotText.
    auto utf16 = [&](bool big) {
        std::string out = big ? "\xFE\xFF" : "\xFF\xFE";
        const wxString wide = wxString::FromUTF8(text.data(), text.size());
        for (const wxUniChar c : wide) {
            const auto v = static_cast<unsigned>(c.GetValue());
            const char hi = static_cast<char>(v >> 8), lo = static_cast<char>(v & 0xFF);
            out += big ? hi : lo;
            out += big ? lo : hi;
        }
        return out;
    };
    const Case cases[] = {
        {"!Type:Bank\nD1/5/23\nT-3.50\nPCaf\xE9 \x80\n^\n", QifEncoding::Windows1252},
        {text, QifEncoding::Utf8},
        {"\xEF\xBB\xBF" + text, QifEncoding::Utf8},
        {utf16(false), QifEncoding::Utf16LE},
        {utf16(true), QifEncoding::Utf16BE},
    };
    for (const Case& c : cases) {
        const QifDocument doc = Read(c.bytes);
        EXPECT_EQ(doc.Encoding(), c.encoding);
        ASSERT_TRUE(doc.Scan().Ok()) << doc.ProblemMessage();
        const std::vector<Row> rows = Rows(doc);
        ASSERT_EQ(rows.size(), 1u);
        // Whatever the source encoding, the reader hands out UTF-8, so one expected text serves
        // all five cases.
        EXPECT_EQ(rows[0].tier, "Caf\xC3\xA9 \xE2\x82\xAC");
    }
}

TEST(QifReader, CollectsEachCodeAndNameOnceInFileOrder) {
    const QifDocument doc = Read("!Type:Bank\nD1/5/23\nT1\nN101\nPA\n^\nD1/5/23\nT1\nNDEP\nPB\n^\n"
                                 "D1/5/23\nT1\nN101\nPA\n^\nD1/5/23\nT1\nN\nP\nL\n^\n");
    ASSERT_TRUE(doc.Scan().Ok());
    // The first and third records are identical and both count: only the lists of names drop
    // duplicates, not the records.
    EXPECT_EQ(doc.Scan().recordCount, 4u);
    EXPECT_EQ(doc.Scan().codes, (std::vector<std::string_view>{"101", "DEP"}));
    // An empty payee or category is written, and collected, as "Unspecified".
    EXPECT_EQ(doc.Scan().thirdParties, (std::vector<std::string_view>{"A", "B", "Unspecified"}));
    EXPECT_EQ(doc.Scan().categories, (std::vector<std::string_view>{"Unspecified"}));
}

TEST(QifReader, LoadsAFileAndReportsOneThatCannotBeRead) {
    TempDataFolder folder;
    const wxString path = folder.Path("bank.qif");
    {
        // The inner block closes the file before Load opens it, so the bytes are on disk by then.
        // Binary mode keeps the line feeds as written on Windows.
        wxFFile f(path, "wb");
        f.Write(wxString("!Type:Bank\nD1/5/23\nT1\n^\n"));
    }
    EXPECT_TRUE(QifDocument::Load(path, Terms(), 2023).Scan().Ok());
    // A missing file still gives a document; the failure shows only in Scan().problem, and the
    // user gets the same message as for a file without transactions.
    const QifDocument missing = QifDocument::Load(folder.Path("none.qif"), Terms(), 2023);
    EXPECT_EQ(missing.Scan().problem, QifProblem::Unreadable);
    EXPECT_EQ(missing.ProblemMessage(), "No transactions data to import");
}

} // namespace
