#include "exchange/QifReader.h"

#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>
#include <wx/intl.h>
#include <wx/log.h>

QifTerms QifTerms::Translated() {
    QifTerms terms;
    terms.openingBalance = wxString(_("Opening balance")).utf8_string();
    terms.transfer = wxString(_("Account to account transfer")).utf8_string();
    terms.unspecified = wxString(_("Unspecified")).utf8_string();
    return terms;
}

namespace {

// ---- Decoding

void AppendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

constexpr uint32_t kReplacement = 0xFFFD;

// Length of the valid UTF-8 sequence at p (overlong forms and surrogates refused), 0 when invalid.
size_t Utf8SequenceLength(const unsigned char* p, const unsigned char* end) {
    const unsigned char c = p[0];
    if (c < 0x80) return 1;
    auto cont = [&](size_t i) { return p + i < end && (p[i] & 0xC0) == 0x80; };
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(1) || !cont(2)) return 0;
        if (c == 0xE0 && p[1] < 0xA0) return 0;
        if (c == 0xED && p[1] >= 0xA0) return 0;
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3)) return 0;
        if (c == 0xF0 && p[1] < 0x90) return 0;
        if (c == 0xF4 && p[1] >= 0x90) return 0;
        return 4;
    }
    return 0;
}

bool IsValidUtf8(std::string_view s, size_t from) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data()) + from;
    const auto* end = reinterpret_cast<const unsigned char*>(s.data()) + s.size();
    while (p < end) {
        // Bank files are mostly ASCII: eight bytes at a time, straight to the first high bit.
        if (end - p >= 8) {
            uint64_t word;
            std::memcpy(&word, p, 8);
            const uint64_t high = word & 0x8080808080808080ULL;
            if (high == 0) {
                p += 8;
                continue;
            }
            p += __builtin_ctzll(high) >> 3; // the bytes are in memory order: little-endian
        } else if (*p < 0x80) {
            ++p;
            continue;
        }
        const size_t n = Utf8SequenceLength(p, end);
        if (n == 0) return false;
        p += n;
    }
    return true;
}

// Invalid sequences become U+FFFD.
std::string RepairedUtf8(std::string_view s, size_t from) {
    std::string out;
    out.reserve(s.size() - from);
    const auto* p = reinterpret_cast<const unsigned char*>(s.data()) + from;
    const auto* end = reinterpret_cast<const unsigned char*>(s.data()) + s.size();
    while (p < end) {
        const size_t n = Utf8SequenceLength(p, end);
        if (n == 0) {
            AppendUtf8(out, kReplacement);
            ++p;
        } else {
            out.append(reinterpret_cast<const char*>(p), n);
            p += n;
        }
    }
    return out;
}

// Windows-1252 where it differs from ISO-8859-1; the five unassigned bytes keep their C1 value.
constexpr uint16_t kWindows1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                           0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

std::string FromWindows1252(std::string_view s) {
    std::string out;
    out.reserve(s.size() + s.size() / 8);
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80)
            out += ch;
        else if (c < 0xA0)
            AppendUtf8(out, kWindows1252High[c - 0x80]);
        else
            AppendUtf8(out, c);
    }
    return out;
}

std::string FromUtf16(std::string_view s, size_t from, bool bigEndian) {
    std::string out;
    out.reserve(s.size() / 2);
    auto unit = [&](size_t i) -> uint32_t {
        const auto a = static_cast<unsigned char>(s[i]), b = static_cast<unsigned char>(s[i + 1]);
        return bigEndian ? (a << 8) | b : (b << 8) | a;
    };
    size_t i = from;
    for (; i + 1 < s.size(); i += 2) {
        uint32_t c = unit(i);
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 3 < s.size()) {
                const uint32_t low = unit(i + 2);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    AppendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
                    i += 2;
                    continue;
                }
            }
            c = kReplacement;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            c = kReplacement;
        }
        AppendUtf8(out, c);
    }
    if (i < s.size()) AppendUtf8(out, kReplacement); // an odd last byte
    return out;
}

