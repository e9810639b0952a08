// A held share added to the lists as the load from Titres would add it, its quote not read yet.
#pragma once

#include "datastore/HeldShares.h"

inline void AddHeldShare(HeldShareLists& held, const char* name, const char* exchange, const char* isin,
                         const char* code, int quantity, const char* cost, const char* currency) {
    held.HeldNames.Add(name);
    held.HeldExchanges.Add(exchange);
    held.HeldIsinCodes.Add(isin);
    held.HeldExchangeCodes.Add(code);
    held.HeldQuantities.push_back(quantity);
    held.HeldAverageCosts.Add(cost);
    held.HeldCurrencies.Add(currency);
    held.HeldQuotes.Add("");
    held.HeldQuoteDates.Add("");
    held.HeldCount = static_cast<int32_t>(held.HeldNames.size());
}
