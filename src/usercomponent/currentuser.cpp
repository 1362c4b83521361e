#include "currentuser.h"

#include "database/hostedconnection.h"
#include "database/sqltext.h"
#include "hospitaldb/database.h"
#include "session/scrambler.h"
#include "signindialog.h"
#include "widgets/messages.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>

namespace chemodesk {

namespace {

const QString Title = QStringLiteral("Sign In");

QString defaultSettingsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/signin.ini");
}

QString joinName(const Recordset &rs)
{
    const QString last = rs.Fields(QStringLiteral("LastName")).trimmed();
    const QString given =
        QString(rs.Fields(QStringLiteral("FirstName")).trimmed() + QLatin1Char(' ') +
                rs.Fields(QStringLiteral("MiddleName")).trimmed())
            .trimmed();
    return given.isEmpty() ? last : last + QStringLiteral(", ") + given;
}

// Only this workstation's default file is made, with the demo data, on the
// first run; any other path not there is a share not connected or a typing
// slip, never a new hospital.
hospital::MissingFile missingFileRule(const QString &file)
{
    const QFileInfo chosen(file);
    const QFileInfo standard(hospital::defaultDatabasePath());
    return chosen.absoluteFilePath() == standard.absoluteFilePath()
               ? hospital::MissingFile::CreateWithDemo
               : hospital::MissingFile::Refuse;
}

} // namespace

CurrentUser::CurrentUser(QString settingsPath)
    : settingsPath_(settingsPath.isEmpty() ? defaultSettingsPath() : std::move(settingsPath))
{
}

CurrentUser::~CurrentUser()
{
    endServerBinding();
}

// The program closes, or another employee takes the workstation over: the
// server ends this binding and its token.
void CurrentUser::endServerBinding()
{
    if (!connected_ || !connection_ || connection_->dialect() != db::Dialect::PostgreSQL)
        return;
    connection_->setKeepAlive({}, 0);
    connection_->setReconnected({});
    try {
        connection_->executeNative(QStringLiteral("SELECT public.chemodesk_sign_out()"));
    } catch (const DatabaseError &) {
        // A server out of reach ends the binding itself once it is no longer kept alive.
    }
}

Connection *CurrentUser::SQLConnection() const
{
    return connected_ ? connection_.get() : nullptr;
}

void CurrentUser::signOut()
{
    endServerBinding();
    connected_ = false;
    employeeCode_.clear();
    employeeName_.clear();
    serverName_.clear();
    database_.clear();
    userId_.clear();
    serverPassword_.clear();
}

void CurrentUser::ShowMain()
{
    signOut();
    QSettings settings(settingsPath_, QSettings::IniFormat);
    DatabaseChoice choice = DatabaseChoice::read(settings);

    const QString scriptedEmployee = settings.value(QStringLiteral("signin/employee")).toString();
    if (!scriptedEmployee.isEmpty()) {
        if (const QString problem = choice.problem(); !problem.isEmpty()) {
            widgets::msgInformation(problem, Title);
            return;
        }
        // The access code of a scripted sign-in is handed over by its environment, never kept
        // in a file.
        if (trySignIn(choice, scriptedEmployee, qEnvironmentVariable("CHEMODESK_ACCESS_CODE")) !=
            Outcome::SignedIn)
            connection_.reset();
        return;
    }

    SignInDialog dialog(parent_);
    dialog.setChoice(choice);
    while (widgets::execModal(dialog) == QDialog::Accepted) {
        choice = dialog.choice();
        const QString employee = dialog.txtEmployeeID->text().trimmed();
        const QString problem = employee.isEmpty()
                                    ? QStringLiteral("Please enter your employee id.")
                                    : choice.problem();
        if (!problem.isEmpty()) {
            widgets::msgInformation(problem, Title);
            continue;
        }
        const Outcome outcome = trySignIn(choice, employee, dialog.txtAccessCode->text());
        if (outcome == Outcome::SignedIn) {
            choice.write(settings);
            return;
        }
        if (outcome == Outcome::Refused) {
            dialog.txtAccessCode->clear();
            dialog.txtAccessCode->setFocus();
        }
    }
    connection_.reset();
    openedTarget_.clear();
}

