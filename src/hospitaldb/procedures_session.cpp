#include "procedures.h"

#include "database.h"

#include "database/hostedconnection.h"

namespace chemodesk::hospital {

using db::arg;
using sql::quote;

QString lockedEmployeeMessage()
{
    return QStringLiteral("This employee is locked after too many wrong access codes. Please ask "
                          "IT or an employee with the maintenance right to unlock it.");
}

namespace {

// The employee when the scrambled access code matches and the employee may
// confirm saves of the given station. On the shared server the workstation
// cannot read the codes: the server compares them itself, the code sent apart
// from the statement, after the attempt is announced and committed on its own
// (so that guesses are counted and a lock follows, whatever the caller undoes).
Recordset checkUserDepartmentAccess(db::ProcedureContext &db, const QStringList &args)
{
    if (db::HostedConnection *server = db.hosted();
        server && server->dialect() == db::Dialect::PostgreSQL) {
        if (server->TransactionDepth() > 0)
            throw DatabaseError(QStringLiteral("An access code is checked before a save begins, "
                                               "never inside it."));
        // No one has an empty id, nor one longer than the employees' column.
        const QString employee = arg(args, 0).trimmed();
        if (employee.isEmpty() || employee.size() > 20)
            return Recordset::Builder({QStringLiteral("EmployeeID"), QStringLiteral("LastName"),
                                       QStringLiteral("FirstName"), QStringLiteral("MiddleName")})
                .finish();
        const Recordset attempt = server->executeSecret(
            QStringLiteral("SELECT public.chemodesk_check_access_attempt($1)"), {employee});
        if (attempt.atEnd() || attempt.Fields(0).IsNull())
            throw DatabaseError(lockedEmployeeMessage());
        return server->executeSecret(
            QStringLiteral("SELECT * FROM public.chemodesk_check_access($1, $2, $3)"),
            {attempt.Fields(0).toString(), arg(args, 1).trimmed(), arg(args, 2).trimmed()});
    }
    const QString employee = quote(arg(args, 0).trimmed());
    const QString code = quote(arg(args, 1).trimmed());
    const QString station = quote(arg(args, 2).trimmed());
    return db.query(
        QStringLiteral(
            "SELECT EmployeeID, LastName, FirstName, MiddleName FROM PASSWORD..tbPasswordMaster "
            "WHERE EmployeeID = %1 AND AccessCode = %2 AND DepartmentID = %3 AND isActive = 1")
            .arg(employee, code, station));
}

} // namespace

void registerSessionProcedures(db::ProcedureRegistry &registry)
{
    // Without a transaction of its own: the attempt must be committed before the code is sent.
    registry.addReadOnly(QStringLiteral("CLINICAL_AREA"),
                         QStringLiteral("sp_Check_User_Department_Access"),
                         checkUserDepartmentAccess);
}

} // namespace chemodesk::hospital
