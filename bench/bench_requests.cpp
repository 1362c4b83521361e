// Saving a 20-line pharmacy request: the log-book call of each line in one
// transaction, through the layer (texts translated, the procedure hosted),
// beside the same engine statements sent straight to SQLite's library and
// through libpq to PostgreSQL as a careful programmer would (see
// rawengines.h). PostgreSQL runs with CHEMODESK_BENCH_PG set to a
// postgresql:// server URL.
// The two sides take turns, the same number of saves each, from one restored
// start (see runInterleaved in rawengines.h).
// Run: build/bench/bench_requests

#include "requests/requestsave.h"
#include "session/globals.h"

#include "rawengines.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

using namespace chemodesk;
using namespace chemodesk::bench;
using namespace chemodesk::requests;

namespace {

// Twenty medicines, each with its dosage, quantity and remarks.
std::vector<RequestLine> twentyLines()
{
    std::vector<RequestLine> lines;
    for (int i = 0; i < 20; ++i)
        lines.push_back({QString::number(10001 + i),
                         QStringLiteral("MEDICINE ") + QString::number(i + 1),
                         QStringLiteral("BID"), QStringLiteral("2"), QStringLiteral("91.5"),
                         QStringLiteral("AFTER MEALS"), QString()});
    return lines;
}

RequestHeader header()
{
    RequestHeader h;
    h.hospNum = QStringLiteral("1000018");
    h.idNum = QStringLiteral("261018");
    h.inOut = QStringLiteral("I");
    h.doctorId = QStringLiteral("102");
    h.userId = QStringLiteral("1002");
    h.dateTime = requestDate(QDateTime(QDate(2026, 12, 1), QTime(8, 0)));
    return h;
}

struct Saving {
    explicit Saving(bool postgres)
        : postgres(postgres), target(demoTarget(postgres, dir, QStringLiteral("requests")))
    {
        if (target.isEmpty())
            return;
        database = hospital::openDatabase(target);
        counting = std::make_unique<CountingConnection>(*database);
    }

    int save() { return saveRequest(*counting, pharmacyCall(false), header(), lines, true); }
    // The request counter set back as it is now; the saved lines go with the
    // rows above each table's numbers.
    QStringList restore()
    {
        const QString counter = database
                                    ->Execute(QStringLiteral(
                                        "SELECT RequestNum FROM CLINICAL_AREA..tbCancerRequestNum"))
                                    .Fields(0)
                                    .toString();
        return restoreWork(
            *database, postgres ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"),
            {QStringLiteral("UPDATE %1 SET RequestNum = %2")
                 .arg(database->translator().tableName(QStringLiteral("CLINICAL_AREA"),
                                                       QStringLiteral("tbCancerRequestNum")),
                      counter)});
    }

    QTemporaryDir dir;
    bool postgres;
    QString target;
    std::unique_ptr<db::HostedConnection> database;
    std::unique_ptr<CountingConnection> counting;
    std::vector<RequestLine> lines = twentyLines();
};

// The save through the layer (texts translated, the procedure hosted) and its
// engine statements, recorded through the layer, sent raw without the layer's
// savepoints inside one transaction per request; taking turns from the same
// start.
template <typename Raw> void SaveRequest(benchmark::State &state, bool postgres)
{
    Saving s(postgres);
    if (s.target.isEmpty()) {
        state.SkipWithError("CHEMODESK_BENCH_PG not set");
        return;
    }
    const QStringList start = tableRows(*s.database);
    Raw restorer(s.target, s.restore());
    QStringList recorded;
    s.database->setEngineTrace([&recorded](const QString &sql) { recorded << sql; });
    s.save();
    s.database->setEngineTrace({});
    restorer.run();
    Raw raw(s.target,
            rawWork(recorded, true,
                    postgres ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE")));
    if (!raw.error().isEmpty() || !restorer.error().isEmpty()) {
        state.SkipWithError(QByteArray(raw.error() + restorer.error()).constData());
        return;
    }
    runInterleaved(state, layerSide([&s] { s.save(); }), {"raw", runOf(raw)}, runOf(restorer));
    state.counters["engine_statements"] = double(raw.statements());
    if (!state.error_occurred() && tableRows(*s.database) != start)
        state.SkipWithError("the restored database differs from the start");
}

void SaveRequestSqlite(benchmark::State &state)
{
    SaveRequest<RawSqlite>(state, false);
}

void SaveRequestPostgres(benchmark::State &state)
{
    SaveRequest<RawPostgres>(state, true);
}

// The same number of saves on either side, set here.
BENCHMARK(SaveRequestSqlite)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(300);
BENCHMARK(SaveRequestPostgres)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int result = chemodesk::bench::runBenchmarks(argc, argv);
    session::resetGlobals();
    return result;
}