CurrentUser::Outcome CurrentUser::trySignIn(const DatabaseChoice &choice, const QString &employee,
                                            const QString &accessCode)
{
    const QString target = choice.target();
    try {
        if (!connection_ || openedTarget_ != target) {
            connection_.reset();
            openedTarget_.clear();
            QString exposed;
            connection_ = choice.kind == DatabaseChoice::Embedded
                              ? hospital::openEmbedded(target, missingFileRule(target), &exposed)
                              : hospital::openDatabase(target);
            openedTarget_ = target;
            if (!exposed.isEmpty())
                widgets::msgExclamation(exposed, Title);
        }
        const QString scrambled =
            session::Scramble(QStringLiteral("E"), QLatin1String(session::AccessCodeKey),
                              accessCode.trimmed())
                .trimmed();
        const bool server = connection_->dialect() == db::Dialect::PostgreSQL;
        const QString workstation = QSysInfo::machineHostName();
        Recordset rs;
        if (server) {
            // The server compares the code itself and binds this session to the employee; the
            // workstation's login cannot read the codes. The attempt is announced and committed
            // first, so that every guess counts, and the code travels apart from the statement.
            const Recordset attempt = connection_->executeSecret(
                QStringLiteral("SELECT public.chemodesk_sign_in_attempt($1, $2)"),
                {employee.trimmed(), workstation});
            if (attempt.atEnd() || attempt.Fields(0).IsNull()) {
                // The server takes no attempt for an id longer than any employee's: not a lock.
                widgets::msgExclamation(employee.trimmed().size() > 20
                                            ? QStringLiteral("Invalid employee id or access code.")
                                            : hospital::lockedEmployeeMessage(),
                                        Title);
                return Outcome::Refused;
            }
            rs = connection_->executeSecret(
                QStringLiteral("SELECT * FROM public.chemodesk_sign_in($1, $2, $3)"),
                {attempt.Fields(0).toString(), scrambled, workstation});
        } else {
            rs = connection_->Execute(
                QStringLiteral("SELECT EmployeeID, LastName, FirstName, MiddleName FROM "
                               "PASSWORD..tbPasswordMaster WHERE EmployeeID = ") +
                sql::quote(employee.trimmed()) + QStringLiteral(" AND AccessCode = ") +
                sql::quote(scrambled) + QStringLiteral(" AND isActive = 1"));
        }
        if (rs.atEnd()) {
            widgets::msgExclamation(QStringLiteral("Invalid employee id or access code."), Title);
            return Outcome::Refused;
        }
        employeeCode_ = rs.Fields(QStringLiteral("EmployeeID")).trimmed();
        employeeName_ = joinName(rs);
        if (server)
            keepServerBinding(rs.Fields(QStringLiteral("Resume")).toString(), workstation);
    } catch (const DatabaseError &e) {
        connection_.reset();
        openedTarget_.clear();
        widgets::msgCritical(e.message(), Title);
        return Outcome::Failed;
    }
    if (choice.kind == DatabaseChoice::Embedded) {
        serverName_ = QStringLiteral("(local)");
        database_ = choice.file;
    } else {
        serverName_ = choice.host;
        database_ = choice.database;
        userId_ = choice.user;
        serverPassword_ = choice.password;
    }
    connected_ = true;
    return Outcome::SignedIn;
}

void CurrentUser::keepServerBinding(const QString &firstToken, const QString &workstation)
{
    // Held in memory only, and a new one after each use: a connection made again takes the
    // binding over with it.
    auto token = std::make_shared<QString>(firstToken);
    connection_->setReconnected([token, workstation](db::HostedConnection &c) {
        const Recordset next = c.executeSecret(
            QStringLiteral("SELECT public.chemodesk_resume($1, $2)"), {*token, workstation});
        if (next.atEnd() || next.Fields(0).IsNull()) {
            token->clear();
            throw DatabaseError(QStringLiteral("The connection to the database server was made "
                                               "again, but the server no longer knows who signed "
                                               "in here: please close the program and sign in "
                                               "again."));
        }
        *token = next.Fields(0).toString();
    });
    // While the program runs the server keeps the binding; once it stops being kept alive, the
    // server lets it and its token go a few minutes later.
    connection_->setKeepAlive(
        [](db::HostedConnection &c) {
            c.executeNative(QStringLiteral("SELECT public.chemodesk_keep_alive()"));
        },
        60 * 1000);
}

} // namespace chemodesk
