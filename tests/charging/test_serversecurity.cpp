// The shared server's own guard, tried as a workstation's login would: what
// it may not read or change whoever is signed in, the session the server binds
// at sign-in, the rights it checks on the writes they gate, and the audit
// trail its triggers write.

#include "database/schemabuilder.h"
#include "hospitaldb/hospitaldb.h"
#include "session/scrambler.h"
#include "support/enginetest.h"
#include "support/workstation.h"
#include "usercomponent/currentuser.h"
#include "widgets/messages.h"

#include <QElapsedTimer>
#include <QSettings>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace chemodesk;

namespace {

const QString NoRights = QStringLiteral("You don't have enough rights to perform this operation.");

QString saveRights(const char *employee, const char *flag)
{
    QString text = QStringLiteral("Clinical_Area..sp_Cancer_SaveUserSetting '") +
                   QLatin1String(employee) + QLatin1Char('\'');
    for (int i = 0; i < 10; ++i)
        text += QStringLiteral(",'") + QLatin1String(flag) + QLatin1Char('\'');
    return text;
}

// The message a refused statement gives, empty when it was not refused.
template <typename Run> QString refusal(Run run)
{
    try {
        run();
    } catch (const DatabaseError &e) {
        return e.message();
    }
    return {};
}

class ServerSecurity : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!test::backendAvailable("postgresql"))
            GTEST_SKIP() << "no PostgreSQL server for the tests";
        db = test::freshDatabase("postgresql");
    }

    // The trail's rows of `action`, newest last, as the IT's command reads them.
    Recordset trail(const QString &action)
    {
        return db->executeNative(
            QStringLiteral("SELECT * FROM public.chemodesk_audit_trail(NULL) WHERE \"Action\" = ") +
            sql::quote(action));
    }

    std::unique_ptr<db::HostedConnection> db;
};

TEST_F(ServerSecurity, AWorkstationReadsNoAccessCodeAndChangesNoClockTrailOrTable)
{
    // Signed in with every right, the login still may not do any of these.
    auto ws = test::workstation(*db, QStringLiteral("1001"), QStringLiteral("ROSE1001"));
    const QString screens[] = {
        QStringLiteral("Select EmployeeID, AccessCode From PASSWORD..tbPasswordMaster"),
        QStringLiteral("Delete Clinical_Area..tbCancerCharges Where ChargeSlip = 'G1502C'"),
    };
    for (const QString &text : screens)
        EXPECT_FALSE(refusal([&] { ws->Execute(text); }).isEmpty()) << text.toStdString();
    const QString native[] = {
        QStringLiteral("SELECT accesscode FROM chemodesk_private.tbpasswordmaster"),
        QStringLiteral("INSERT INTO public.chemodesk_meta (name, value) VALUES "
                       "('clock_offset', '86400')"),
        QStringLiteral(
            "UPDATE public.chemodesk_meta SET value = '0' WHERE name = 'schema_version'"),
        QStringLiteral("SELECT * FROM chemodesk_private.audit"),
        QStringLiteral("DELETE FROM chemodesk_private.audit"),
        QStringLiteral("INSERT INTO chemodesk_private.session (pid, backend_start, employee_id) "
                       "VALUES (pg_backend_pid(), now(), '1001')"),
        QStringLiteral("ALTER TABLE clinical_area.tbcancercharges DISABLE TRIGGER ALL"),
        QStringLiteral("TRUNCATE clinical_area.tbcancercharges"),
        QStringLiteral("CREATE TABLE clinical_area.mine (a integer)"),
        QStringLiteral("DROP TRIGGER chemodesk_audit ON clinical_area.tbcancercharges"),
    };
    for (const QString &text : native)
        EXPECT_FALSE(refusal([&] { ws->executeNative(text); }).isEmpty()) << text.toStdString();

    // What the screens read of the employees is there, the code is not.
    Recordset employee = ws->Execute(
        QStringLiteral("SELECT * FROM PASSWORD..tbPAsswordMaster WHERE EMPLOYEEID = '1001'"));
    ASSERT_FALSE(employee.atEnd());
    EXPECT_EQ(employee.Fields(QStringLiteral("LastName")).trimmed(), QStringLiteral("DELA CRUZ"));
    EXPECT_FALSE(
        employee.ColumnNames().contains(QStringLiteral("accesscode"), Qt::CaseInsensitive));
    // The second employee's confirmation is checked by the server.
    const QString code = session::Scramble(
        QStringLiteral("E"), QLatin1String(session::AccessCodeKey), QStringLiteral("JPV1002"));
    Recordset confirmed =
        ws->Execute(QStringLiteral("Clinical_Area..sp_Check_User_Department_Access '1002','") +
                    code + QStringLiteral("','ON'"));
    ASSERT_FALSE(confirmed.atEnd());
    EXPECT_EQ(confirmed.Fields(QStringLiteral("LastName")).trimmed(), QStringLiteral("VILLANUEVA"));
    EXPECT_TRUE(
        ws->Execute(
              QStringLiteral("Clinical_Area..sp_Check_User_Department_Access '1002','5B00','ON'"))
            .atEnd());
}

