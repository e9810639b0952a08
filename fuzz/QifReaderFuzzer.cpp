// Any bytes as a QIF file: the reader must neither crash nor read out of bounds, and what it hands
// out must agree with what its check found.
#include "exchange/QifReader.h"

#include <cstdlib>
#include <unordered_set>

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QifTerms terms{"Opening balance", "Account to account transfer", "Unspecified"};
    const QifDocument doc =
        QifDocument::FromBytes(std::string(reinterpret_cast<const char*>(data), size), terms, 2023);
    const QifScan& scan = doc.Scan();
    if (!scan.Ok()) {
        Require(!doc.ProblemMessage().empty());
        return 0;
    }
    // Every code is answered "keep": the code itself becomes the instrument.
    std::unordered_set<std::string_view> codes(scan.codes.begin(), scan.codes.end());
    QifDocument::Reader reader(doc);
    QifRecord record;
    size_t count = 0;
    char date[10];
    while (reader.Next(record)) {
        ++count;
        Require(record.date.IsSet());
        record.date.Format(date);
        Require(record.cents >= -kQifMaxCents && record.cents <= kQifMaxCents);
        Require(!record.tier.empty() && !record.categorie.empty());
        Require(record.code.empty() || codes.count(record.code) == 1);
        volatile size_t touched = record.note.size() + (record.note.empty() ? 0 : record.note.back());
        (void)touched;
    }
    Require(count == scan.recordCount);
    return 0;
}
