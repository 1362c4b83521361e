// The audit report of a day of 10,000 charge lines written to a PDF file as
// `chemodesk-admin report DB CancerAudit.rpt ... --pdf FILE` writes it (its
// queries, the document, the page layout, the file, the page count), beside
// the report's queries alone (the texts the engine sent in that run, every
// value of every row read), the document alone (queries and formatting, no
// layout), the page layout alone and the PDF file painted from a layout
// already made, with the same number of iterations each.
// The database is generated once into CHEMODESK_BENCH_DIR (default
// build/bench/data) and reused. Run: build/bench/bench_reports

#include "database/forwardingconnection.h"
#include "database/hostedconnection.h"
#include "hospitaldb/database.h"
#include "largedatabase.h"
#include "reportengine/exporters.h"
#include "reportengine/templatereport.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

using namespace chemodesk;

namespace {

constexpr int Iterations = 10;

// The texts a report sends, with the default database each was sent under.
class RecordingTexts : public db::ForwardingConnection {
public:
    using db::ForwardingConnection::ForwardingConnection;
    Recordset Execute(const QString &text) override
    {
        sent.emplace_back(DefaultDatabase(), text);
        return db::ForwardingConnection::Execute(text);
    }
    std::vector<std::pair<QString, QString>> sent;
};

struct Audit {
    Audit() : connection(hospital::openExisting(bench::auditSqlite())) {}

    // The report as the admin command opens it: the values in the fields'
    // order, as text.
    std::unique_ptr<platform::Report> open(Connection &c)
    {
        engines.push_back(
            std::make_unique<reportengine::TemplateEngine>([&c]() -> Connection * { return &c; }));
        auto report =
            engines.back()->OpenTemplate(QStringLiteral(CHEMODESK_REPORTS_DIR "/CancerAudit.rpt"));
        const QString day = bench::AuditDay.toString(QStringLiteral("MM/dd/yyyy"));
        const QStringList values = {day,
                                    day,
                                    QStringLiteral("A"),
                                    QStringLiteral("1001"),
                                    QStringLiteral("CANCER AUDIT REPORT ALLPATIENT"),
                                    QStringLiteral("MABINI VALLEY MEDICAL CENTER"),
                                    QStringLiteral("Gen. Luna St., Brgy. Poblacion, Santa Cruz")};
        for (int i = 0; i < report->ParameterFieldCount(); ++i)
            report->AddCurrentValue(i, values.value(i));
        return report;
    }

    QTemporaryDir dir;
    std::unique_ptr<db::HostedConnection> connection;
    std::vector<std::unique_ptr<reportengine::TemplateEngine>> engines;
};

long detailRows(const reportengine::ReportDocument &doc)
{
    long rows = 0;
    for (const auto &section : doc.sections)
        for (const auto &row : section.rows)
            rows += row.kind == reportengine::DocRow::Detail;
    return rows;
}

void AuditReportToPdf(benchmark::State &state)
{
    Audit a;
    const QString file = a.dir.filePath(QStringLiteral("audit.pdf"));
    int pages = 0;
    long rows = 0;
    for (auto _ : state) {
        auto report = a.open(*a.connection);
        auto &ours = static_cast<reportengine::TemplateReport &>(*report);
        report->Export(file, platform::ExportFormat::Pdf);
        pages = ours.layout().pageCount();
        state.PauseTiming();
        rows = detailRows(ours.document());
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
    state.counters["rows"] = double(rows);
}

void AuditReportDocument(benchmark::State &state)
{
    Audit a;
    long rows = 0;
    for (auto _ : state) {
        auto report = a.open(*a.connection);
        rows = detailRows(static_cast<reportengine::TemplateReport &>(*report).document());
    }
    state.counters["rows"] = double(rows);
}

// The page layout alone, of a document already built.
void AuditReportLayout(benchmark::State &state)
{
    Audit a;
    auto report = a.open(*a.connection);
    const reportengine::ReportDocument &doc =
        static_cast<reportengine::TemplateReport &>(*report).document();
    int pages = 0;
    for (auto _ : state)
        pages = reportengine::PageLayout(doc).pageCount();
    state.counters["pages"] = pages;
}

// The PDF file alone, painted from a layout already made.
void AuditReportPaint(benchmark::State &state)
{
    Audit a;
    auto report = a.open(*a.connection);
    auto &ours = static_cast<reportengine::TemplateReport &>(*report);
    const QString file = a.dir.filePath(QStringLiteral("audit.pdf"));
    const reportengine::PageLayout &layout = ours.layout();
    for (auto _ : state)
        reportengine::writePdf(layout, ours.document().title, file);
    state.counters["pages"] = layout.pageCount();
}

// What the report's run sent, sent again: the rows read as the report reads
// them, every value taken out of its field.
void AuditReportQueryAlone(benchmark::State &state)
{
    Audit a;
    RecordingTexts recording(*a.connection);
    static_cast<reportengine::TemplateReport &>(*a.open(recording)).document();
    const auto sent = recording.sent;
    const QString before = a.connection->DefaultDatabase();
    long rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (const auto &[database, text] : sent) {
            a.connection->setDefaultDatabase(database);
            for (Recordset rs = a.connection->Execute(text); !rs.atEnd(); rs.MoveNext()) {
                for (int i = 0; i < rs.FieldCount(); ++i)
                    benchmark::DoNotOptimize(rs.Fields(i).Value());
                ++rows;
            }
        }
        a.connection->setDefaultDatabase(before);
    }
    state.counters["rows"] = double(rows);
    state.counters["statements"] = double(sent.size());
}

} // namespace

BENCHMARK(AuditReportQueryAlone)->Unit(benchmark::kMillisecond)->Iterations(Iterations);
BENCHMARK(AuditReportDocument)->Unit(benchmark::kMillisecond)->Iterations(Iterations);
BENCHMARK(AuditReportLayout)->Unit(benchmark::kMillisecond)->Iterations(Iterations);
BENCHMARK(AuditReportPaint)->Unit(benchmark::kMillisecond)->Iterations(Iterations);
BENCHMARK(AuditReportToPdf)->Unit(benchmark::kMillisecond)->Iterations(Iterations);

int main(int argc, char **argv)
{
    // Laying out text needs the fonts of a GUI application; no window is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The database is made before the first measurement, not inside it.
    bench::auditSqlite();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