TEST_F(ServerSecurity, ASessionWithoutAValidCodeHasNoRights)
{
    auto ws = test::workstation(*db);
    EXPECT_EQ(refusal([&] { ws->Execute(saveRights("1003", "1")); }), NoRights);
    // A wrong code binds nothing, and is recorded.
    EXPECT_TRUE(test::bindEmployee(*ws, QStringLiteral("1001"), QStringLiteral("GUESS")).atEnd());
    EXPECT_EQ(refusal([&] { ws->Execute(saveRights("1003", "1")); }), NoRights);
    Recordset refused = trail(QStringLiteral("sign-in refused"));
    ASSERT_FALSE(refused.atEnd());
    EXPECT_EQ(refused.Fields(QStringLiteral("EmployeeID")).toString(), QStringLiteral("1001"));
    EXPECT_EQ(refused.Fields(QStringLiteral("Login")).toString(),
              QLatin1String(test::WorkstationLogin));
    // A valid sign-in after a refused one binds; a refused one after it unbinds again.
    EXPECT_FALSE(
        test::bindEmployee(*ws, QStringLiteral("1001"), QStringLiteral("ROSE1001")).atEnd());
    EXPECT_EQ(refusal([&] { ws->Execute(saveRights("1003", "0")); }), QString());
    test::bindEmployee(*ws, QStringLiteral("1001"), QStringLiteral("WRONG"));
    EXPECT_EQ(refusal([&] { ws->Execute(saveRights("1003", "1")); }), NoRights);
}

TEST_F(ServerSecurity, RightsAreChangedOnlyByAnEmployeeWithTheMaintenanceRightAndRecorded)
{
    struct Case {
        const char *employee, *code;
        bool allowed;
    };
    for (const Case &c : {Case{"1002", "JPV1002", false}, Case{"1005", "LORNA1005", false},
                          Case{"1001", "ROSE1001", true}}) {
        auto ws = test::workstation(*db, QLatin1String(c.employee), QLatin1String(c.code));
        EXPECT_EQ(refusal([&] { ws->Execute(saveRights("1003", "1")); }),
                  c.allowed ? QString() : NoRights)
            << c.employee;
    }
    Recordset granted =
        db->Execute(QStringLiteral("SELECT isCancelCharges FROM CLINICAL_AREA..tbCancerUserSetting "
                                   "WHERE EmpID = '1003'"));
    ASSERT_FALSE(granted.atEnd());
    EXPECT_EQ(granted.Fields(0).toLongLong(), 1);
    Recordset changed = trail(QStringLiteral("rights saved"));
    ASSERT_EQ(changed.RecordCount(), 1);
    EXPECT_EQ(changed.Fields(QStringLiteral("EmployeeID")).toString(), QStringLiteral("1001"));
    EXPECT_EQ(changed.Fields(QStringLiteral("Workstation")).toString(), QStringLiteral("TEST-WS"));
    EXPECT_TRUE(changed.Fields(QStringLiteral("After"))
                    .toString()
                    .contains(QLatin1String("\"iscancelcharges\": 1")));
}

TEST_F(ServerSecurity, CancellingAChargeNeedsTheCancelRightAndIsRecordedWithItsBeforeAndAfter)
{
    const QString raw = QStringLiteral(
        "UPDATE Clinical_Area..tbCancerCharges SET RequestStatus = 'C' WHERE ChargeSlip = "
        "'G1502C' AND ItemID = '2003'");
    {
        auto ws = test::workstation(*db, QStringLiteral("1002"), QStringLiteral("JPV1002"));
        EXPECT_EQ(refusal([&] { ws->Execute(raw); }), NoRights);
        EXPECT_EQ(refusal([&] {
                      ws->Execute(QStringLiteral(
                          "Clinical_Area..spCancer_UpdateCharging '261026','2003','G1502C','XR',"
                          "'C','12/01/2026 02:05:09 PM','1001','WRONG PATIENT'"));
                  }),
                  NoRights);
    }
    EXPECT_EQ(db->Execute(QStringLiteral("SELECT RequestStatus FROM "
                                         "CLINICAL_AREA..tbCancerCharges WHERE ChargeSlip = "
                                         "'G1502C' AND ItemID = '2003'"))
                  .Fields(0)
                  .trimmed(),
              QStringLiteral("X"));
    auto ws = test::workstation(*db, QStringLiteral("1001"), QStringLiteral("ROSE1001"));
    ws->Execute(
        QStringLiteral("Clinical_Area..spCancer_UpdateCharging '261026','2003','G1502C','XR',"
                       "'C','12/01/2026 02:05:09 PM','1001','WRONG PATIENT'"));
    Recordset cancelled = trail(QStringLiteral("charge cancelled"));
    ASSERT_EQ(cancelled.RecordCount(), 1);
    EXPECT_EQ(cancelled.Fields(QStringLiteral("EmployeeID")).toString(), QStringLiteral("1001"));
    EXPECT_TRUE(cancelled.Fields(QStringLiteral("Before"))
                    .toString()
                    .contains(QLatin1String("\"requeststatus\": \"X\"")));
    EXPECT_TRUE(cancelled.Fields(QStringLiteral("After"))
                    .toString()
                    .contains(QLatin1String("\"cancelreason\": \"WRONG PATIENT\"")));
}

