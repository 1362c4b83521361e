#include "stockbalances.h"

#include "database/sqltext.h"

namespace chemodesk::hospital {

namespace {

using sql::quote;

// Beyond a float's rounding of a sum of quantities.
const char *const Differing =
    "SELECT I.ItemID, I.LocationID, isnull(I.OnHand, 0) AS OnHand, "
    "sum(isnull(C.QuantityIn, 0) - isnull(C.QuantityOut, 0)) AS CardSum "
    "FROM INVENTORY..tbinvent I INNER JOIN INVENTORY..tbInvStockCard C "
    "ON C.ItemID = I.ItemID AND C.LocationID = I.LocationID "
    "GROUP BY I.ItemID, I.LocationID, I.OnHand "
    "HAVING abs(isnull(I.OnHand, 0) - sum(isnull(C.QuantityIn, 0) - isnull(C.QuantityOut, 0))) "
    "> 0.0000001 "
    "ORDER BY I.LocationID, I.ItemID";

} // namespace

std::vector<StockDifference> stockDifferences(Connection &connection)
{
    std::vector<StockDifference> found;
    for (Recordset rs = connection.Execute(QString::fromLatin1(Differing)); !rs.atEnd();
         rs.MoveNext())
        found.push_back({rs.Fields(QStringLiteral("ItemID")).trimmed(),
                         rs.Fields(QStringLiteral("LocationID")).trimmed(),
                         rs.Fields(QStringLiteral("OnHand")).toDouble(),
                         rs.Fields(QStringLiteral("CardSum")).toDouble()});
    return found;
}

std::vector<StockDifference> repairStockBalances(Connection &connection)
{
    Transaction transaction(connection);
    // Every shelf's row taken first: an issue saved meanwhile waits, and is
    // either wholly in the sums read below or comes after the repair.
    connection.Execute(QStringLiteral("UPDATE INVENTORY..tbinvent SET OnHand = OnHand"));
    const std::vector<StockDifference> found = stockDifferences(connection);
    for (const StockDifference &d : found)
        connection.Execute(
            QStringLiteral("UPDATE INVENTORY..tbinvent SET OnHand = "
                           "(SELECT sum(isnull(QuantityIn, 0) - isnull(QuantityOut, 0)) "
                           "FROM INVENTORY..tbInvStockCard WHERE ItemID = %1 AND LocationID = %2), "
                           "LastUpdated = getdate() WHERE ItemID = %1 AND LocationID = %2")
                .arg(quote(d.item), quote(d.location)));
    // A card left uncounted is in its sum now; counting it again at the
    // item's next issue would take it twice.
    connection.Execute(QStringLiteral(
        "UPDATE INVENTORY..tbInvStockCard SET BalancePending = 0 WHERE BalancePending = 1"));
    transaction.commit();
    return found;
}

} // namespace chemodesk::hospital