std::string FromUtf32(std::string_view s, size_t from, bool bigEndian) {
    std::string out;
    out.reserve(s.size() / 4);
    size_t i = from;
    for (; i + 3 < s.size(); i += 4) {
        uint32_t c = 0;
        for (int k = 0; k < 4; ++k) {
            const uint32_t byte = static_cast<unsigned char>(s[i + (bigEndian ? k : 3 - k)]);
            c = (c << 8) | byte;
        }
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
        AppendUtf8(out, c);
    }
    if (i < s.size()) AppendUtf8(out, kReplacement);
    return out;
}

bool StartsWith(std::string_view s, const char* prefix, size_t n) {
    return s.size() >= n && std::memcmp(s.data(), prefix, n) == 0;
}

// ---- Values

bool IsBlank(std::string_view s, size_t i, size_t& width) {
    if (s[i] == ' ' || s[i] == '\t') {
        width = 1;
        return true;
    }
    // A no-break space, as some banks separate thousands.
    if (static_cast<unsigned char>(s[i]) == 0xC2 && i + 1 < s.size() &&
        static_cast<unsigned char>(s[i + 1]) == 0xA0) {
        width = 2;
        return true;
    }
    return false;
}

void SkipBlanks(std::string_view s, size_t& i) {
    size_t w = 0;
    while (i < s.size() && IsBlank(s, i, w))
        i += w;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Up to `most` digits; false when there is none.
bool ReadNumber(std::string_view s, size_t& i, size_t most, int& value, size_t& count) {
    value = 0;
    count = 0;
    while (i < s.size() && IsDigit(s[i]) && count < most) {
        value = value * 10 + (s[i] - '0');
        ++i;
        ++count;
    }
    return count > 0;
}

int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
    return days[month - 1];
}

// ---- Lines and records

struct RawRecord {
    int firstLine = 0;
    bool any = false;
    bool hasDate = false, hasAmount = false, hasPayee = false, hasCategory = false, hasSplit = false;
    int dateLine = 0, amountLine = 0;
    std::string_view dateLineText, amountLineText; // the whole line, for messages
    std::string_view date, amount, payee, category, memo, code;
};

