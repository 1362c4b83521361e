// chemodesk-admin: the hospital IT's command for the database behind the client.

#include "database/schemabuilder.h"
#include "hospitaldb/database.h"
#include "hospitaldb/hospitaldb.h"
#include "hospitaldb/security.h"
#include "hospitaldb/stockbalances.h"
#include "reportengine/templatereport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>
#include <memory>
#include <optional>

#include <sys/stat.h>

using namespace chemodesk;

namespace {

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

int usage()
{
    err() << "Usage:\n"
             "  chemodesk-admin init DB [--demo] [--registrations N]\n"
             "  chemodesk-admin check DB\n"
             "  chemodesk-admin repair-stock DB\n"
             "    (sets each stock balance check finds differing to its stock card's sum)\n"
             "  chemodesk-admin sql DB \"<T-SQL text>\"\n"
             "  chemodesk-admin clock DB (fixed \"yyyy-MM-dd HH:mm:ss\" | offset SECONDS | real)\n"
             "    (demonstration databases only)\n"
             "  chemodesk-admin audit DB [--since \"yyyy-MM-dd[ HH:mm:ss]\"]\n"
             "  chemodesk-admin guard-sql [DB]\n"
             "    (the shared server's guard as init applies it, for psql; with DB, once its\n"
             "     schema is found up to date)\n"
             "  chemodesk-admin report DB TEMPLATE [--param VALUE]...\n"
             "                                    (--pdf OUT | --xlsx OUT | --rtf OUT | --text)\n"
             "    (parameter values in the template's order; dates as mm/dd/yyyy)\n"
             "DB is a SQLite file path or a postgresql://user:password@host:port/database URL.\n";
    err().flush();
    return 2;
}

QString cell(const Field &f)
{
    if (f.IsNull())
        return QStringLiteral("NULL");
    QString text = f.toString();
    text.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

int runSql(db::HostedConnection &connection, const QString &text)
{
    Recordset rs = connection.Execute(text);
    if (rs.State() == Recordset::adStateClosed)
        return 0;
    out() << rs.ColumnNames().join(QLatin1Char('\t')) << '\n';
    for (; !rs.atEnd(); rs.MoveNext()) {
        QStringList cells;
        for (int i = 0; i < rs.FieldCount(); ++i)
            cells << cell(rs.Fields(i));
        out() << cells.join(QLatin1Char('\t')) << '\n';
    }
    return 0;
}

// One balance as found, and what its card adds up to.
QString stockLine(const hospital::StockDifference &d)
{
    return QStringLiteral("  item %1 at location %2: on hand %3, stock card %4")
        .arg(d.item, d.location, QString::number(d.onHand, 'g', 15),
             QString::number(d.cardSum, 'g', 15));
}

// Each issue moves its item's balance by its own card; a balance changed by
// hand, or a card written without its balance, shows here.
bool checkStock(db::HostedConnection &connection)
{
    std::vector<hospital::StockDifference> differing;
    try {
        differing = hospital::stockDifferences(connection);
    } catch (const DatabaseError &e) {
        out() << "Stock balances: not read (" << e.message() << ")\n";
        return false;
    }
    if (differing.empty()) {
        out() << "Stock balances: ok\n";
        return true;
    }
    out() << "Stock balances: " << differing.size() << " differ from their stock cards\n";
    for (const hospital::StockDifference &d : differing)
        out() << stockLine(d) << '\n';
    out() << "chemodesk-admin repair-stock sets them to their stock cards' sums.\n";
    return false;
}

int check(db::HostedConnection &connection)
{
    out() << "Engine: " << (connection.dialect() == db::Dialect::SQLite ? "SQLite" : "PostgreSQL")
          << '\n';
    // A damaged file would otherwise show as tables gone missing.
    QStringList problems;
    try {
        problems = connection.integrityProblems(true);
    } catch (const DatabaseError &e) {
        // A file that could not be read is not called damaged: restoring a backup over a sound
        // file would lose what was saved since.
        if (!connection.damaged()) {
            out() << "Integrity: not checked\n  " << e.message() << '\n';
            return 1;
        }
        problems << e.message();
    }
    if (!problems.isEmpty()) {
        out() << "Integrity: damaged\n";
        for (const QString &problem : std::as_const(problems))
            out() << "  " << problem << '\n';
        out() << "Restore the file from its latest backup.\n";
        return 1;
    }
    out() << "Integrity: ok\n";
    out() << "Schema version: " << db::storedSchemaVersion(connection)
          << " (this program: " << hospital::schemaVersion() << ")\n";
    out() << "Server clock: "
          << connection.serverNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) << '\n';
    out() << "Procedures: " << db::ProcedureRegistry::instance().names().size() << '\n';
    int missing = 0;
    QString lastDatabase;
    for (const db::TableDef &t : hospital::tables()) {
        if (t.database != lastDatabase) {
            out() << t.database << '\n';
            lastDatabase = t.database;
        }
        try {
            Recordset rs = connection.Execute(
                QStringLiteral("SELECT count(*) AS Rows FROM %1..%2").arg(t.database, t.name));
            out() << "  " << t.name << '\t' << rs.Fields(0).toLongLong() << '\n';
        } catch (const DatabaseError &) {
            out() << "  " << t.name << "\tMISSING\n";
            ++missing;
        }
    }
    const bool stockOk = checkStock(connection);
    return missing == 0 && stockOk ? 0 : 1;
}

int repairStock(db::HostedConnection &connection)
{
    const std::vector<hospital::StockDifference> changed =
        hospital::repairStockBalances(connection);
    if (changed.empty()) {
        out() << "Stock balances: none differs from its stock card; nothing changed.\n";
        return 0;
    }
    out() << "Stock balances set to their stock cards' sums: " << changed.size() << '\n';
    for (const hospital::StockDifference &d : changed)
        out() << stockLine(d) << " -> " << QString::number(d.cardSum, 'g', 15) << '\n';
    return 0;
}

// A value the command cannot take, named, before any database is opened.
int badValue(const QString &what, const QString &value)
{
    err() << "Not " << what << ": \"" << value << "\"\n";
    return usage();
}

// The audit's --since as "yyyy-MM-dd HH:mm:ss" (empty: the whole trail); nothing when an option
// is not understood, `bad` then holding the value refused, if any.
std::optional<QString> auditSince(const QStringList &args, QString &bad)
{
    QString since;
    for (int i = 2; i < args.size(); ++i) {
        if (args.at(i) != QLatin1String("--since") || i + 1 >= args.size())
            return std::nullopt;
        const QString given = args.at(++i);
        QDateTime moment = QDateTime::fromString(given, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!moment.isValid())
            moment = QDateTime(QDate::fromString(given, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
        if (!moment.isValid()) {
            bad = given;
            return std::nullopt;
        }
        since = moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    return since;
}

// The server's audit trail, oldest first, tab-separated.
int audit(db::HostedConnection &connection, const QString &since)
{
    if (connection.dialect() != db::Dialect::PostgreSQL) {
        err() << "The embedded database keeps no audit trail: it is one person's file, guarded by "
                 "the operating system's account.\n";
        err().flush();
        return 1;
    }
    Recordset rs = connection.executeNative(
        QStringLiteral("SELECT * FROM public.chemodesk_audit_trail(%1)")
            .arg(since.isEmpty() ? QStringLiteral("NULL")
                                 : QStringLiteral("'%1'::timestamp").arg(since)));
    out() << rs.ColumnNames().join(QLatin1Char('\t')) << '\n';
    for (; !rs.atEnd(); rs.MoveNext()) {
        QStringList cells;
        for (int i = 0; i < rs.FieldCount(); ++i)
            cells << cell(rs.Fields(i));
        out() << cells.join(QLatin1Char('\t')) << '\n';
    }
    return 0;
}

// The guard's SQL for the IT to read, or to apply with psql. Its statements name the tables of
// this program's schema, so a database given is checked to be at that version first.
int guardSql(const QStringList &args)
{
    if (args.size() > 2)
        return usage();
    if (args.size() == 2) {
        // Told from the target itself: a file is not even opened, so nothing is written to it.
        const QString &target = args.at(1);
        if (!hospital::isServerUrl(target)) {
            err() << "The embedded database has no server guard: it is one person's file, "
                     "guarded by the operating system's account.\n";
            err().flush();
            return 1;
        }
        auto connection = hospital::openExisting(target);
        const int stored = db::storedSchemaVersion(*connection);
        if (stored != hospital::schemaVersion()) {
            err() << "The database is of schema version " << stored << ", this program's "
                  << hospital::schemaVersion()
                  << ": the guard is only applied to a database of the same version "
                     "(chemodesk-admin init brings it there and applies the guard).\n";
            err().flush();
            return 1;
        }
    }
    out() << hospital::guardScript();
    return 0;
}

// What `report` was asked for.
struct ReportRequest {
    QString templatePath;
    QVariantList values;
    QString output;
    enum Kind { Pdf, Excel, Rtf, Text } kind = Text;
};

std::optional<ReportRequest> reportRequest(const QStringList &args)
{
    if (args.size() < 3)
        return std::nullopt;
    ReportRequest request;
    request.templatePath = args.at(2);
    bool chosen = false;
    for (int i = 3; i < args.size(); ++i) {
        const QString &option = args.at(i);
        if (option == QLatin1String("--text")) {
            request.kind = ReportRequest::Text;
            chosen = true;
            continue;
        }
        if (i + 1 >= args.size())
            return std::nullopt;
        const QString value = args.at(++i);
        if (option == QLatin1String("--param")) {
            request.values << value;
            continue;
        }
        if (option == QLatin1String("--pdf"))
            request.kind = ReportRequest::Pdf;
        else if (option == QLatin1String("--xlsx"))
            request.kind = ReportRequest::Excel;
        else if (option == QLatin1String("--rtf"))
            request.kind = ReportRequest::Rtf;
        else
            return std::nullopt;
        request.output = value;
        chosen = true;
    }
    return chosen ? std::optional(request) : std::nullopt;
}

// Renders a template for scheduled reports: the values fill the parameter
// fields in order, as the screens fill them.
int report(db::HostedConnection &connection, const ReportRequest &request)
{
    reportengine::TemplateEngine engine([&connection]() -> Connection * { return &connection; });
    auto opened = engine.OpenTemplate(request.templatePath);
    auto &templ = static_cast<reportengine::TemplateReport &>(*opened);
    for (int i = 0; i < templ.ParameterFieldCount() && i < request.values.size(); ++i)
        templ.AddCurrentValue(i, request.values.at(i));
    const QString &output = request.output;
    switch (request.kind) {
    case ReportRequest::Pdf:
        templ.Export(output, platform::ExportFormat::Pdf);
        // The pages of the layout the file was painted from, not laid out again.
        out() << "Pages: " << templ.layout().pageCount() << '\n';
        break;
    case ReportRequest::Excel:
        templ.Export(output, platform::ExportFormat::Excel);
        break;
    case ReportRequest::Rtf:
        templ.Export(output, platform::ExportFormat::RichText);
        break;
    case ReportRequest::Text:
        out() << templ.document().dump();
        break;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // Databases, reports and exports it writes are its user's own.
    umask(077);
    // Reports lay out text, which needs the fonts of a GUI application; no
    // window is ever shown.
    const bool rendering = argc > 1 && qstrcmp(argv[1], "report") == 0;
    if (rendering && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> application;
    if (rendering)
        application = std::make_unique<QGuiApplication>(argc, argv);
    else
        application = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication &app = *application;
    QCoreApplication::setApplicationName(QStringLiteral("chemodesk"));
    const QStringList args = app.arguments().mid(1);
    if (!args.isEmpty() && args.at(0) == QLatin1String("guard-sql")) {
        try {
            return guardSql(args);
        } catch (const DatabaseError &e) {
            err() << e.message() << '\n';
            err().flush();
            return 1;
        }
    }
    if (args.size() < 2)
        return usage();
    const QString command = args.at(0);
    const QString target = args.at(1);
    try {
        if (command == QLatin1String("init")) {
            hospital::InitOptions options;
            for (int i = 2; i < args.size(); ++i) {
                if (args.at(i) == QLatin1String("--demo")) {
                    options.demo = true;
                } else if (args.at(i) == QLatin1String("--registrations") && i + 1 < args.size()) {
                    bool ok = false;
                    options.registrations = args.at(++i).toInt(&ok);
                    if (!ok || options.registrations < 0)
                        return usage();
                } else {
                    return usage();
                }
            }
            options.progress = [](const QString &text) {
                out() << text << '\n';
                out().flush();
            };
            QElapsedTimer timer;
            timer.start();
            auto connection = hospital::openDatabase(target);
            hospital::initDatabase(*connection, options);
            out() << "Done in " << timer.elapsed() << " ms\n";
            return 0;
        }
        // Every argument is checked before the database is opened: a command refused must not
        // have changed anyone's file. Only init makes a database (a path mistyped here must not
        // become an empty file), and the commands that only read open it for reading.
        db::OpenOptions reading;
        reading.readOnly = true;
        if (command == QLatin1String("check")) {
            if (args.size() != 2)
                return usage();
            reading.verify = false;
            return check(*hospital::openExisting(target, reading));
        }
        if (command == QLatin1String("repair-stock")) {
            if (args.size() != 2)
                return usage();
            return repairStock(*hospital::openExisting(target));
        }
        if (command == QLatin1String("report")) {
            const auto request = reportRequest(args);
            if (!request)
                return usage();
            return report(*hospital::openExisting(target, reading), *request);
        }
        if (command == QLatin1String("audit")) {
            QString bad;
            const auto since = auditSince(args, bad);
            if (!since)
                return bad.isEmpty()
                           ? usage()
                           : badValue(QStringLiteral("a date (yyyy-MM-dd[ HH:mm:ss])"), bad);
            return audit(*hospital::openExisting(target, reading), *since);
        }
        if (command == QLatin1String("sql")) {
            if (args.size() != 3)
                return usage();
            auto connection = hospital::openExisting(target);
            // For measuring: the statements the engine receives, one a line, appended to a
            // file (bench/load-patientlist.sh replays them).
            QFile trace(qEnvironmentVariable("CHEMODESK_ENGINE_TRACE"));
            if (!trace.fileName().isEmpty() && trace.open(QIODevice::Append | QIODevice::Text))
                connection->setEngineTrace([&trace](const QString &sql) {
                    trace.write(QString(sql).replace(QLatin1Char('\n'), QLatin1Char(' ')).toUtf8() +
                                '\n');
                });
            // And as the server receives a statement once it repeats: its text with $1, $2...,
            // then a line for each value bound to them, a tab, its type (i, l, n: a number, t:
            // a text), a tab and the value, or a tab and "null".
            QFile sent(qEnvironmentVariable("CHEMODESK_SERVER_TRACE"));
            if (!sent.fileName().isEmpty() && sent.open(QIODevice::Append | QIODevice::Text))
                connection->setServerTrace([&sent](const db::HostedConnection::ServerSent &s) {
                    QByteArray out = QByteArray(s.text).replace('\n', ' ') + '\n';
                    for (size_t v = 0; v < s.values.size(); ++v) {
                        const bool null = v < s.nulls.size() && s.nulls[v];
                        const char type = v < size_t(s.types.size()) ? s.types[qsizetype(v)] : 't';
                        out += null ? QByteArray("\tnull\n")
                                    : '\t' + QByteArray(1, type) + '\t' +
                                          QByteArray(s.values[v]).replace('\n', ' ') + '\n';
                    }
                    sent.write(out);
                });
            const int result = runSql(*connection, args.at(2));
            connection->setEngineTrace({});
            connection->setServerTrace({});
            return result;
        }
        if (command == QLatin1String("clock")) {
            const QString how = args.value(2);
            QDateTime fixed;
            qint64 offset = 0;
            if (how == QLatin1String("fixed") && args.size() == 4) {
                fixed = QDateTime::fromString(args.at(3), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                if (!fixed.isValid())
                    return badValue(QStringLiteral("a moment (yyyy-MM-dd HH:mm:ss)"), args.at(3));
            } else if (how == QLatin1String("offset") && args.size() == 4) {
                bool ok = false;
                offset = args.at(3).toLongLong(&ok);
                if (!ok)
                    return badValue(QStringLiteral("a number of seconds"), args.at(3));
            } else if (how != QLatin1String("real") || args.size() != 3) {
                return usage();
            }
            auto connection = hospital::openExisting(target);
            // Every workstation's charges and surcharges read this clock: only a demonstration
            // or test database may have it moved.
            if (!hospital::isDemoDatabase(*connection)) {
                err() << "The clock can only be set on a database created with the demo data "
                         "(chemodesk-admin init DB --demo); this one holds a hospital's own "
                         "data.\n";
                err().flush();
                return 1;
            }
            if (how == QLatin1String("real"))
                connection->clearClock();
            else if (fixed.isValid())
                connection->setClockFixed(fixed);
            else
                connection->setClockOffset(offset);
            out() << "Server clock: "
                  << connection->serverNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                  << '\n';
            return 0;
        }
        return usage();
    } catch (const DatabaseError &e) {
        out().flush();
        err() << e.message() << '\n';
        err().flush();
        return 1;
    } catch (const platform::ReportError &e) {
        out().flush();
        err() << e.message() << '\n';
        err().flush();
        return 1;
    }
}
