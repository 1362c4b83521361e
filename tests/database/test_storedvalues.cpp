// Values the two engines would store differently: each gets the same answer
// on both, a refusal naming the value or the field, or the value kept alike.

#include "database/procedurehost.h"
#include "database/sqltext.h"
#include "support/enginetest.h"

#include <gtest/gtest.h>

using namespace chemodesk;

namespace {

class StoredValues : public test::EngineTest {
protected:
    QString messageOf(const std::function<void()> &action)
    {
        try {
            action();
        } catch (const DatabaseError &e) {
            return e.message();
        }
        return {};
    }
    // Into one column of one row, as a text with the value written in or as a bound value.
    QString store(const QString &table, const QString &column, const QString &key,
                  const QString &keyValue, const db::Value &value, bool bound)
    {
        const QString text =
            QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(table, column, key);
        return messageOf([&] {
            const db::Value values[] = {value, keyValue};
            if (bound)
                db->executeBound(text, values, 2);
            else
                db->Execute(db::withValuesWritten(text, values, 2));
        });
    }
    QString read(const QString &table, const QString &column, const QString &key,
                 const QString &keyValue)
    {
        return db
            ->Execute(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4")
                          .arg(column, table, key, sql::quote(keyValue)))
            .Fields(0)
            .toString();
    }
};

// A varied text the server cannot squeeze into its index entry.
QString longName(int length)
{
    QString name;
    for (int i = 0; name.size() < length; ++i)
        name += QChar(u'A' + (i * 7919 % 26)) + QString::number(i % 97);
    return name.left(length);
}

TEST_P(StoredValues, EachEngineRefusesOrKeepsAlike)
{
    const QString patient = QStringLiteral("PATIENT_DATA..tbMaster");
    const QString hospNum =
        db->Execute(QStringLiteral("select min(HospNum) from PATIENT_DATA..tbMaster"))
            .Fields(0)
            .toString();
    const QString charges = QStringLiteral("CLINICAL_AREA..tbCancerCharges");
    const QString chargeId =
        db->Execute(QStringLiteral("select min(ChargeID) from CLINICAL_AREA..tbCancerCharges"))
            .Fields(0)
            .toString();
    ASSERT_FALSE(hospNum.isEmpty());
    ASSERT_FALSE(chargeId.isEmpty());
    const struct {
        const char *what;
        QString table, column, key, keyValue;
        db::Value value;
        const char *refusalNames; // empty: kept
        QString stored;           // as read back when kept
    } cases[] = {
        {"a NUL inside a name",
         patient,
         QStringLiteral("MiddleName"),
         QStringLiteral("HospNum"),
         hospNum,
         QString(QStringLiteral("DE LA") + QChar(0) + QStringLiteral("CRUZ")),
         "NUL",
         {}},
        {"February 30th",
         charges,
         QStringLiteral("CancelDate"),
         QStringLiteral("ChargeID"),
         chargeId,
         QStringLiteral("02/30/2026"),
         "\"02/30/2026\" does not exist",
         {}},
        {"a thirteenth month",
         charges,
         QStringLiteral("CancelDate"),
         QStringLiteral("ChargeID"),
         chargeId,
         QStringLiteral("13/01/2026 10:00:00 AM"),
         "\"13/01/2026 10:00:00 AM\"",
         {}},
        {"a day that is there", charges, QStringLiteral("CancelDate"), QStringLiteral("ChargeID"),
         chargeId, QStringLiteral("02/28/2026"), "", QStringLiteral("2026-02-28 00:00:00")},
        {"an amount of six places", charges, QStringLiteral("Amount"), QStringLiteral("ChargeID"),
         chargeId, db::Value::number(QStringLiteral("1234.567851")), "",
         QStringLiteral("1234.5679")},
        {"an amount rounding up its whole part", charges, QStringLiteral("Amount"),
         QStringLiteral("ChargeID"), chargeId, db::Value::number(QStringLiteral("-9.99995")), "",
         QStringLiteral("-10")},
        {"a name of 10,000 characters",
         patient,
         QStringLiteral("LastName"),
         QStringLiteral("HospNum"),
         hospNum,
         longName(10000),
         "LastName is 10000 characters",
         {}},
        {"a long name the index still holds", patient, QStringLiteral("LastName"),
         QStringLiteral("HospNum"), hospNum, longName(600), "", longName(600)},
    };
    for (const auto &c : cases) {
        for (const bool bound : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (bound ? ", bound" : ", written"));
            const QString before = read(c.table, c.column, c.key, c.keyValue);
            const QString message = store(c.table, c.column, c.key, c.keyValue, c.value, bound);
            if (*c.refusalNames) {
                EXPECT_TRUE(message.contains(QString::fromUtf8(c.refusalNames)))
                    << message.left(300).toStdString();
                EXPECT_EQ(read(c.table, c.column, c.key, c.keyValue), before);
            } else {
                EXPECT_TRUE(message.isEmpty()) << message.left(300).toStdString();
                const QString stored = read(c.table, c.column, c.key, c.keyValue);
                if (c.column == QLatin1String("Amount"))
                    EXPECT_DOUBLE_EQ(stored.toDouble(), c.stored.toDouble());
                else
                    EXPECT_EQ(stored, c.stored);
            }
        }
    }
}

