#include "procedures.h"

namespace chemodesk::hospital {

using db::arg;
using sql::quote;

namespace {

// Moves the stock on hand of one item at one location by the cards written
// for it and not yet counted (quantities in less quantities out), and marks
// them counted, so a card written or reversed shows in the balance the charge
// screens check. Only those cards are read: an issue costs the same after a
// year of issues as on the first day. The whole card's sum stays the
// reference: chemodesk-admin check compares it with the balance.
Recordset updateBalance(db::ProcedureContext &db, const QStringList &args)
{
    const QString item = quote(arg(args, 0).trimmed());
    const QString location = quote(arg(args, 1).trimmed());
    db.exec(QStringLiteral("UPDATE INVENTORY..tbinvent SET OnHand = isnull(OnHand, 0) + "
                           "(SELECT isnull(sum(isnull(QuantityIn, 0) - isnull(QuantityOut, 0)), 0) "
                           "FROM INVENTORY..tbInvStockCard WHERE ItemID = %1 AND LocationID = %2 "
                           "AND BalancePending = 1), "
                           "LastUpdated = getdate() WHERE ItemID = %1 AND LocationID = %2")
                .arg(item, location));
    db.exec(QStringLiteral("UPDATE INVENTORY..tbInvStockCard SET BalancePending = 0 "
                           "WHERE ItemID = %1 AND LocationID = %2 AND BalancePending = 1")
                .arg(item, location));
    return {};
}

} // namespace

void registerInventoryProcedures(db::ProcedureRegistry &registry)
{
    registry.add(QStringLiteral("INVENTORY"), QStringLiteral("sp_Inv_UpdateBalance"),
                 updateBalance);
}

} // namespace chemodesk::hospital