TEST_F(ServerSecurity, ARawDeleteOfChargesIsRefusedToWorkstationsAndRecordedForOthers)
{
    auto ws = test::workstation(*db, QStringLiteral("1001"), QStringLiteral("ROSE1001"));
    EXPECT_TRUE(refusal([&] {
                    ws->Execute(QStringLiteral(
                        "Delete Clinical_Area..tbCancerCharges Where ChargeSlip = 'G1502C'"));
                }).contains(QLatin1String("permission denied")));
    // The IT's own login may; the trail keeps what went.
    db->Execute(
        QStringLiteral("Delete Clinical_Area..tbCancerCharges Where ChargeSlip = 'G1502C'"));
    Recordset deleted = trail(QStringLiteral("charge deleted"));
    ASSERT_GE(deleted.RecordCount(), 1);
    EXPECT_EQ(deleted.Fields(QStringLiteral("Login")).toString(), QStringLiteral("postgres"));
    EXPECT_TRUE(deleted.Fields(QStringLiteral("Before"))
                    .toString()
                    .contains(QLatin1String("\"chargeslip\": \"G1502C\"")));
    // And no one edits the trail afterwards, not even the owner's maintenance login.
    EXPECT_FALSE(refusal([&] {
                     db->executeNative(QStringLiteral("DELETE FROM chemodesk_private.audit"));
                 }).isEmpty());
}

TEST_F(ServerSecurity, ARequestNeedsItsRightAndIsInTheTrailUnderItsEmployee)
{
    Recordset patient = db->Execute(QStringLiteral(
        "select top 1 IdNum, HospNum from PATIENT_DATA..tbOutPatient where DcrDate is null "
        "order by IdNum"));
    ASSERT_FALSE(patient.atEnd());
    const QString request =
        QStringLiteral("Clinical_Area..spCancer_AppendCancerLogBook '%1','%2','O','10001',"
                       "'50','2','BID',' ','12/01/2026 02:05:09 PM','PH','',' ','1002',"
                       "'','PARACETAMOL','ON','Y',''")
            .arg(patient.Fields(1).trimmed(), patient.Fields(0).trimmed());
    // 1005 may assess fees but not request medicines.
    auto cashier = test::workstation(*db, QStringLiteral("1005"), QStringLiteral("LORNA1005"));
    EXPECT_EQ(refusal([&] { cashier->Execute(request); }), NoRights);
    auto ws = test::workstation(*db, QStringLiteral("1002"), QStringLiteral("JPV1002"));
    ws->Execute(request);
    Recordset saved = trail(QStringLiteral("request saved"));
    ASSERT_EQ(saved.RecordCount(), 1);
    EXPECT_EQ(saved.Fields(QStringLiteral("EmployeeID")).toString(), QStringLiteral("1002"));
    EXPECT_TRUE(saved.Fields(QStringLiteral("After"))
                    .toString()
                    .contains(QLatin1String("\"itemid\": \"10001\"")));
}

TEST_F(ServerSecurity, ARevocationNeedsTheAssessmentRightAndIsInTheTrailOnce)
{
    Recordset open = db->Execute(QStringLiteral(
        "select top 1 HospNum, RefNum from BILLING..tbCashAssessment where ORNumber is null "
        "and isnull(Revoked, 0) = 0 order by RefNum"));
    ASSERT_FALSE(open.atEnd());
    const QString ref = open.Fields(1).trimmed();
    const QString revoke = QStringLiteral("Hemodialysis..spKidney_AssessRevoke '%1','%2','OC'")
                               .arg(open.Fields(0).trimmed(), ref);
    // 1002 requests medicines but has no cash assessment right.
    auto nurse = test::workstation(*db, QStringLiteral("1002"), QStringLiteral("JPV1002"));
    EXPECT_EQ(refusal([&] { nurse->Execute(revoke); }), NoRights);
    auto ws = test::workstation(*db, QStringLiteral("1001"), QStringLiteral("ROSE1001"));
    ws->Execute(revoke);
    Recordset revoked = trail(QStringLiteral("assessment revoked"));
    ASSERT_GE(revoked.RecordCount(), 1);
    EXPECT_EQ(revoked.Fields(QStringLiteral("EmployeeID")).toString(), QStringLiteral("1001"));
    EXPECT_TRUE(revoked.Fields(QStringLiteral("After")).toString().contains(ref));
    // The row held before the check is no change of its own.
    EXPECT_EQ(trail(QStringLiteral("assessment changed")).RecordCount(), 0);
}

