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
    const QString item = arg(args, 0).trimmed();
    const QString location = arg(args, 1).trimmed();
    // Fixed texts, the values bound: translated once for every line of every save.
    db.exec(db::FixedText(u"UPDATE INVENTORY..tbinvent SET OnHand = isnull(OnHand, 0) + "
                          "(SELECT isnull(sum(isnull(QuantityIn, 0) - isnull(QuantityOut, 0)), 0) "
                          "FROM INVENTORY..tbInvStockCard WHERE ItemID = ? AND LocationID = ? "
                          "AND BalancePending = 1), "
                          "LastUpdated = getdate() WHERE ItemID = ? AND LocationID = ?"),
            {item, location, item, location});
    db.exec(db::FixedText(u"UPDATE INVENTORY..tbInvStockCard SET BalancePending = 0 "
                          "WHERE ItemID = ? AND LocationID = ? AND BalancePending = 1"),
            {item, location});
    return {};
}

} // namespace

void registerInventoryProcedures(db::ProcedureRegistry &registry)
{
    registry.add(QStringLiteral("INVENTORY"), QStringLiteral("sp_Inv_UpdateBalance"),
                 updateBalance);
}

} // namespace chemodesk::hospital
