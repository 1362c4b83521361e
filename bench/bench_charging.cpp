// The charge entry grid: Enter on a service code (the look-up, the price
// rules and every query they send) and a keystroke that sends none, on the
// embedded demo database; and saving a 20-line slip through the layer, on the
// embedded database and, with CHEMODESK_BENCH_PG set to a postgresql:// server
// URL, on PostgreSQL. Pricing and saving each stand beside the same engine
// statements, recorded through the layer, sent straight to the engine as a
// careful programmer would (see "the raw engines" below); the saves take
// turns with their raw side, the same number each, from one restored start
// (rawengines.h). A slip is also saved after 100,000 earlier issues of each
// of its medicines, beside the same slip on a new database. Statements are
// counted on the way to the database. Windows are drawn off screen.
// Run: build/bench/bench_charging

#include "charging/chargelines.h"
#include "charging/chargesave.h"
#include "charging/frmcharge.h"
#include "components/itemlookup.h"
#include "components/keyaid.h"
#include "components/medicinecatalogue.h"
#include "components/medicinelist.h"
#include "database/forwardingconnection.h"
#include "hospitaldb/database.h"
#include "session/globals.h"
#include "session/module1.h"
#include "session/scrambler.h"
#include "widgets/messages.h"

#include "rawengines.h"

#include <QApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <memory>

using namespace chemodesk;
using namespace chemodesk::charging;
using namespace chemodesk::bench;

namespace {

// The screen on the demo in-patient 261018 (room class C), over a counting
// connection, with one service line started under department ON.
struct Screen {
    explicit Screen(bool postgres)
        : postgres(postgres), target(demoTarget(postgres, dir, QStringLiteral("pricing")))
    {
        auto &g = session::globals();
        database = hospital::openDatabase(target);
        counting = std::make_unique<CountingConnection>(*database);
        g.DbConnection = counting.get();
        session::ReadHospitalInfoB(*counting);
        lookup = std::make_unique<components::ItemLookup>(*counting);
        catalogue = std::make_unique<components::MedicineCatalogue>(*counting);
        list = std::make_unique<components::MedicineList>(*counting);
        previous = widgets::setMessageService(&boxes);
        screen = std::make_unique<frmCharge>(
            *counting, ChargeComponents{*lookup, *catalogue, *list, keys},
            ChargePatient{QStringLiteral("O'CAMPO, NORMA"), QStringLiteral("1000018"),
                          QStringLiteral("261018"), QString(), QStringLiteral("1001"),
                          QStringLiteral("I")});
        screen->show();
        QTest::keyClicks(screen->txtEntry, QStringLiteral("on"));
        QTest::keyClick(screen->txtEntry, Qt::Key_Return);
    }
    ~Screen()
    {
        screen.reset();
        widgets::setMessageService(previous);
        session::resetGlobals();
    }