TEST_F(ServerSecurity, TheSignInBindsTheServerSessionAndKeepsNoCodeOrPasswordInItsSettings)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("signin.ini"));
    test::ensureWorkstationLogin(*db);
    const QUrl url(test::asWorkstation(test::lastTarget()));
    {
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue(QStringLiteral("database/kind"), QStringLiteral("postgresql"));
        settings.setValue(QStringLiteral("database/host"), url.host());
        settings.setValue(QStringLiteral("database/port"), url.port(5432));
        settings.setValue(QStringLiteral("database/name"), url.path().mid(1));
        settings.setValue(QStringLiteral("database/user"), url.userName());
        settings.setValue(QStringLiteral("signin/employee"), QStringLiteral("1002"));
    }
    qputenv("CHEMODESK_ACCESS_CODE", "JPV1002");
    CurrentUser user(path);
    user.ShowMain();
    qunsetenv("CHEMODESK_ACCESS_CODE");
    ASSERT_TRUE(user.Connected());
    EXPECT_EQ(user.EmployeeCode(), QStringLiteral("1002"));
    EXPECT_EQ(user.EmployeeName(), QStringLiteral("VILLANUEVA, JOHN PAUL SORIANO"));
    // Bound as 1002, who has no maintenance right.
    EXPECT_EQ(refusal([&] { user.SQLConnection()->Execute(saveRights("1003", "1")); }), NoRights);
    Recordset signedIn = trail(QStringLiteral("sign-in"));
    ASSERT_FALSE(signedIn.atEnd());
    EXPECT_EQ(signedIn.Fields(QStringLiteral("EmployeeID")).toString(), QStringLiteral("1002"));
    EXPECT_EQ(signedIn.Fields(QStringLiteral("Workstation")).toString(),
              QSysInfo::machineHostName());
    // The settings file is the account's own and holds neither code nor password.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_FALSE(text.contains("JPV1002"));
    EXPECT_FALSE(text.toLower().contains("password"));
}

// Every table a workstation may write is refused to a session bound to no
// one, whatever the statement touches; bound, the same statements pass.
TEST_F(ServerSecurity, ASessionBoundToNoOneWritesNoTable)
{
    test::ensureWorkstationLogin(*db);
    Recordset tables = db->executeNative(QStringLiteral(
        "SELECT n.nspname, c.relname, "
        "has_table_privilege('chemodesk_workstation', c.oid, 'INSERT'), "
        "has_table_privilege('chemodesk_workstation', c.oid, 'DELETE'), "
        "(SELECT min(p.column_name) FROM information_schema.column_privileges p "
        " WHERE p.grantee = 'chemodesk_workstation' AND p.privilege_type = 'UPDATE' "
        "   AND p.table_schema = n.nspname AND p.table_name = c.relname) "
        "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
        "WHERE c.relkind = 'r' AND n.nspname NOT IN ('pg_catalog', 'information_schema', "
        "'chemodesk_private', 'public') ORDER BY 1, 2"));
    auto unbound = test::workstation(*db);
    auto bound = test::workstation(*db, QStringLiteral("1001"), QStringLiteral("ROSE1001"));
    int writable = 0;
    for (; !tables.atEnd(); tables.MoveNext()) {
        const QString table =
            tables.Fields(0).toString() + QLatin1Char('.') + tables.Fields(1).toString();
        QStringList statements;
        if (tables.Fields(2).toBool())
            statements << QStringLiteral("INSERT INTO %1 SELECT * FROM %1 WHERE false").arg(table);
        if (tables.Fields(3).toBool())
            statements << QStringLiteral("DELETE FROM %1 WHERE false").arg(table);
        if (!tables.Fields(4).IsNull())
            statements << QStringLiteral("UPDATE %1 SET %2 = %2 WHERE false")
                              .arg(table, tables.Fields(4).toString());
        if (!statements.isEmpty())
            ++writable;
        for (const QString &text : statements) {
            EXPECT_EQ(refusal([&] { unbound->executeNative(text); }), NoRights)
                << text.toStdString();
            EXPECT_EQ(refusal([&] { bound->executeNative(text); }), QString())
                << text.toStdString();
        }
    }
    EXPECT_GT(writable, 30); // not a walk over nothing
    // The hospital's settings are the IT's alone, bound or not.
    EXPECT_FALSE(refusal([&] {
                     bound->executeNative(QStringLiteral("UPDATE patient_data.tbhospitalinfo SET "
                                                         "opdpassword = 'X'"));
                 }).isEmpty());
}

