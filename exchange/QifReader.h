// Reading a QIF bank file: the bytes are decoded to UTF-8 once, every record is checked before
// anything is written, and the records are then handed out one at a time as views into the
// decoded text, so memory stays near the file's size whatever its number of records.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <wx/string.h>

// The texts the reader compares with and writes, in the user's language (UTF-8).
struct QifTerms {
    std::string openingBalance; // payee of the file's opening-balance record
    std::string transfer;       // category of a transfer to or from another account
    std::string unspecified;    // stands for an empty payee or category
    // The three texts through the catalog.
    static QifTerms Translated();
};

enum class QifEncoding { Utf8, Utf16LE, Utf16BE, Utf32LE, Utf32BE, Windows1252 };

enum class QifProblem {
    None,
    Unreadable,     // the file cannot be opened or read
    NoTransactions, // no "!Type:Bank" section, or nothing to record in it
    NotText,        // NUL bytes, or a line longer than kQifMaxLineLength
    BadDate,
    BadAmount,
    NoDate, // a record to record has no D line
};

constexpr size_t kQifMaxLineLength = 64 * 1024;
// The largest amount a row holds: 32-bit cents.
constexpr int64_t kQifMaxCents = 2147483647;

struct QifDate {
    int year = 0, month = 0, day = 0;
    bool IsSet() const { return year != 0; }
    bool operator<(const QifDate& other) const {
        return year != other.year     ? year < other.year
               : month != other.month ? month < other.month
                                      : day < other.day;
    }
    // "YYYY-MM-DD" into ten characters.
    void Format(char* out) const;
};

// Month first: "M/D/YY", "M/D'YY", "M/D/YYYY", blanks as padding, "-" or "." also as separators.
// A two-digit year is 20yy up to the current year's two digits plus one, 19yy above. False for
// anything else or a day that does not exist.
bool ParseQifDate(std::string_view text, int currentYear, QifDate& date);
// The last "." or "," followed by one or two digits is the decimal separator; the other ".", ","
// and blanks separate thousands. A leading "-" makes a debit. False for anything else or a size
// above kQifMaxCents.
bool ParseQifAmount(std::string_view text, int64_t& cents);

// One record as a row will hold it. The views point into the decoded file (or into the terms).
struct QifRecord {
    int line = 0; // the record's first line in the file, from 1
    QifDate date;
    int64_t cents = 0; // negative for a debit
    bool hasAmount = false;
    bool openingBalance = false; // its payee is the opening-balance text
    std::string_view tier;       // the payee, the other account of a transfer, or "Unspecified"
    std::string_view categorie;  // the category, the transfer text, or "Unspecified"
    std::string_view note;
    std::string_view code; // the N line's value, empty when none
};

// Where a reading stands: only the first bank section that holds a record is imported. A file may
// hold several accounts, each a section of its own; their rows are not rows of the chosen account.
struct QifBankPosition {
    bool inBank = false;  // in the bank section being imported
    bool started = false; // that section's first record was met
    bool ended = false;   // a section followed it: nothing after is imported
};

// A section of the file that is not imported, as the user is told of it: a list (classes,
// categories, accounts), another account's transactions, or a bank section after the imported one.
struct QifSkippedSection {
    std::string_view header;  // its "!" line, trailing blanks removed
    std::string_view account; // the account an "!Account" block names for it; empty when none
    size_t records = 0;
    bool operator==(const QifSkippedSection& o) const {
        return header == o.header && account == o.account && records == o.records;
    }
};

// What the check of the whole file found.
struct QifScan {
    QifProblem problem = QifProblem::None;
    int problemLine = 0;     // from 1
    std::string problemText; // that line as read
    QifDate importDate;      // of the first record written (of the opening balance when it is alone)
    QifDate earliestDate, latestDate; // of the records written
    size_t recordCount = 0;  // records to write
    bool hasOpeningBalance = false;
    int64_t openingBalance = 0; // cents, signed
    // Distinct values in the order they first appear: the codes of N lines, and the third parties
    // and categories the rows will hold (the opening-balance record adds none).
    std::vector<std::string_view> codes;
    std::vector<std::string_view> thirdParties;
    std::vector<std::string_view> categories;
    // What is not imported: records to write that hold split lines ("S", "$"), written whole under
    // their own category; and every section but the imported one that holds records, in file order.
    size_t splitRecordCount = 0;
    std::vector<QifSkippedSection> skippedSections;
    bool Ok() const { return problem == QifProblem::None; }
};

class QifDocument {
public:
    // Reads and checks a whole file; a file that cannot be read gives QifProblem::Unreadable.
    static QifDocument Load(const wxString& path, QifTerms terms, int currentYear);
    static QifDocument FromBytes(std::string bytes, QifTerms terms, int currentYear);

    ~QifDocument();
    QifDocument(QifDocument&&);
    QifDocument& operator=(QifDocument&&);

    const QifScan& Scan() const { return m_scan; }
    QifEncoding Encoding() const { return m_encoding; }
    const QifTerms& Terms() const { return m_store->terms; }
    int CurrentYear() const { return m_currentYear; }

    // Hands out the records to write, in file order (the leading opening-balance record is not
    // one of them). Only for a document whose scan is Ok.
    class Reader {
    public:
        explicit Reader(const QifDocument& document) : m_document(document) {}
        bool Next(QifRecord& record);

    private:
        const QifDocument& m_document;
        size_t m_position = 0;
        int m_line = 0;
        QifBankPosition m_bank;
        bool m_first = true;
    };

    // The translated message for a scan that is not Ok.
    wxString ProblemMessage() const;

private:
    struct Mapping;
    QifDocument();
    // True when the bytes are UTF-8 already (from m_start on); otherwise m_text receives the text.
    bool Decode(std::string_view bytes);
    void Check();
    std::string_view Text() const;

    // On the heap, so that the views the scan hands out stay valid when the document moves.
    struct Store {
        QifTerms terms;
        std::unique_ptr<Mapping> mapping; // the file, when its bytes are the text
        std::string text;                 // otherwise the text, UTF-8
    };
    std::unique_ptr<Store> m_store;
    size_t m_start = 0; // after a byte-order mark
    QifEncoding m_encoding = QifEncoding::Utf8;
    int m_currentYear = 0;
    QifScan m_scan;
};

// The problem message (translated) for a problem, its line and text.
wxString QifProblemMessage(QifProblem problem, int line, const std::string& text);