    QTemporaryDir dir;
    bool postgres;
    QString target;
    std::unique_ptr<db::HostedConnection> database;
    std::unique_ptr<CountingConnection> counting;
    std::unique_ptr<components::ItemLookup> lookup;
    std::unique_ptr<components::MedicineCatalogue> catalogue;
    std::unique_ptr<components::MedicineList> list;
    components::KeyAid keys;
    CountBoxes boxes;
    widgets::MessageService *previous = nullptr;
    std::unique_ptr<frmCharge> screen;
};

// Made on first use, one engine's at a time (the session is one), and
// destroyed by main() before the application object: its windows cannot
// outlive QApplication.
std::unique_ptr<Screen> sharedScreen;

// Null, with the benchmark skipped, when PostgreSQL is asked for and not set.
Screen *shared(benchmark::State &state, bool postgres = false)
{
    if (postgres && qEnvironmentVariableIsEmpty("CHEMODESK_BENCH_PG")) {
        state.SkipWithError("CHEMODESK_BENCH_PG not set");
        return nullptr;
    }
    if (!sharedScreen || sharedScreen->postgres != postgres) {
        sharedScreen.reset();
        sharedScreen = std::make_unique<Screen>(postgres);
    }
    return sharedScreen.get();
}

// Enter on "8001" in Item Code: the service look-up, its duplicate check,
// the rate settings and the room-class price, the amount and the total.
void priceLine(Screen &s)
{
    s.screen->mshflexEntry->PutTextBox(colItem, 1);
    s.screen->txtEntry->setText(QStringLiteral("8001"));
    QTest::keyClick(s.screen->txtEntry, Qt::Key_Return);
}

void PriceServiceLine(benchmark::State &state, bool postgres)
{
    Screen *screen = shared(state, postgres);
    if (!screen)
        return;
    Screen &s = *screen;
    widgets::EntryGrid *grid = s.screen->mshflexEntry;
    const long before = s.counting->statements;
    const int boxesBefore = s.boxes.shown;
    for (auto _ : state)
        priceLine(s);
    if (s.boxes.shown != boxesBefore || grid->text(1, colUnitPrice) != QLatin1String("1800"))
        state.SkipWithError("the service line was not priced as expected");
    state.counters["statements"] =
        double(s.counting->statements - before) / double(state.iterations());
}

// The texts one pricing sends and the statements the engine receives for
// them, recorded through the layer.
struct PricingRecord {
    QStringList texts;
    QStringList engine;
};

PricingRecord recordedPricing(Screen &s)
{
    priceLine(s);
    PricingRecord record;
    s.counting->texts.clear();
    s.counting->recording = true;
    s.database->setEngineTrace([&](const QString &sql) { record.engine << sql; });
    priceLine(s);
    s.database->setEngineTrace({});
    s.counting->recording = false;
    record.texts = s.counting->texts;
    return record;
}

// The texts of one pricing sent straight to the layer, without the screen:
// the layer's share of PriceServiceLine.
void PriceServiceLineTextsThroughLayer(benchmark::State &state, bool postgres)
{
    Screen *screen = shared(state, postgres);
    if (!screen)
        return;
    Screen &s = *screen;
    const PricingRecord record = recordedPricing(s);
    const QStringList &texts = record.texts;
    long rows = 0;
    for (auto _ : state)
        for (const QString &text : texts)
            rows += s.database->Execute(text).RecordCount();
    benchmark::DoNotOptimize(rows);
    state.counters["statements"] = double(texts.size());
    state.counters["engine_statements"] = double(record.engine.size());
}

// The engine statements of one pricing through the engine's own library on a
// connection of its own to the same database. Pricing only reads: no
// transaction.
template <typename Raw> void PriceServiceLineRaw(benchmark::State &state, bool postgres)
{
    Screen *screen = shared(state, postgres);
    if (!screen)
        return;
    const QStringList work = rawWork(recordedPricing(*screen).engine, false, {});
    Raw raw(screen->target, work);
    runRaw(state, raw);
}
void PriceServiceLineRawSqlite(benchmark::State &state)
{
    PriceServiceLineRaw<RawSqlite>(state, false);
}
void PriceServiceLineRawPostgres(benchmark::State &state)
{
    PriceServiceLineRaw<RawPostgres>(state, true);
}
BENCHMARK_CAPTURE(PriceServiceLine, sqlite, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PriceServiceLineTextsThroughLayer, sqlite, false)->Unit(benchmark::kMicrosecond);
BENCHMARK(PriceServiceLineRawSqlite)->Unit(benchmark::kMicrosecond);

// A letter typed in the Item Code box (through the key filter) and the box
// moved one column on and back: nothing goes to the database.
void KeystrokeWithoutQuery(benchmark::State &state)
{
    Screen &s = *shared(state);
    widgets::EntryGrid *grid = s.screen->mshflexEntry;
    grid->PutTextBox(colItem, 1);
    const long before = s.counting->statements;
    int n = 0;
    for (auto _ : state) {
        if (++n % 8 == 0)
            s.screen->txtEntry->clear();
        QTest::keyClick(s.screen->txtEntry, Qt::Key_A, Qt::NoModifier);
    }
    state.counters["statements"] =
        double(s.counting->statements - before) / double(state.iterations());
}
BENCHMARK(KeystrokeWithoutQuery)->Unit(benchmark::kMicrosecond);

void ArrowKeyMovesTheBox(benchmark::State &state)
{
    Screen &s = *shared(state);
    widgets::EntryGrid *grid = s.screen->mshflexEntry;
    grid->PutTextBox(colItem, 1);
    const long before = s.counting->statements;
    bool right = true;
    for (auto _ : state) {
        QTest::keyClick(s.screen->txtEntry, right ? Qt::Key_Right : Qt::Key_Left);
        right = !right;
    }
    state.counters["statements"] =
        double(s.counting->statements - before) / double(state.iterations());
}
BENCHMARK(ArrowKeyMovesTheBox)->Unit(benchmark::kMicrosecond);

BENCHMARK_CAPTURE(PriceServiceLine, postgresql, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PriceServiceLineTextsThroughLayer, postgresql, true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(PriceServiceLineRawPostgres)->Unit(benchmark::kMicrosecond);

// ------------------------------------------------------- saving a slip

SlipHeader slipHeader()
{
    SlipHeader header;
    header.hospNum = QStringLiteral("1000018");
    header.idNum = QStringLiteral("261018");
    header.room = QStringLiteral("404");
    header.doctorId = QStringLiteral("102");
    header.doctorName = QStringLiteral("Dr. SANTIAGO, MARIA LOURDES");
    header.patientType = QStringLiteral("I");
    header.userId = QStringLiteral("1001");
    return header;
}

// Five lines each of stocked medicines, laboratory, x-ray and other services.
std::vector<ChargeLine> twentyLines()
{
    std::vector<ChargeLine> lines;
    for (int i = 0; i < 5; ++i) {
        const QString n = QString::number(i + 1);
        lines.push_back({QStringLiteral("PH"),
                         QString::number(10001 + i),
                         QStringLiteral("MEDICINE ") + n,
                         QStringLiteral("1"),
                         QStringLiteral("5.00"),
                         QStringLiteral("5.00"),
                         {},
                         QStringLiteral("20"),
                         QStringLiteral("PH"),
                         {},
                         {}});
        for (const auto &[dept, first] : {std::pair{"LB", 1001}, {"XR", 2001}, {"ON", 8001}})
            lines.push_back({QLatin1String(dept),
                             QString::number(first + i),
                             QStringLiteral("SERVICE ") + n,
                             QStringLiteral("1"),
                             QStringLiteral("450.00"),
                             QStringLiteral("450.00"),
                             {},
                             {},
                             {},
                             {},
                             {}});
    }
    return lines;
}

// A demo hospital saving slips as a workstation signed in does: the hospital's
// settings read (the stock check among them), whether or not the screen's
// measurements ran before it.
struct Saving {
    // `audited`: on PostgreSQL, the server's rights check and audit trail on the charges, with
    // the session signed in as a workstation's is; off, the tables as they were without them.
    Saving(bool postgres, bool audited = true, const QString &name = QStringLiteral("save"))
        : postgres(postgres), target(demoTarget(postgres, dir, name))
    {
        sharedScreen.reset();
        if (target.isEmpty())
            return;
        database = hospital::openDatabase(target);
        if (postgres && !audited) {
            // The guard's every trigger off: what the tables cost without it.
            database->executeNative(QStringLiteral(
                "DO $$DECLARE r record; BEGIN FOR r IN SELECT n.nspname, c.relname FROM pg_class "
                "c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE c.relkind = 'r' AND "
                "n.nspname NOT IN ('pg_catalog', 'information_schema', 'public', "
                "'chemodesk_private') LOOP EXECUTE format('ALTER TABLE %I.%I DISABLE TRIGGER "
                "USER', r.nspname, r.relname); END LOOP; END$$"));
        }
        if (postgres && audited) {
            // A workstation's own login, signed in as the program signs in: the rights checked,
            // the binding read, the trail written.
            database->executeNative(QStringLiteral(
                "DO $$BEGIN CREATE ROLE chemodesk_bench_ws LOGIN IN ROLE chemodesk_workstation; "
                "EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END$$"));
            database->Execute(QStringLiteral(
                "Update INVENTORY..tbinvent set OnHand = 100000000 where LocationID = '20'"));
            QUrl url(target);
            url.setUserName(QStringLiteral("chemodesk_bench_ws"));
            database = hospital::openDatabase(url.toString());
            const Recordset attempt = database->executeSecret(
                QStringLiteral("SELECT public.chemodesk_sign_in_attempt('1001', 'BENCH')"), {});
            database->executeSecret(
                QStringLiteral("SELECT * FROM public.chemodesk_sign_in($1, $2, 'BENCH')"),
                {attempt.Fields(0).toString(),
                 session::Scramble(QStringLiteral("E"), QLatin1String(session::AccessCodeKey),
                                   QStringLiteral("ROSE1001"))
                     .trimmed()});
        }
        // Enough on the shelf for every save: a save that finds the stock
        // gone is refused inside its transaction. (A workstation's login may not set a
        // balance: the guarded database had it set above.)
        if (!(postgres && audited))
            database->Execute(QStringLiteral(
                "Update INVENTORY..tbinvent set OnHand = 100000000 where LocationID = '20'"));
        // The slip's print rows are the workstation's scratch, emptied by each save.
        database->Execute(QStringLiteral("Delete Clinical_Area..tbCancerChargePrint"));
        counting = std::make_unique<CountingConnection>(*database);
        session::globals().DbConnection = counting.get();
        session::ReadHospitalInfoB(*counting);
        catalogue = std::make_unique<components::MedicineCatalogue>(*counting);
    }
    ~Saving() { session::resetGlobals(); }
    Saving(const Saving &) = delete;
    Saving &operator=(const Saving &) = delete;

    QString save() { return saveChargeSlip(*counting, catalogue->Drug(), slipHeader(), lines); }

    // What a save changes in place, set back as it is now: the slip counter
    // and the shelf's balances.
    QStringList restore()
    {
        const QString counter =
            database
                ->Execute(
                    QStringLiteral("SELECT ChargeSlip FROM CLINICAL_AREA..tbGenericChargeslip"))
                .Fields(0)
                .toString();
        const db::Translator &names = database->translator();
        return restoreWork(
            *database, postgres ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"),
            {QStringLiteral("UPDATE %1 SET ChargeSlip = %2")
                 .arg(names.tableName(QStringLiteral("CLINICAL_AREA"),
                                      QStringLiteral("tbGenericChargeslip")),
                      counter),
             QStringLiteral("UPDATE %1 SET OnHand = 100000000 WHERE LocationID = '20'")
                 .arg(names.tableName(QStringLiteral("INVENTORY"), QStringLiteral("tbinvent")))});
    }

    QTemporaryDir dir;
    bool postgres;
    QString target;
    std::unique_ptr<db::HostedConnection> database;
    std::unique_ptr<CountingConnection> counting;
    std::unique_ptr<components::MedicineCatalogue> catalogue;
    std::vector<ChargeLine> lines = twentyLines();
};

// The engine statements of one save, recorded through the layer (the trace
// on for that save alone), the database restored after.
template <class Raw> QStringList recordedSave(Saving &s, Raw &restorer)
{
    QStringList recorded;
    s.database->setEngineTrace([&recorded](const QString &sql) { recorded << sql; });
    s.save();
    s.database->setEngineTrace({});
    restorer.run();
    return recorded;
}

// The save as the screen runs it (texts translated, procedures hosted) and
// the same engine statements through the engine's own library (each prepared
// once, inside one transaction per slip), taking turns from the same start.
template <class Raw> void SaveSlip(benchmark::State &state, bool postgres, bool audited)
{
    Saving s(postgres, audited);
    if (s.target.isEmpty()) {
        state.SkipWithError("CHEMODESK_BENCH_PG not set");
        return;
    }
    const QStringList start = tableRows(*s.database);
    Raw restorer(s.target, s.restore());
    const QStringList work =
        rawWork(recordedSave(s, restorer), true,
                postgres ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
    Raw raw(s.target, work);
    if (!raw.error().isEmpty() || !restorer.error().isEmpty()) {
        state.SkipWithError(QByteArray(raw.error() + restorer.error()).constData());
        return;
    }
    runInterleaved(state, layerSide([&s] { s.save(); }), {"raw", runOf(raw)}, runOf(restorer));
    state.counters["engine_statements"] = double(raw.statements());
    if (!state.error_occurred() && tableRows(*s.database) != start)
        state.SkipWithError("the restored database differs from the start");
}

// The history of issues: `issues` stock cards of each of the slip's
// medicines at their shelf, written straight to the engine, the planner told.
void writeIssueHistory(db::HostedConnection &c, int issues)
{
    const QString cards =
        c.translator().tableName(QStringLiteral("INVENTORY"), QStringLiteral("tbInvStockCard"));
    const QString columns = QStringLiteral(
        "(ItemID, LocationID, TransDate, TransType, RefNum, RevenueID, QuantityIn, QuantityOut, "
        "UnitCost, BalancePending)");
    const QString items =
        c.translator().tableName(QStringLiteral("INVENTORY"), QStringLiteral("tbinvent")) +
        QStringLiteral(" I");
    if (c.dialect() == db::Dialect::SQLite) {
        c.executeNative(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                       "FROM n WHERE i < %1) INSERT INTO %2 %3 SELECT I.ItemID, "
                                       "'20', '2025-01-01 08:00:00', 'I', 'G' || n.i || 'C', "
                                       "'PH', 0, 1, 1, 0 FROM %4, n WHERE I.LocationID = '20' AND "
                                       "I.ItemID BETWEEN '10001' AND '10005'")
                            .arg(issues)
                            .arg(cards, columns, items));
    } else {
        c.executeNative(QStringLiteral("INSERT INTO %2 %3 SELECT I.ItemID, '20', "
                                       "'2025-01-01 08:00:00', 'I', 'G' || n.i || 'C', 'PH', 0, 1, "
                                       "1, 0 FROM %4, generate_series(1, %1) AS n(i) WHERE "
                                       "I.LocationID = '20' AND I.ItemID BETWEEN '10001' AND "
                                       "'10005'")
                            .arg(issues)
                            .arg(cards, columns, items));
    }
    c.executeNative(QStringLiteral("ANALYZE ") + cards);
}

// A slip whose five medicines have each been issued 100,000 times before,
// beside the same slip on a new database: an issue moves its balance by its
// own card, whatever the card's history. Both through the layer, taking turns.
template <class Raw> void SaveSlipAfterIssueHistory(benchmark::State &state, bool postgres)
{
    Saving fresh(postgres, false, QStringLiteral("fresh"));
    Saving history(postgres, false, QStringLiteral("history"));
    if (fresh.target.isEmpty()) {
        state.SkipWithError("CHEMODESK_BENCH_PG not set");
        return;
    }
    writeIssueHistory(*history.database, 100000);
    const QString onHistory = history.database->translator().tableName(
        QStringLiteral("INVENTORY"), QStringLiteral("tbInvStockCard"));
    state.counters["history_cards"] =
        history.database
            ->executeNative(
                QStringLiteral("SELECT count(*) FROM %1 WHERE ItemID = '10001'").arg(onHistory))
            .Fields(0)
            .toDouble();
    Raw restoreFresh(fresh.target, fresh.restore());
    Raw restoreHistory(history.target, history.restore());
    // Each save on its own database's connection as a workstation's: the
    // session's program-wide connection follows the side.
    auto saveOn = [](Saving &s) {
        return [&s] {
            session::globals().DbConnection = s.counting.get();
            s.save();
        };
    };
    Side after = layerSide(saveOn(history));
    after.name = "history";
    after.restore = runOf(restoreHistory);
    Side anew = layerSide(saveOn(fresh));
    anew.name = "new";
    anew.restore = runOf(restoreFresh);
    runInterleaved(state, after, anew);
}

void SaveSlipSqlite(benchmark::State &state)
{
    SaveSlip<RawSqlite>(state, false, true);
}
void SaveSlipPostgres(benchmark::State &state)
{
    SaveSlip<RawPostgres>(state, true, true);
}
// The same without the server's rights check and audit trail on the charges: what they cost.
void SaveSlipPostgresAuditOff(benchmark::State &state)
{
    SaveSlip<RawPostgres>(state, true, false);
}
void SaveSlipAfterIssueHistorySqlite(benchmark::State &state)
{
    SaveSlipAfterIssueHistory<RawSqlite>(state, false);
}
void SaveSlipAfterIssueHistoryPostgres(benchmark::State &state)
{
    SaveSlipAfterIssueHistory<RawPostgres>(state, true);
}
// The same number of saves on either side: set here, not by time, which
// would give the faster side more.
BENCHMARK(SaveSlipSqlite)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(300);
BENCHMARK(SaveSlipPostgres)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);
BENCHMARK(SaveSlipPostgresAuditOff)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(100);
BENCHMARK(SaveSlipAfterIssueHistorySqlite)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(300);
BENCHMARK(SaveSlipAfterIssueHistoryPostgres)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(100);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int result = chemodesk::bench::runBenchmarks(argc, argv);
    sharedScreen.reset();
    return result;
}