// An amount inserted, written with its sign or bound, is kept to 4 places on both.
TEST_P(StoredValues, InsertedAmountsKeepFourPlaces)
{
    const QString insert = QStringLiteral(
        "INSERT INTO CLINICAL_AREA..tbCancerRequest (RequestNum, HospNum, IdNum, ItemID, Amount, "
        "RequestDate, RequestType, UserID) VALUES (?, 'H1', ?, 'ITEM', ?, '12/01/2026', 'PH', "
        "'U1')");
    const db::Value written[] = {801, QStringLiteral("W1"),
                                 db::Value::number(QStringLiteral("-0.123456"))};
    db->Execute(db::withValuesWritten(insert, written, 3));
    const db::Value bound[] = {802, QStringLiteral("W2"),
                               db::Value::number(QStringLiteral("0.123456"))};
    db->executeBound(insert, bound, 3);
    Recordset rs = db->Execute(QStringLiteral("SELECT Amount FROM CLINICAL_AREA..tbCancerRequest "
                                              "WHERE IdNum IN ('W1', 'W2') ORDER BY IdNum"));
    ASSERT_EQ(rs.RecordCount(), 2);
    EXPECT_DOUBLE_EQ(rs.Fields(0).toDouble(), -0.1235);
    rs.MoveNext();
    EXPECT_DOUBLE_EQ(rs.Fields(0).toDouble(), 0.1235);
}

// A date range finds what was stored, a search for a long text simply finds nothing, and a
// NUL is refused wherever it stands, a search or a procedure's argument too.
TEST_P(StoredValues, ReadingsAreAnsweredAlike)
{
    const QString nul = QStringLiteral("A") + QChar(0) + QStringLiteral("B");
    for (const QString &text :
         {QString(QStringLiteral("select count(*) from PATIENT_DATA..tbMaster where LastName = ") +
                  sql::quote(nul)),
          sql::call(QStringLiteral("Clinical_Area"), QStringLiteral("spCancer_GetPatient"),
                    {QStringLiteral("I"), nul, QString(), QString()})}) {
        const QString message = messageOf([&] { db->Execute(text); });
        EXPECT_TRUE(message.contains(QLatin1String("NUL"))) << message.toStdString();
    }
    EXPECT_EQ(db->Execute(QStringLiteral("select count(*) from PATIENT_DATA..tbMaster where "
                                         "LastName = ") +
                          sql::quote(longName(10000)))
                  .Fields(0)
                  .toLongLong(),
              0);
    const QString range = messageOf([&] {
        db->Execute(QStringLiteral("select count(*) from CLINICAL_AREA..tbCancerCharges where "
                                   "CancelDate between '02/01/2026' and '02/30/2026'"));
    });
    EXPECT_TRUE(range.contains(QLatin1String("\"02/30/2026\" does not exist")))
        << range.toStdString();
}

CHEMODESK_ENGINE_TESTS(StoredValues);

} // namespace