bool StartsWithView(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the word scans below read bytes in memory order");

// The length of the line at `p`: up to the first "\r" or "\n", or all `rest` bytes. Lines of a bank
// file are short: eight bytes are looked at together rather than searched twice, once for each end.
size_t LineLength(const char* p, size_t rest) {
    constexpr uint64_t ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
    size_t i = 0;
    for (; i + 8 <= rest; i += 8) {
        uint64_t word;
        std::memcpy(&word, p + i, 8);
        const uint64_t lf = word ^ (ones * '\n'), cr = word ^ (ones * '\r');
        // A byte of `lf` or `cr` that is zero sets its high bit here; a borrow can only set the high
        // bit of a later byte, so the lowest one set is the first end of line.
        const uint64_t found = ((lf - ones) & ~lf & highs) | ((cr - ones) & ~cr & highs);
        if (found) return i + (__builtin_ctzll(found) >> 3); // memory order: little-endian
    }
    while (i < rest && p[i] != '\n' && p[i] != '\r')
        ++i;
    return i;
}

std::string_view WithoutTrailingBlanks(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// The sections of the file that are not imported, as the check meets them, so that the user is told.
// An "!Account" block right before a "!Type:" line names the account of that section; it is a list
// of the file's accounts when no "!Type:" line follows it, or when it holds several accounts under
// "!Option:AutoSwitch" (files that never clear the option put one header before each section all the
// same). The list of accounts is told once, however many the file holds.
struct SectionTracker {
    std::vector<QifSkippedSection>* out = nullptr;
    bool autoSwitch = false;
    // The section being read.
    std::string_view header; // its "!" line, trailing blanks removed; empty before the first
    std::string_view account;
    std::string_view lastName; // the N line of an "!Account" block's latest record
    size_t records = 0;
    bool recordOpen = false;
    bool accountList = false;
    bool imported = false;
    std::string_view nextAccount; // named by an "!Account" block for the section after it
    bool accountListTold = false;

    void Close(std::string_view nextLine) {
        if (recordOpen) ++records;
        if (header == "!Account" && (!accountList || records == 1) && StartsWithView(nextLine, "!Type:")) {
            nextAccount = lastName;
        } else if (!header.empty() && !imported && records > 0) {
            if (header == "!Account") {
                if (accountListTold) return;
                accountListTold = true;
            }
            out->push_back({header, account, records});
        }
    }
    void Open(std::string_view line) {
        header = WithoutTrailingBlanks(line);
        account = header == "!Account" ? std::string_view() : nextAccount;
        nextAccount = lastName = std::string_view();
        records = 0;
        recordOpen = imported = false;
        accountList = header == "!Account" && autoSwitch;
    }
    void Line(std::string_view line) {
        if (line[0] == '^') {
            if (recordOpen) ++records;
            recordOpen = false;
            return;
        }
        recordOpen = true;
        if (line[0] == 'N' && header == "!Account") lastName = line.substr(1);
    }
};

// Reads the next record of the bank section imported; false at the end of it. A record ends at
// "^", at a "!" line or at the end of the text. `tooLong` receives the number of a line over the
// limit (the scan has refused such files before any later read); `sections`, when given, is told of
// every line, so that the check reads the file to its end and names what is not imported.
bool ReadRawRecord(std::string_view text, size_t& pos, int& line, QifBankPosition& bank, RawRecord& raw,
                   int* tooLong, SectionTracker* sections = nullptr) {
    // Only what is read whatever the flags say is cleared: the other fields are read only when
    // their flag is set, and a whole new record here cost a quarter of the reading.
    raw.any = raw.hasDate = raw.hasAmount = raw.hasPayee = raw.hasCategory = raw.hasSplit = false;
    raw.memo = raw.code = std::string_view();
    if (bank.ended && !sections) return false;
    const size_t end = text.size();
    while (pos < end) {
        const char* base = text.data() + pos;
        const size_t length = LineLength(base, end - pos);
        size_t next = pos + length;
        if (next < end) next += (text[next] == '\r' && next + 1 < end && text[next + 1] == '\n') ? 2 : 1;
        const std::string_view l(base, length);
        ++line;
        pos = next;
        if (length > kQifMaxLineLength) {
            if (tooLong) *tooLong = line;
            return false;
        }
        if (length == 0) continue;
        if (l[0] == '!') {
            // Options say how the lines after them read; they begin no section.
            const bool option = StartsWithView(l, "!Option:") || StartsWithView(l, "!Clear:");
            if (option) {
                if (sections && StartsWithView(l, "!Option:AutoSwitch")) sections->autoSwitch = true;
                if (sections && StartsWithView(l, "!Clear:AutoSwitch")) sections->autoSwitch = false;
            } else {
                if (bank.started) bank.ended = true;
                bank.inBank = !bank.ended && StartsWithView(l, "!Type:Bank");
                if (sections) {
                    sections->Close(l);
                    sections->Open(l);
                }
            }
            if (raw.any) return true;
            if (bank.ended && !sections) return false;
            continue;
        }
        if (!bank.inBank) {
            if (sections) sections->Line(l);
            continue;
        }
        if (l[0] == '^') {
            if (raw.any) return true;
            continue;
        }
        if (!raw.any) {
            raw.any = true;
            raw.firstLine = line;
            bank.started = true;
            if (sections) sections->imported = true;
        }
        const std::string_view value = l.substr(1);
        switch (l[0]) {
        case 'D':
            raw.hasDate = true;
            raw.date = value;
            raw.dateLine = line;
            raw.dateLineText = l;
            break;
        case 'T':
        case 'U':
            raw.hasAmount = true;
            raw.amount = value;
            raw.amountLine = line;
            raw.amountLineText = l;
            break;
        case 'P':
            raw.hasPayee = true;
            raw.payee = value;
            break;
        case 'L':
            raw.hasCategory = true;
            raw.category = value;
            break;
        case 'M':
            raw.memo = value;
            break;
        case 'N':
            raw.code = value;
            break;
        case 'S':
        case '$':
            // The row is written whole under its own category: the import says how many.
            raw.hasSplit = true;
            break;
        default: // cleared status, split memos, addresses: not imported
            break;
        }
    }
    return raw.any;
}

struct Interpreted {
    QifProblem problem = QifProblem::None;
    int line = 0;
    std::string_view lineText;
    bool transfer = false;
};

// The row values of a record, judged once the whole record is read.
Interpreted Interpret(const RawRecord& raw, const QifTerms& terms, int currentYear, QifRecord& r) {
    Interpreted result;
    r = QifRecord();
    r.line = raw.firstLine;
    if (raw.hasDate && !ParseQifDate(raw.date, currentYear, r.date)) {
        result.problem = QifProblem::BadDate;
        result.line = raw.dateLine;
        result.lineText = raw.dateLineText;
        return result;
    }
    if (raw.hasAmount) {
        if (!ParseQifAmount(raw.amount, r.cents)) {
            result.problem = QifProblem::BadAmount;
            result.line = raw.amountLine;
            result.lineText = raw.amountLineText;
            return result;
        }
        r.hasAmount = true;
    }
    const std::string_view payee = raw.hasPayee ? raw.payee : std::string_view();
    r.openingBalance = raw.hasPayee && payee == terms.openingBalance;
    std::string_view category = raw.hasCategory ? raw.category : std::string_view();
    r.tier = payee;
    if (!category.empty() && category[0] == '[') {
        result.transfer = true;
        if (!r.openingBalance) {
            std::string_view other = category.substr(1);
            if (!other.empty() && other.back() == ']') other.remove_suffix(1);
            r.tier = other;
        }
        category = terms.transfer;
    }
    r.categorie = category;
    if (r.tier.empty()) r.tier = terms.unspecified;
    if (r.categorie.empty()) r.categorie = terms.unspecified;
    r.note = raw.memo;
    r.code = raw.code;
    return result;
}

void AddDistinct(std::vector<std::string_view>& list, std::unordered_set<std::string_view>& seen,
                 std::string_view value) {
    if (seen.insert(value).second) list.push_back(value);
}

} // namespace

void QifDate::Format(char* out) const {
    const int parts[] = {year / 1000 % 10, year / 100 % 10, year / 10 % 10, year % 10};
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<char>('0' + parts[i]);
    out[4] = '-';
    out[5] = static_cast<char>('0' + month / 10);
    out[6] = static_cast<char>('0' + month % 10);
    out[7] = '-';
    out[8] = static_cast<char>('0' + day / 10);
    out[9] = static_cast<char>('0' + day % 10);
}

bool ParseQifDate(std::string_view s, int currentYear, QifDate& date) {
    size_t i = 0, count = 0;
    int month = 0, day = 0, year = 0;
    SkipBlanks(s, i);
    if (!ReadNumber(s, i, 2, month, count)) return false;
    SkipBlanks(s, i);
    if (i >= s.size() || (s[i] != '/' && s[i] != '-' && s[i] != '.')) return false;
    ++i;
    SkipBlanks(s, i);
    if (!ReadNumber(s, i, 2, day, count)) return false;
    SkipBlanks(s, i);
    if (i >= s.size() || (s[i] != '/' && s[i] != '\'' && s[i] != '-' && s[i] != '.')) return false;
    ++i;
    SkipBlanks(s, i);
    if (!ReadNumber(s, i, 4, year, count) || count == 3) return false;
    SkipBlanks(s, i);
    if (i != s.size()) return false;
    if (count <= 2) {
        // A December file holds next January's dates: those must stay in this century.
        const int pivot = currentYear % 100 + 1;
        year += year <= pivot ? 2000 : 1900;
    } else if (year < 1000) {
        return false;
    }
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return false;
    date.year = year;
    date.month = month;
    date.day = day;
    return true;
}

bool ParseQifAmount(std::string_view s, int64_t& cents) {
    size_t i = 0, w = 0;
    SkipBlanks(s, i);
    size_t end = s.size();
    while (end > i) {
        // Trailing blanks, the no-break space included.
        if (s[end - 1] == ' ' || s[end - 1] == '\t') {
            --end;
        } else if (end - i >= 2 && static_cast<unsigned char>(s[end - 1]) == 0xA0 &&
                   static_cast<unsigned char>(s[end - 2]) == 0xC2) {
            end -= 2;
        } else {
            break;
        }
    }
    bool negative = false;
    if (i < end && (s[i] == '-' || s[i] == '+')) {
        negative = s[i] == '-';
        ++i;
        SkipBlanks(s, i);
    }
    // The decimal separator: the last "." or "," when one or two digits follow it to the end.
    size_t decimal = std::string_view::npos;
    for (size_t k = end; k > i; --k) {
        const char c = s[k - 1];
        if (c == '.' || c == ',') {
            const size_t after = end - k;
            if (after >= 1 && after <= 2 && IsDigit(s[k]) && (after == 1 || IsDigit(s[k + 1])))
                decimal = k - 1;
            break;
        }
    }
    int64_t units = 0;
    int fraction = 0, fractionDigits = 0;
    bool anyDigit = false;
    for (size_t k = i; k < end;) {
        const char c = s[k];
        if (IsDigit(c)) {
            anyDigit = true;
            if (decimal != std::string_view::npos && k > decimal) {
                fraction = fraction * 10 + (c - '0');
                ++fractionDigits;
            } else {
                units = units * 10 + (c - '0');
                if (units > kQifMaxCents / 100) return false;
            }
            ++k;
        } else if (c == '.' || c == ',') {
            ++k;
        } else if (IsBlank(s, k, w)) {
            if (decimal != std::string_view::npos && k > decimal) return false;
            k += w;
        } else {
            return false;
        }
    }
    if (!anyDigit) return false;
    if (fractionDigits == 1) fraction *= 10;
    const int64_t total = units * 100 + fraction;
    if (total > kQifMaxCents) return false;
    cents = negative ? -total : total;
    return true;
}

// A file mapped read-only: a large UTF-8 file is read in place, never copied.
struct QifDocument::Mapping {
    void* data = MAP_FAILED;
    size_t size = 0;
    ~Mapping() {
        if (data != MAP_FAILED) munmap(data, size);
    }
};

QifDocument::QifDocument() : m_store(std::make_unique<Store>()) {}
QifDocument::~QifDocument() = default;
QifDocument::QifDocument(QifDocument&&) = default;
QifDocument& QifDocument::operator=(QifDocument&&) = default;

std::string_view QifDocument::Text() const {
    if (m_store->mapping)
        return std::string_view(static_cast<const char*>(m_store->mapping->data) + m_start,
                                m_store->mapping->size - m_start);
    return std::string_view(m_store->text.data() + m_start, m_store->text.size() - m_start);
}

QifDocument QifDocument::Load(const wxString& path, QifTerms terms, int currentYear) {
    QifDocument document;
    document.m_store->terms = std::move(terms);
    document.m_currentYear = currentYear;
    const int fd = open(path.fn_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (fd >= 0) close(fd);
        document.m_scan.problem = QifProblem::Unreadable;
        return document;
    }
    auto mapping = std::make_unique<Mapping>();
    mapping->size = static_cast<size_t>(info.st_size);
    if (mapping->size > 0) {
        mapping->data = mmap(nullptr, mapping->size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    }
    close(fd);
    if (mapping->size > 0 && mapping->data == MAP_FAILED) {
        document.m_scan.problem = QifProblem::Unreadable;
        return document;
    }
    const std::string_view bytes =
        mapping->size > 0 ? std::string_view(static_cast<const char*>(mapping->data), mapping->size)
                          : std::string_view();
    if (document.Decode(bytes)) document.m_store->mapping = std::move(mapping);
    document.Check();
    return document;
}

QifDocument QifDocument::FromBytes(std::string bytes, QifTerms terms, int currentYear) {
    QifDocument document;
    document.m_store->terms = std::move(terms);
    document.m_currentYear = currentYear;
    if (document.Decode(bytes)) document.m_store->text = std::move(bytes);
    document.Check();
    return document;
}

bool QifDocument::Decode(std::string_view bytes) {
    m_start = 0;
    if (StartsWith(bytes, "\xEF\xBB\xBF", 3)) {
        m_encoding = QifEncoding::Utf8;
        if (IsValidUtf8(bytes, 3)) {
            m_start = 3;
            return true;
        }
        m_store->text = RepairedUtf8(bytes, 3);
    } else if (StartsWith(bytes, "\xFF\xFE\x00\x00", 4)) {
        m_encoding = QifEncoding::Utf32LE;
        m_store->text = FromUtf32(bytes, 4, false);
    } else if (StartsWith(bytes, "\x00\x00\xFE\xFF", 4)) {
        m_encoding = QifEncoding::Utf32BE;
        m_store->text = FromUtf32(bytes, 4, true);
    } else if (StartsWith(bytes, "\xFF\xFE", 2)) {
        m_encoding = QifEncoding::Utf16LE;
        m_store->text = FromUtf16(bytes, 2, false);
    } else if (StartsWith(bytes, "\xFE\xFF", 2)) {
        m_encoding = QifEncoding::Utf16BE;
        m_store->text = FromUtf16(bytes, 2, true);
    } else if (IsValidUtf8(bytes, 0)) {
        m_encoding = QifEncoding::Utf8;
        return true;
    } else {
        // Rather than ISO-8859-1: bank files write the euro sign and curly quotes.
        m_encoding = QifEncoding::Windows1252;
        m_store->text = FromWindows1252(bytes);
    }
    return false;
}

void QifDocument::Check() {
    QifScan& scan = m_scan;
    const std::string_view text = Text();
    if (std::memchr(text.data(), '\0', text.size())) {
        scan.problem = QifProblem::NotText;
        return;
    }
    std::unordered_set<std::string_view> seenCodes, seenTiers, seenCategories;
    size_t pos = 0;
    int line = 0, tooLong = 0;
    bool first = true;
    QifBankPosition bank;
    QifDate openingDate;
    RawRecord raw;
    QifRecord record;
    SectionTracker sections;
    sections.out = &scan.skippedSections;
    while (ReadRawRecord(text, pos, line, bank, raw, &tooLong, &sections)) {
        const Interpreted found = Interpret(raw, m_store->terms, m_currentYear, record);
        if (found.problem != QifProblem::None) {
            scan.problem = found.problem;
            scan.problemLine = found.line;
            scan.problemText.assign(found.lineText);
            return;
        }
        if (record.openingBalance && found.transfer) {
            scan.hasOpeningBalance = true;
            scan.openingBalance = record.cents;
        }
        const bool leadingOpening = first && record.openingBalance;
        first = false;
        if (leadingOpening) {
            openingDate = record.date;
            continue;
        }
        if (!record.date.IsSet()) {
            scan.problem = QifProblem::NoDate;
            scan.problemLine = raw.firstLine;
            return;
        }
        if (scan.recordCount == 0) scan.importDate = scan.earliestDate = scan.latestDate = record.date;
        if (record.date < scan.earliestDate) scan.earliestDate = record.date;
        if (scan.latestDate < record.date) scan.latestDate = record.date;
        ++scan.recordCount;
        if (raw.hasSplit) ++scan.splitRecordCount;
        if (!record.code.empty()) AddDistinct(scan.codes, seenCodes, record.code);
        if (!record.openingBalance) {
            AddDistinct(scan.thirdParties, seenTiers, record.tier);
            AddDistinct(scan.categories, seenCategories, record.categorie);
        }
    }
    sections.Close(std::string_view());
    if (tooLong) {
        scan = QifScan();
        scan.problem = QifProblem::NotText;
        scan.problemLine = tooLong;
        return;
    }
    if (scan.recordCount == 0) {
        if (!openingDate.IsSet()) {
            scan.problem = QifProblem::NoTransactions;
            return;
        }
        scan.importDate = openingDate;
    }
}

// The check has read every record already; writing reads the lines again rather than keep a copy
// of each record, which on a large file costs more memory and more time than a second reading.
bool QifDocument::Reader::Next(QifRecord& record) {
    const std::string_view text = m_document.Text();
    RawRecord raw;
    while (ReadRawRecord(text, m_position, m_line, m_bank, raw, nullptr)) {
        Interpret(raw, m_document.m_store->terms, m_document.m_currentYear, record);
        const bool leadingOpening = m_first && record.openingBalance;
        m_first = false;
        if (!leadingOpening) return true;
    }
    return false;
}

wxString QifDocument::ProblemMessage() const {
    return QifProblemMessage(m_scan.problem, m_scan.problemLine, m_scan.problemText);
}

wxString QifProblemMessage(QifProblem problem, int line, const std::string& text) {
    switch (problem) {
    case QifProblem::None:
        return wxString();
    case QifProblem::Unreadable:
    case QifProblem::NoTransactions:
        return _("No transactions data to import");
    case QifProblem::NotText:
        return _("This file is not a QIF bank file.\n\nNothing was imported.");
    case QifProblem::NoDate:
        return wxString::Format(
            _("The transaction that starts on line %d has no date.\n\nNothing was imported."), line);
    case QifProblem::BadDate:
    case QifProblem::BadAmount:
        return wxString::Format(_("Line %d cannot be read:\n\n%s\n\nNothing was imported."), line,
                                wxString::FromUTF8(text.data(), text.size()));
    }
    return wxString();
}
