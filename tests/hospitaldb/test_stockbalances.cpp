// The stock balance procedure counts each card it is given once, and only the
// cards written to move it; the repair leaves none to be counted again.

#include "hospitaldb/stockbalances.h"
#include "support/enginetest.h"

#include <gtest/gtest.h>

using namespace chemodesk;

namespace {

class StockBalance : public test::EngineTest {
protected:
    double number(const QString &text) { return db->Execute(text).Fields(0).toDouble(); }
    double onHand()
    {
        return number(QStringLiteral(
            "SELECT OnHand FROM INVENTORY..tbinvent WHERE ItemID = '10001' AND LocationID = '20'"));
    }
    // A card of item 10001 at location 20; `pending` as an issue writes it,
    // otherwise as one already in the balance (a beginning balance, a receipt
    // posted with its own balance).
    void card(double in, double out, bool pending)
    {
        db->Execute(QStringLiteral("INSERT INTO INVENTORY..tbInvStockCard (ItemID, LocationID, "
                                   "TransDate, TransType, RefNum, QuantityIn, QuantityOut, "
                                   "BalancePending) VALUES ('10001', '20', getdate(), 'I', "
                                   "'T1', %1, %2, %3)")
                        .arg(in)
                        .arg(out)
                        .arg(pending ? 1 : 0));
    }
    void updateBalance()
    {
        db->Execute(QStringLiteral("Inventory..sp_Inv_UpdateBalance '10001', '20'"));
    }
};

TEST_P(StockBalance, EachPendingCardIsCountedOnceAndOthersNever)
{
    const double start = onHand();
    ASSERT_TRUE(hospital::stockDifferences(*db).empty());

    card(0, 4, true);
    card(1.5, 0, true);
    updateBalance();
    EXPECT_EQ(onHand(), start - 2.5);
    updateBalance();
    EXPECT_EQ(onHand(), start - 2.5);
    EXPECT_TRUE(hospital::stockDifferences(*db).empty());

    // Written with its balance already moved: the procedure leaves it be, check
    // finds the balance short of the card by it, and the repair sets it.
    card(10, 0, false);
    updateBalance();
    EXPECT_EQ(onHand(), start - 2.5);
    const std::vector<hospital::StockDifference> found = hospital::stockDifferences(*db);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].item, QStringLiteral("10001"));
    EXPECT_EQ(found[0].location, QStringLiteral("20"));
    EXPECT_EQ(found[0].onHand, start - 2.5);
    EXPECT_EQ(found[0].cardSum, start + 7.5);

    // A card left pending (its balance never moved) is in the repair's sum, and
    // not counted again after it.
    card(0, 1, true);
    const std::vector<hospital::StockDifference> repaired = hospital::repairStockBalances(*db);
    ASSERT_EQ(repaired.size(), 1u);
    EXPECT_EQ(repaired[0].cardSum, start + 6.5);
    EXPECT_EQ(onHand(), start + 6.5);
    updateBalance();
    EXPECT_EQ(onHand(), start + 6.5);
    EXPECT_TRUE(hospital::stockDifferences(*db).empty());
    EXPECT_TRUE(hospital::repairStockBalances(*db).empty());
}

CHEMODESK_ENGINE_TESTS(StockBalance);

} // namespace
