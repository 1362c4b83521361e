// Saving an 8-item cash assessment (the number drawn, eight rows, the
// remarks, in one transaction) through the layer, on the embedded demo
// database and, with CHEMODESK_BENCH_PG set to a postgresql:// server URL, on
// PostgreSQL; each beside the same engine statements, recorded through the
// layer, sent straight to the engine (each prepared once, the layer's engine
// settings, one transaction, none of the layer's own savepoints).
// The two sides take turns, the same number of saves each, from one restored
// start (see runInterleaved in rawengines.h).
// Run: build/bench/bench_assessment

#include "rawengines.h"

#include "assessment/assessmentsave.h"
#include "database/translator.h"
#include "session/globals.h"

#include <QCoreApplication>

#include <memory>

using namespace chemodesk;
using namespace chemodesk::assessment;

namespace {

AssessmentHeader header()
{
    AssessmentHeader h;
    h.patientName = QStringLiteral("O'CAMPO, NORMA");
    h.idNum = QStringLiteral("261018");
    h.hospNum = QStringLiteral("1000018");
    h.doctorId = QStringLiteral("102");
    h.doctorName = QStringLiteral("(PF) DR. SANTIAGO, MARIA LOURDES");
    h.employeeCode = QStringLiteral("1005");
    h.remarks = QStringLiteral("FOR PAYMENT AT THE CASHIER");
    return h;
}

// Four laboratory exams, two x-rays, two medicines.
std::vector<AssessmentLine> eightItems()
{
    std::vector<AssessmentLine> lines;
    for (int i = 0; i < 4; ++i)
        lines.push_back({QStringLiteral("LB"),
                         QString::number(1001 + i),
                         QStringLiteral("EXAM"),
                         QStringLiteral("350.00"),
                         QStringLiteral("1"),
                         QStringLiteral("350.00"),
                         {}});
    for (int i = 0; i < 2; ++i)
        lines.push_back({QStringLiteral("XR"),
                         QString::number(2001 + i),
                         QStringLiteral("X-RAY"),
                         QStringLiteral("450.00"),
                         QStringLiteral("1"),
                         QStringLiteral("450.00"),
                         {}});
    for (int i = 0; i < 2; ++i)
        lines.push_back({QStringLiteral("PH"), QString::number(10001 + i),
                         QStringLiteral("MEDICINE"), QStringLiteral("5.00"), QStringLiteral("10"),
                         QStringLiteral("50.00"), QStringLiteral("20")});
    return lines;
}

struct Saving {
    explicit Saving(bool postgres)
        : postgres(postgres), target(bench::demoTarget(postgres, dir, QStringLiteral("assessment")))
    {
        if (target.isEmpty())
            return;
        database = hospital::openDatabase(target);
        counting = std::make_unique<bench::CountingConnection>(*database);
    }
    ~Saving() { session::resetGlobals(); }
    Saving(const Saving &) = delete;
    Saving &operator=(const Saving &) = delete;

    QString save() { return saveAssessment(*counting, head, lines); }
    // The assessment counter set back as it is now; the saved rows go with the
    // rows above each table's numbers.
    QStringList restore()
    {
        const QString counter =
            database->Execute(QStringLiteral("SELECT AssessmentNum FROM BILLING..tbAssessmentNum"))
                .Fields(0)
                .toString();
        return bench::restoreWork(
            *database, postgres ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"),
            {QStringLiteral("UPDATE %1 SET AssessmentNum = %2")
                 .arg(database->translator().tableName(QStringLiteral("BILLING"),
                                                       QStringLiteral("tbAssessmentNum")),
                      counter)});
    }

    QTemporaryDir dir;
    bool postgres;
    QString target;
    std::unique_ptr<db::HostedConnection> database;
    std::unique_ptr<bench::CountingConnection> counting;
    AssessmentHeader head = header();
    std::vector<AssessmentLine> lines = eightItems();
};

// The save through the layer, with no trace, and its engine statements
// (recorded through the layer on one save before) sent raw: each prepared
// once, the layer's engine settings, one transaction, none of the layer's own
// savepoints; taking turns from the same start.
template <typename Raw> void SaveAssessment(benchmark::State &state, bool postgres)
{
    Saving s(postgres);
    if (s.target.isEmpty()) {
        state.SkipWithError("CHEMODESK_BENCH_PG not set");
        return;
    }
    const QStringList start = bench::tableRows(*s.database);
    Raw restorer(s.target, s.restore());
    QStringList recorded;
    s.database->setEngineTrace([&recorded](const QString &sql) { recorded << sql; });
    s.save();
    s.database->setEngineTrace({});
    restorer.run();
    Raw raw(s.target,
            bench::rawWork(recorded, true,
                           postgres ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE")));
    if (!raw.error().isEmpty() || !restorer.error().isEmpty()) {
        state.SkipWithError(QByteArray(raw.error() + restorer.error()).constData());
        return;
    }
    bench::runInterleaved(state, bench::layerSide([&s] { s.save(); }), {"raw", bench::runOf(raw)},
                          bench::runOf(restorer));
    state.counters["engine_statements"] = double(raw.statements());
    if (!state.error_occurred() && bench::tableRows(*s.database) != start)
        state.SkipWithError("the restored database differs from the start");
}

void SaveAssessmentSqlite(benchmark::State &state)
{
    SaveAssessment<bench::RawSqlite>(state, false);
}

void SaveAssessmentPostgres(benchmark::State &state)
{
    SaveAssessment<bench::RawPostgres>(state, true);
}

// The same number of saves on either side, set here.
BENCHMARK(SaveAssessmentSqlite)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(1000);
BENCHMARK(SaveAssessmentPostgres)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(200);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int result = chemodesk::bench::runBenchmarks(argc, argv);
    return result;
}