// Numbers come only from the guard's draw, stock moves only with its card, and
// both are in the trail, a row per statement.
TEST_F(ServerSecurity, NumbersAreDrawnAndStockMovesOnlyWithItsCardAndBothAreInTheTrail)
{
    auto ws = test::workstation(*db, QStringLiteral("1001"), QStringLiteral("ROSE1001"));
    const QStringList refusedWrites = {
        QStringLiteral("UPDATE clinical_area.tbcancerrequestnum SET requestnum = 1"),
        QStringLiteral("UPDATE clinical_area.tbgenericchargeslip SET chargeslip = 1"),
        QStringLiteral("UPDATE billing.tbassessmentnum SET assessmentnum = 1"),
        QStringLiteral(
            "UPDATE inventory.tbinvent SET onhand = onhand + 100 WHERE itemid = '10001'"),
        QStringLiteral("INSERT INTO inventory.tbinvstockcard (itemid, locationid, transdate, "
                       "transtype, quantityin) VALUES ('10001', '20', now(), 'R', 100)"),
        QStringLiteral("DELETE FROM inventory.tbinvstockcard WHERE itemid = '10001'"),
    };
    for (const QString &text : refusedWrites)
        EXPECT_FALSE(refusal([&] { ws->executeNative(text); }).isEmpty()) << text.toStdString();

    const qlonglong next =
        ws->executeNative(QStringLiteral("SELECT public.chemodesk_draw_number('request')"))
            .Fields(0)
            .toLongLong();
    EXPECT_EQ(ws->executeNative(QStringLiteral("SELECT public.chemodesk_draw_number('request')"))
                  .Fields(0)
                  .toLongLong(),
              next + 1);
    auto unbound = test::workstation(*db);
    EXPECT_EQ(refusal([&] {
                  unbound->executeNative(
                      QStringLiteral("SELECT public.chemodesk_draw_number('request')"));
              }),
              NoRights);

    // An issue's card, then its balance, as the charge save writes them.
    ws->executeNative(QStringLiteral(
        "INSERT INTO inventory.tbinvstockcard (itemid, locationid, transdate, transtype, "
        "quantityout, balancepending) VALUES ('10001', '20', now(), 'I', 2, 1)"));
    ws->Execute(QStringLiteral("Inventory..sp_Inv_UpdateBalance '10001', '20'"));

    Recordset counters = trail(QStringLiteral("counter changed"));
    ASSERT_EQ(counters.RecordCount(), 2);
    EXPECT_EQ(counters.Fields(QStringLiteral("EmployeeID")).toString(), QStringLiteral("1001"));
    EXPECT_TRUE(counters.Fields(QStringLiteral("Before")).toString().startsWith(QLatin1Char('[')));
    EXPECT_EQ(trail(QStringLiteral("stock changed")).RecordCount(), 1);
    EXPECT_EQ(trail(QStringLiteral("stock card saved")).RecordCount(), 1);
}

// What a second session of the same login sees of a colleague's statements:
// the sign-in, the confirmation and the resumption after a broken connection
// name no code and no token.
TEST_F(ServerSecurity, NoCodeOrTokenAppearsInAnotherSessionsListOfStatements)
{
    auto ws = test::workstation(*db);
    auto spy = test::workstation(*db);
    const QString pid =
        ws->executeNative(QStringLiteral("SELECT pg_backend_pid()")).Fields(0).toString();
    auto lastStatement = [&] {
        return spy
            ->executeNative(QStringLiteral("SELECT query FROM pg_stat_activity WHERE pid = ") + pid)
            .Fields(0)
            .toString();
    };
    const QString scrambled = session::Scramble(
        QStringLiteral("E"), QLatin1String(session::AccessCodeKey), QStringLiteral("ROSE1001"));
    const Recordset bound =
        test::bindEmployee(*ws, QStringLiteral("1001"), QStringLiteral("ROSE1001"));
    ASSERT_FALSE(bound.atEnd());
    const QString token = bound.Fields(QStringLiteral("Resume")).toString();
    EXPECT_FALSE(lastStatement().contains(scrambled.trimmed())) << lastStatement().toStdString();
    EXPECT_TRUE(lastStatement().contains(QLatin1String("$2")));

    const QString code = session::Scramble(
        QStringLiteral("E"), QLatin1String(session::AccessCodeKey), QStringLiteral("JPV1002"));
    ASSERT_FALSE(
        ws->Execute(QStringLiteral("Clinical_Area..sp_Check_User_Department_Access '1002','") +
                    code + QStringLiteral("','ON'"))
            .atEnd());
    EXPECT_FALSE(lastStatement().contains(code.trimmed())) << lastStatement().toStdString();

    const Recordset next =
        ws->executeSecret(QStringLiteral("SELECT public.chemodesk_resume($1, 'TEST-WS')"), {token});
    ASSERT_FALSE(next.Fields(0).IsNull());
    EXPECT_FALSE(lastStatement().contains(token));
}

