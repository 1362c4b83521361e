#pragma once

// The stock on hand of each item at each location against its stock card. An
// issue moves the balance by its own card alone; the whole card's sum is the
// reference, read only here: by chemodesk-admin check, and by its repair.

#include "platform/connection.h"

#include <vector>

namespace chemodesk::hospital {

struct StockDifference {
    QString item;
    QString location;
    double onHand = 0;
    double cardSum = 0;
};

// The balances that differ from the sum of their item's card at their
// location, by location and item. A balance with no card rows is not
// compared: nothing on the card says what it should be.
std::vector<StockDifference> stockDifferences(Connection &connection);

// Sets each differing balance to its card's sum, and counts every card as in
// its balance, in one transaction; returns what it changed, as it found it.
std::vector<StockDifference> repairStockBalances(Connection &connection);

} // namespace chemodesk::hospital
