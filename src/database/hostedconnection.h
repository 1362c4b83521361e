#pragma once

// The connection for the engines we host ourselves (SQLite, PostgreSQL):
// texts are translated, procedure calls run in the procedure host.

#include "platform/connection.h"
#include "procedurehost.h"
#include "translator.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>

#include <functional>
#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace chemodesk::db {

struct OpenOptions {
    // Reads only: nothing is created or written at opening (a SQLite file is
    // opened for reading), and a save is refused.
    bool readOnly = false;
    // A SQLite file the engine finds damaged is refused before anything is
    // written to it.
    bool verify = true;
    // Files up to this size are checked whole at opening; larger ones as far
    // as their header and schema, then page by page as they are used.
    qint64 wholeCheckUpTo = 64LL * 1024 * 1024;
};

class HostedConnection : public Connection {
public:
    // `target`: a SQLite file path, or a "postgresql://user:password@host:port/database" URL.
    // Throws DatabaseError when the engine cannot be reached.
    // A SQLite file that cannot be written (its permissions, a read-only share) is opened for
    // reading.
    static std::unique_ptr<HostedConnection>
    open(const QString &target, const ProcedureRegistry &registry = ProcedureRegistry::instance(),
         const OpenOptions &options = {});
    ~HostedConnection() override;

    Recordset Execute(const QString &text) override;
    void BeginTrans() override;
    void CommitTrans() override;
    void RollbackTrans() override;
    int TransactionDepth() const override { return depth_; }
    int CommandTimeout() const override { return timeout_; }
    void setCommandTimeout(int seconds) override;
    QString DefaultDatabase() const override { return translator_.defaultDatabase(); }
    void setDefaultDatabase(const QString &database) override
    {
        translator_.setDefaultDatabase(database);
        translations_.clear();
        shapes_.clear();
    }
    QString ConnectionString() const override { return connectionString_; }
    int State() const override { return db_.isOpen() ? 1 : 0; }

    Dialect dialect() const { return translator_.dialect(); }
    Translator &translator() { return translator_; }
    const QString &target() const { return target_; }

    // True when the database was opened for reading only.
    bool readOnly() const { return readOnly_; }

    // The engine's own integrity check (quick, or thorough with the indexes'
    // contents): empty when sound, else the engine's words for what is wrong. PostgreSQL keeps its
    // files itself: always empty there.
    QStringList integrityProblems(bool thorough = false);

    // Runs one statement already in the engine's own dialect.
    Recordset executeNative(const QString &sql);

    // Called with every statement as the engine receives it, for measuring
    // what the layer sends; empty to stop.
    void setEngineTrace(std::function<void(const QString &)> trace) { trace_ = std::move(trace); }

    // Called after a broken server connection was made again, before the statement that found
    // it broken is sent again: the new server session is bound to the signed-in employee.
    void setReconnected(std::function<void(HostedConnection &)> reconnected)
    {
        reconnected_ = std::move(reconnected);
    }

    // The server clock: fixed at a moment, or offset from the real time.
    // Stored in the database, so every workstation on it sees the same time.
    void setClockFixed(const QDateTime &moment);
    void setClockOffset(qint64 seconds);
    void clearClock();
    QDateTime serverNow();
    void reloadClock();

    // Internal: the moment getdate() answers on SQLite.
    QDateTime clockNow() const;

private:
    HostedConnection(Dialect dialect, const ProcedureRegistry &registry);
    // A translation kept for every text of one shape (see shapeOf()) whose
    // pinned literals hold these values.
    struct ShapeVariant {
        std::vector<bool> pinned;
        std::vector<Literal> literals;
        std::vector<std::vector<ShapePiece>> statements;
        QStringList sqlite; // the statements with ?N where literal N-1 is bound
    };
    struct Shape {
        bool usable = true; // false: a procedure call, or a text read otherwise
        std::vector<ShapeVariant> variants;
    };
    const ShapeVariant *shapeVariant(const QString &text);
    Recordset runShape(const ShapeVariant &variant, const QString &text);
    Recordset runTranslation(const Translation &translation, const QString &text);
    Recordset runCall(const ProcedureCall &call, const QString &text);
    Recordset run(const QString &sql, const QString &original,
                  const std::vector<Literal> *binds = nullptr);
    Recordset runSqlite(const QString &sql, const QString &original,
                        const std::vector<Literal> *binds);
    void finalizeStatements();
    // A PostgreSQL connection the server or the network broke is made again.
    bool serverConnectionLost(const QSqlError &error) const;
    void reconnect();
    // The settings each new server session needs, at opening and after a reconnect.
    void startServerSession();
    // Bounds how long a stalled or vanished workstation holds its locks on the server.
    void limitServerSessionStalls();
    // Before anything is written: opens a file that cannot be written for reading, and refuses a
    // damaged one.
    void checkSqliteFile(const OpenOptions &options);
    [[noreturn]] void throwReadOnly(const QString &original) const;
    [[noreturn]] void throwDamaged(const QStringList &problems, const QString &original = {},
                                   bool atOpening = true);
    // Raises the damaged-file refusal when `code` (a SQLite result code) says
    // the file is damaged.
    void checkDamage(int code, const QString &original);
    static bool changesNothing(const QString &sql);
    // A SELECT: changes nothing the host need undo.
    static bool readsOnly(const QString &sql);
    void setMeta(const QString &key, const QString &value);

    QString name_;
    QSqlDatabase db_;
    // SQLite is driven through its own library: prepared statements are kept
    // for the texts the screens repeat, and rows are copied without the
    // driver's per-value conversions.
    sqlite3 *lite_ = nullptr;
    struct Prepared {
        sqlite3_stmt *statement = nullptr;
        QStringList columns;
    };
    QHash<QString, Prepared> statements_;
    Translator translator_;
    const ProcedureRegistry &registry_;
    QString target_;
    QString connectionString_;
    int depth_ = 0;
    int timeout_ = 30;
    // Screens send the same texts again and again; translate each once.
    QHash<QString, Translation> translations_;
    // Texts that differ only in their values (numbers and times written into
    // them) translated once, their values bound (SQLite) or written back in.
    QHash<QString, Shape> shapes_;
    QString shapeKey_;
    std::vector<Literal> literals_;
    std::optional<QDateTime> clockFixed_;
    qint64 clockOffset_ = 0;
    // The system zone's offset from UTC in seconds, good until the moment after it.
    mutable int zoneOffset_ = 0;
    mutable qint64 zoneValidUntil_ = 0;
    std::function<void(const QString &)> trace_;
    std::function<void(HostedConnection &)> reconnected_;
    bool reconnecting_ = false;
    bool readOnly_ = false;
    // The engine found the file damaged while in use: nothing more is sent
    // to it but the undoing of what was open.
    bool damaged_ = false;
    QString lastDamage_;
    QElapsedTimer lastFailedReconnect_;
    // Statements that may have changed something, and statements the engine
    // refused: whether a failed procedure call left anything behind.
    qint64 writes_ = 0;
    qint64 engineErrors_ = 0;
    // The transaction depth at which a procedure failed after changing
    // something (0: none); the transaction can then only be undone.
    int failedAt_ = 0;
    // The procedure that only reads being run, if any: it is refused a write.
    QString readOnlyCall_;
};

} // namespace chemodesk::db