// A token takes a binding over once, from the login and workstation it was
// given to, while its session lives or has just ended; signing out ends it.
TEST_F(ServerSecurity, AResumeTokenServesOnceForItsWorkstationAndEndsWithItsSession)
{
    auto ws = test::workstation(*db);
    const QString first =
        test::bindEmployee(*ws, QStringLiteral("1001"), QStringLiteral("ROSE1001"))
            .Fields(QStringLiteral("Resume"))
            .toString();
    auto resume = [&](db::HostedConnection &c, const QString &token, const char *station) {
        const Recordset rs =
            c.executeSecret(QStringLiteral("SELECT public.chemodesk_resume($1, $2)"),
                            {token, QLatin1String(station)});
        return rs.Fields(0).IsNull() ? QString() : rs.Fields(0).toString();
    };
    auto other = test::workstation(*db);
    EXPECT_TRUE(resume(*other, first, "ANOTHER-WS").isEmpty());
    EXPECT_TRUE(resume(*db, first, "TEST-WS").isEmpty()); // another login
    const QString second = resume(*other, first, "TEST-WS");
    ASSERT_FALSE(second.isEmpty());
    EXPECT_NE(second, first);
    EXPECT_TRUE(resume(*ws, first, "TEST-WS").isEmpty()); // used once
    // The binding moved: the first session is bound to no one any more.
    EXPECT_EQ(refusal([&] { ws->Execute(saveRights("1003", "1")); }), NoRights);
    EXPECT_EQ(refusal([&] { other->Execute(saveRights("1003", "0")); }), QString());

    other->executeNative(QStringLiteral("SELECT public.chemodesk_sign_out()"));
    EXPECT_TRUE(resume(*ws, second, "TEST-WS").isEmpty());

    // A session that stopped being kept alive and whose server process is gone takes its
    // token with it.
    auto third = test::workstation(*db);
    const QString token =
        test::bindEmployee(*third, QStringLiteral("1001"), QStringLiteral("ROSE1001"))
            .Fields(QStringLiteral("Resume"))
            .toString();
    const QString pid =
        third->executeNative(QStringLiteral("SELECT pg_backend_pid()")).Fields(0).toString();
    db->executeNative(QStringLiteral("UPDATE chemodesk_private.session SET last_seen = "
                                     "clock_timestamp() - interval '6 minutes' WHERE pid = ") +
                      pid);
    db->executeNative(QStringLiteral("SELECT pg_terminate_backend(") + pid + QLatin1Char(')'));
    third.reset();
    // Ended once the server has let the process go.
    for (int wait = 0; wait < 250; ++wait) {
        if (db->executeNative(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = ") +
                              pid)
                .Fields(0)
                .toLongLong() == 0)
            break;
        QThread::msleep(20);
    }
    EXPECT_TRUE(resume(*ws, token, "TEST-WS").isEmpty());
}

// Guesses are counted where no rollback reaches: five wrong codes lock the
// employee, the right code is then refused too, and the trail shows each
// refusal and the lock until someone with the maintenance right unlocks.
TEST_F(ServerSecurity, WrongCodesLockTheEmployeeWhateverTheGuesserRollsBack)
{
    auto ws = test::workstation(*db);
    auto attempt = [&](const char *employee) {
        const Recordset rs = ws->executeSecret(
            QStringLiteral("SELECT public.chemodesk_sign_in_attempt($1, 'TEST-WS')"),
            {QLatin1String(employee)});
        return rs.Fields(0).IsNull() ? QString() : rs.Fields(0).toString();
    };
    auto signIn = [&](const QString &id, const QString &code) {
        const QString scrambled =
            session::Scramble(QStringLiteral("E"), QLatin1String(session::AccessCodeKey), code)
                .trimmed();
        return !ws->executeSecret(
                      QStringLiteral("SELECT * FROM public.chemodesk_sign_in($1, $2, 'TEST-WS')"),
                      {id, scrambled})
                    .atEnd();
    };
    // An attempt announced in the guess's own transaction is no attempt at all.
    ws->BeginTrans();
    EXPECT_FALSE(signIn(attempt("1002"), QStringLiteral("JPV1002")));
    ws->RollbackTrans();

    QElapsedTimer refused;
    for (int guess = 0; guess < 5; ++guess) {
        const QString id = attempt("1002");
        ASSERT_FALSE(id.isEmpty()) << guess;
        ws->BeginTrans();
        refused.start();
        EXPECT_FALSE(signIn(id, QStringLiteral("GUESS%1").arg(guess)));
        if (guess == 0) {
            // A wrong code costs the guesser time (a floor, never a ceiling).
            EXPECT_GE(refused.elapsed(), 900);
        }
        ws->RollbackTrans();
    }
    EXPECT_TRUE(attempt("1002").isEmpty());
    EXPECT_TRUE(test::bindEmployee(*ws, QStringLiteral("1002"), QStringLiteral("JPV1002")).atEnd());
    EXPECT_EQ(trail(QStringLiteral("sign-in refused")).RecordCount(), 5);
    EXPECT_EQ(trail(QStringLiteral("sign-in refused: employee locked")).RecordCount(), 1);
    Recordset locked = trail(QStringLiteral("employee locked"));
    ASSERT_EQ(locked.RecordCount(), 1);
    EXPECT_EQ(locked.Fields(QStringLiteral("EmployeeID")).toString(), QStringLiteral("1002"));

    // 1005 has no maintenance right; 1001 has.
    auto cashier = test::workstation(*db, QStringLiteral("1005"), QStringLiteral("LORNA1005"));
    EXPECT_EQ(refusal([&] {
                  cashier->executeNative(QStringLiteral("SELECT public.chemodesk_unlock('1002')"));
              }),
              NoRights);
    auto maintenance = test::workstation(*db, QStringLiteral("1001"), QStringLiteral("ROSE1001"));
    maintenance->executeNative(QStringLiteral("SELECT public.chemodesk_unlock('1002')"));
    EXPECT_EQ(trail(QStringLiteral("employee unlocked")).RecordCount(), 1);
    EXPECT_FALSE(
        test::bindEmployee(*ws, QStringLiteral("1002"), QStringLiteral("JPV1002")).atEnd());

    // The second employee's confirmation counts the same way, and says why it stops.
    const QString text =
        QStringLiteral("Clinical_Area..sp_Check_User_Department_Access '1004','5B00','ON'");
    for (int guess = 0; guess < 5; ++guess)
        EXPECT_TRUE(ws->Execute(text).atEnd());
    EXPECT_EQ(refusal([&] { ws->Execute(text); }), hospital::lockedEmployeeMessage());
}

