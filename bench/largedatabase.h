#pragma once

// The benchmarks' large database: 1,000,000 registrations on SQLite, made
// once into CHEMODESK_BENCH_DIR (default build/bench/data) and reused.

#include "hospitaldb/database.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace chemodesk::bench {

constexpr int Registrations = 1'000'000;

inline QString benchDir()
{
    const QString dir =
        qEnvironmentVariable("CHEMODESK_BENCH_DIR", QStringLiteral(CHEMODESK_BENCH_DEFAULT_DIR));
    QDir().mkpath(dir);
    return dir;
}

inline QString largeSqlite()
{
    const QString path = benchDir() + QStringLiteral("/registrations-%1.db").arg(Registrations);
    if (!QFile::exists(path)) {
        const QString building = path + QStringLiteral(".building");
        QFile::remove(building);
        {
            auto c = hospital::openDatabase(building);
            hospital::InitOptions options;
            options.demo = true;
            options.registrations = Registrations;
            hospital::initDatabase(*c, options);
            c->executeNative(QStringLiteral("ANALYZE"));
        }
        QFile::rename(building, path);
    }
    return path;
}

// The audit report's day: the demo database with AuditLines charge lines
// posted on AuditDay, copied in turn from the demo's own lines (their
// patients, items and employees), a slip of four lines every 20 seconds from 7 in the morning.
constexpr int AuditLines = 10'000;
inline const QDate AuditDay{2026, 12, 2};

inline QString auditSqlite()
{
    const QString path = benchDir() + QStringLiteral("/audit-%1.db").arg(AuditLines);
    if (QFile::exists(path))
        return path;
    const QString building = path + QStringLiteral(".building");
    QFile::remove(building);
    {
        auto c = hospital::openDatabase(building);
        hospital::InitOptions options;
        options.demo = true;
        hospital::initDatabase(*c, options);
        std::vector<QStringList> demo;
        for (Recordset rs = c->Execute(QStringLiteral(
                 "SELECT HospNum, IdNum, ItemID, Amount, Quantity, RevenueID, UserID, "
                 "Description, PatientType FROM CLINICAL_AREA..tbCancerCharges "
                 "WHERE isnull(RequestStatus, 'X') <> 'C' ORDER BY ChargeID"));
             !rs.atEnd(); rs.MoveNext()) {
            QStringList row;
            for (int i = 0; i < rs.FieldCount(); ++i)
                row << QLatin1Char('\'') +
                           rs.Fields(i).Value().toString().replace(QLatin1Char('\''),
                                                                   QLatin1String("''")) +
                           QLatin1Char('\'');
            demo.push_back(row);
        }
        const QDateTime start(AuditDay, QTime(7, 0));
        c->BeginTrans();
        for (int first = 0; first < AuditLines; first += 100) {
            QString text = QStringLiteral(
                "INSERT INTO CLINICAL_AREA..tbCancerCharges (HospNum, IdNum, ItemID, Amount, "
                "Quantity, RevenueID, UserID, Description, PatientType, TransDate, ChargeSlip, "
                "RequestStatus) VALUES ");
            for (int i = first; i < std::min(AuditLines, first + 100); ++i) {
                const QDateTime when = start.addSecs(20 * (i / 4));
                text += (i > first ? QStringLiteral(", (") : QStringLiteral("(")) +
                        demo[size_t(i) % demo.size()].join(QLatin1String(", ")) +
                        QStringLiteral(", '%1', 'B%2C', 'X')")
                            .arg(when.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss")))
                            .arg(100000 + i / 4);
            }
            c->Execute(text);
        }
        c->CommitTrans();
        c->executeNative(QStringLiteral("ANALYZE"));
    }
    QFile::rename(building, path);
    return path;
}

} // namespace chemodesk::bench
