// The server's address read once for every caller: each part that does not
// read is refused by name, and nothing is left to a default server.

#include "database/hostedconnection.h"
#include "database/serverurl.h"
#include "hospitaldb/database.h"

#include <gtest/gtest.h>

using namespace chemodesk;

namespace {

QString refusal(const QString &target)
{
    try {
        db::readServerUrl(target);
    } catch (const DatabaseError &e) {
        return e.message();
    }
    return {};
}

TEST(ServerUrl, EachPartIsReadAsWritten)
{
    const db::ServerUrl url = db::readServerUrl(QStringLiteral(
        "postgresql://ward%203:p%40ss:w@rd@db.hospital:6543/chemo%20desk?sslmode=verify-full&"
        "sslrootcert=/etc/chemodesk/root.crt"));
    EXPECT_EQ(url.user, QStringLiteral("ward 3"));
    EXPECT_EQ(url.password, QStringLiteral("p@ss:w@rd"));
    EXPECT_EQ(url.host, QStringLiteral("db.hospital"));
    EXPECT_EQ(url.port, 6543);
    EXPECT_EQ(url.database, QStringLiteral("chemo desk"));
    ASSERT_EQ(url.options.size(), 2u);
    EXPECT_EQ(url.options[1].second, QStringLiteral("/etc/chemodesk/root.crt"));
    EXPECT_FALSE(url.shown().contains(QLatin1String("p@ss")));

    const db::ServerUrl plain = db::readServerUrl(QStringLiteral("postgres://[::1]/chemodesk"));
    EXPECT_EQ(plain.host, QStringLiteral("::1"));
    EXPECT_EQ(plain.port, 5432);
    EXPECT_TRUE(plain.user.isEmpty());
    EXPECT_EQ(db::readServerUrl(QStringLiteral("postgresql://u@:5433/db")).host,
              QStringLiteral("127.0.0.1"));
}

// Each refused with the part it gets wrong named, the password never repeated.
TEST(ServerUrl, APartThatDoesNotReadIsRefusedByName)
{
    const struct {
        const char *target;
        const char *named;
    } cases[] = {
        {"postgresql://u@host:54x2/db", "port \"54x2\""},
        {"postgresql://u@host:70000/db", "port \"70000\""},
        {"postgresql://u@host:/db", "port"},
        {"postgresql://u@host:5432", "no database"},
        {"postgresql://u@host:5432/", "no database"},
        {"postgresq://u@host:5432/db", "scheme \"postgresq\""},
        {"mysql://u@host/db", "scheme \"mysql\""},
        {"postgresql://u%zz@host/db", "user name holds \"%zz\""},
        {"postgresql://u:secret%G1@host/db", "password"},
        {"postgresql://u@ho st/db", "host \"ho st\""},
        {"postgresql://u@[::1/db", "host"},
        {"postgresql://u@host/d%b", "database name"},
        {"postgresql://u@host/db?sslmode", "option sslmode has no value"},
        {"postgresql://u@host/db?SSL-Mode=x", "option \"SSL-Mode\""},
        {"postgresql://u@host/db?sslrootcert=a;b", "option sslrootcert"},
        {"postgresql://:pw@host/db", "no user name"},
        {"postgresql://u@host/db#x", "\"#\""},
    };
    for (const auto &c : cases) {
        const QString message = refusal(QString::fromUtf8(c.target));
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.named)))
            << c.target << " -> " << message.toStdString();
        EXPECT_FALSE(message.contains(QLatin1String("secret"))) << message.toStdString();
    }
}

// The opening goes through the same reading: no connection is tried with a default in place
// of what did not read, and a mistyped scheme is not taken for a file's path.
TEST(ServerUrl, TheOpeningRefusesWhatDoesNotRead)
{
    for (const char *target : {"postgresql://u@127.0.0.1:54x2/db", "postgresq://u@127.0.0.1/db"}) {
        EXPECT_TRUE(hospital::isServerUrl(QString::fromUtf8(target)));
        try {
            hospital::openExisting(QString::fromUtf8(target));
            ADD_FAILURE() << target << " was opened";
        } catch (const DatabaseError &e) {
            EXPECT_TRUE(e.message().contains(QLatin1String("address is not valid")))
                << e.message().toStdString();
        }
    }
    EXPECT_FALSE(hospital::isServerUrl(QStringLiteral("C://data/chemodesk.db")));
    EXPECT_FALSE(hospital::isServerUrl(QStringLiteral("/var/lib/chemodesk/chemodesk.db")));
}

} // namespace