// Once saved, a charge keeps what it charged, and a cancellation is final,
// whoever is signed in; the charges' table cannot be locked whole.
TEST_F(ServerSecurity, ASavedChargeKeepsItsAmountAndACancellationIsFinal)
{
    auto ws = test::workstation(*db, QStringLiteral("1001"), QStringLiteral("ROSE1001"));
    const QString charge =
        db->executeNative(QStringLiteral("SELECT min(chargeid) FROM clinical_area.tbcancercharges "
                                         "WHERE requeststatus = 'X'"))
            .Fields(0)
            .toString();
    ASSERT_FALSE(charge.isEmpty());
    for (const char *change :
         {"amount = amount + 1", "quantity = 99", "idnum = '999999'", "itemid = '10002'"})
        EXPECT_FALSE(refusal([&] {
                         ws->executeNative(QStringLiteral("UPDATE clinical_area.tbcancercharges "
                                                          "SET %1 WHERE chargeid = %2")
                                               .arg(QLatin1String(change), charge));
                     }).isEmpty())
            << change;
    ws->executeNative(QStringLiteral("UPDATE clinical_area.tbcancercharges SET requeststatus = "
                                     "'C', cancelreason = 'WRONG PATIENT' WHERE chargeid = ") +
                      charge);
    EXPECT_EQ(refusal([&] {
                  ws->executeNative(QStringLiteral("UPDATE clinical_area.tbcancercharges SET "
                                                   "requeststatus = 'X' WHERE chargeid = ") +
                                    charge);
              }),
              QStringLiteral("A saved charge cannot be changed, and a cancelled one stays "
                             "cancelled."));
    ws->BeginTrans();
    EXPECT_FALSE(refusal([&] {
                     ws->executeNative(QStringLiteral("LOCK TABLE clinical_area.tbcancercharges "
                                                      "IN ACCESS EXCLUSIVE MODE"));
                 }).isEmpty());
    ws->RollbackTrans();
}

// A request is changed only with the right of the room it belongs to, before
// and after the change.
TEST_F(ServerSecurity, ASupplyRoomRightTouchesNoPharmacyRequest)
{
    db->Execute(QStringLiteral("UPDATE Clinical_Area..tbCancerUserSetting SET isPHRequest = 0, "
                               "isCSRReqeust = 1 WHERE EmpID = '1004'"));
    const QString request =
        db->executeNative(QStringLiteral("SELECT min(requestid) FROM clinical_area.tbcancerrequest "
                                         "WHERE requesttype = 'PH'"))
            .Fields(0)
            .toString();
    ASSERT_FALSE(request.isEmpty());
    auto ws = test::workstation(*db, QStringLiteral("1004"), QStringLiteral("MARK1004"));
    for (const char *change :
         {"UPDATE clinical_area.tbcancerrequest SET requesttype = 'CS' WHERE requestid = %1",
          "UPDATE clinical_area.tbcancerrequest SET remarks = 'X' WHERE requestid = %1",
          "DELETE FROM clinical_area.tbcancerrequest WHERE requestid = %1"})
        EXPECT_EQ(refusal([&] { ws->executeNative(QString::fromLatin1(change).arg(request)); }),
                  NoRights)
            << change;
}

// The trail takes from the program only the events it declares, of a bound
// session, under the workstation of the binding.
TEST_F(ServerSecurity, AForgedTrailEventIsRefused)
{
    auto unbound = test::workstation(*db);
    auto event = [](db::HostedConnection &c, const QString &action, const QString &object) {
        return refusal([&] {
            c.executeNative(QStringLiteral("SELECT public.chemodesk_audit_event(%1, %2)")
                                .arg(sql::quote(action), sql::quote(object)));
        });
    };
    EXPECT_EQ(event(*unbound, QStringLiteral("charge slip reprinted"), QStringLiteral("G1C")),
              NoRights);
    auto ws = test::workstation(*db, QStringLiteral("1002"), QStringLiteral("JPV1002"));
    EXPECT_FALSE(event(*ws, QStringLiteral("rights changed"), QStringLiteral("1003")).isEmpty());
    EXPECT_FALSE(
        event(*ws, QStringLiteral("charge slip reprinted"), QString(5000, QLatin1Char('G')))
            .isEmpty());
    EXPECT_EQ(event(*ws, QStringLiteral("charge slip reprinted"), QStringLiteral("G1502C")),
              QString());
    Recordset reprinted = trail(QStringLiteral("charge slip reprinted"));
    ASSERT_EQ(reprinted.RecordCount(), 1);
    EXPECT_EQ(reprinted.Fields(QStringLiteral("Workstation")).toString(),
              QStringLiteral("TEST-WS"));
    EXPECT_EQ(reprinted.Fields(QStringLiteral("EmployeeID")).toString(), QStringLiteral("1002"));
}

// A server on another machine is reached encrypted unless the IT allows clear
// text; this machine's own name stands for another machine here.
TEST_F(ServerSecurity, AServerElsewhereIsReachedEncryptedUnlessAllowedInClearText)
{
    QUrl url(test::lastTarget());
    url.setHost(QSysInfo::machineHostName());
    const QString refusedText = refusal([&] { hospital::openDatabase(url.toString()); });
    if (refusedText.contains(QLatin1String("could not translate host name")))
        GTEST_SKIP() << "this machine's name does not resolve here";
    EXPECT_TRUE(refusedText.contains(QLatin1String("SSL"), Qt::CaseInsensitive))
        << refusedText.toStdString();
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("sslmode"), QStringLiteral("prefer"));
    url.setQuery(query);
    EXPECT_EQ(refusal([&] { hospital::openDatabase(url.toString()); }), QString());
}

// An upgrade puts the access codes' table where the steps expect it and back behind its view
// inside each step's own transaction. A step that fails leaves the table private and its view
// as the step before left them, and nothing of itself; a workstation reads the employees and
// signs in as before, and never the codes.
TEST_F(ServerSecurity, AnUpgradeStepThatFailsLeavesTheAccessCodesPrivate)
{
    const int version = hospital::schemaVersion();
    auto column = [](const char *name) {
        db::TableDef table;
        table.database = QStringLiteral("PASSWORD");
        table.name = QStringLiteral("tbPasswordMaster");
        table.columns.push_back(db::ColumnDef());
        table.columns.back().name = QLatin1String(name);
        return table;
    };
    const std::vector<db::SchemaStep> steps = {
        {version + 1, {column("Extension")}, {}},
        {version + 2,
         {column("Pager")},
         [](db::HostedConnection &c) { c.executeNative(QStringLiteral("SELECT 1 / 0")); }},
    };
    EXPECT_FALSE(refusal([&] { hospital::applySteps(*db, steps); }).isEmpty());
    EXPECT_EQ(db::storedSchemaVersion(*db), version + 1);

    // One table of that name, private; under the hospital's name only its view.
    Recordset places = db->executeNative(QStringLiteral(
        "SELECT n.nspname || ' ' || c.relkind::text FROM pg_class c JOIN pg_namespace n "
        "ON n.oid = c.relnamespace WHERE c.relname = 'tbpasswordmaster' ORDER BY 1"));
    QStringList found;
    for (; !places.atEnd(); places.MoveNext())
        found << places.Fields(0).toString();
    EXPECT_EQ(found,
              QStringList({QStringLiteral("chemodesk_private r"), QStringLiteral("password v")}));
    auto columns = [&](const char *schema) {
        QStringList names;
        for (Recordset rs = db->executeNative(
                 QStringLiteral("SELECT column_name FROM information_schema.columns WHERE "
                                "table_schema = '%1' AND table_name = 'tbpasswordmaster'")
                     .arg(QLatin1String(schema)));
             !rs.atEnd(); rs.MoveNext())
            names << rs.Fields(0).toString();
        return names;
    };
    EXPECT_TRUE(columns("chemodesk_private").contains(QStringLiteral("extension")));
    EXPECT_TRUE(columns("password").contains(QStringLiteral("extension")));
    EXPECT_FALSE(columns("password").contains(QStringLiteral("accesscode")));
    EXPECT_FALSE(columns("chemodesk_private").contains(QStringLiteral("pager")));

    auto ws = test::workstation(*db, QStringLiteral("1002"), QStringLiteral("JPV1002"));
    Recordset employee = ws->Execute(
        QStringLiteral("SELECT * FROM PASSWORD..tbPasswordMaster WHERE EmployeeID = '1002'"));
    ASSERT_FALSE(employee.atEnd());
    EXPECT_FALSE(
        employee.ColumnNames().contains(QStringLiteral("accesscode"), Qt::CaseInsensitive));
    EXPECT_FALSE(refusal([&] {
                     ws->executeNative(QStringLiteral(
                         "SELECT accesscode FROM chemodesk_private.tbpasswordmaster"));
                 }).isEmpty());
    // Bound by its code, as before: 1002 has no maintenance right.
    EXPECT_EQ(refusal([&] { ws->Execute(saveRights("1003", "1")); }), NoRights);
    // The employees' trail went with the table.
    db->Execute(QStringLiteral("UPDATE PASSWORD..tbPasswordMaster SET Extension = '204' WHERE "
                               "EmployeeID = '1002'"));
    EXPECT_EQ(trail(QStringLiteral("employee changed")).RecordCount(), 1);
}

} // namespace
