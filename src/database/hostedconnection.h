#pragma once

// The connection for the engines we host ourselves (SQLite, PostgreSQL):
// texts are translated, procedure calls run in the procedure host.

#include "fixedtext.h"
#include "platform/connection.h"
#include "procedurehost.h"
#include "serverclock.h"
#include "serverengine.h"
#include "shapecache.h"
#include "sqliteengine.h"
#include "translator.h"

#include <QElapsedTimer>

#include <functional>
#include <memory>

struct sqlite3;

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
    // The case folding (NOCASE, upper, lower) every program writing an embedded
    // database must register: its NOCASE indexes are kept in this order.
    static void registerFolding(sqlite3 *handle);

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
    int State() const override { return lite_ || (server_ && server_->isOpen()) ? 1 : 0; }

    Dialect dialect() const { return translator_.dialect(); }
    Translator &translator() { return translator_; }
    const QString &target() const { return target_; }

    // True when the database was opened for reading only.
    bool readOnly() const { return readOnly_; }

    // The engine's own integrity check (quick, or thorough with the indexes'
    // contents): empty when sound, else the engine's words for what is wrong. PostgreSQL keeps its
    // files itself: always empty there.
    QStringList integrityProblems(bool thorough = false);
    // True once the engine found the SQLite file damaged (never for a file it merely could not
    // read or write).
    bool damaged() const { return lite_ && lite_->damaged(); }

    // A fixed text of the screens' dialect with a "?" for each value, the
    // values bound (see ProcedureContext::query()). The text's translation is
    // kept by the text; one whose places the translation reads by their values
    // has them written in each time.
    Recordset executeBound(const QString &text, const Value *values, size_t count);
    // The same for a text the program holds as a literal: what is kept of it is
    // found by the literal's address, without reading the text at each call.
    Recordset executeBound(FixedText text, const Value *values, size_t count);

    // Runs one statement already in the engine's own dialect.
    Recordset executeNative(const QString &sql);
    // A statement of the server's own dialect whose values ($1, $2...) are
    // secrets (access codes, tokens): sent apart from its text, so that no
    // other session's list of statements, log or error message shows them.
    // The shared server only.
    Recordset executeSecret(const QString &sql, const QStringList &values);
    // Run every `intervalMs` or so by the first statement after it, outside a
    // transaction (the binding's keep-alive).
    void setKeepAlive(std::function<void(HostedConnection &)> keepAlive, qint64 intervalMs);

    // Called with every statement as the engine receives it, for measuring
    // what the layer sends; empty to stop.
    void setEngineTrace(std::function<void(const QString &)> trace) { trace_ = std::move(trace); }
    // What the server is sent for a statement once it repeats: the text it prepares, with $1,
    // $2... where values are bound, and those values (a null entry for NULL) and their types
    // (ServerPrepared::types). For replaying the layer's statements as they reach the server.
    struct ServerSent {
        QByteArray text;
        std::vector<QByteArray> values;
        std::vector<bool> nulls; // per value, when any is NULL
        QByteArray types;
    };
    void setServerTrace(std::function<void(const ServerSent &)> trace)
    {
        serverTrace_ = std::move(trace);
    }
    // How many statements the engine has received, counted without a trace.
    qint64 engineStatements() const { return engineStatements_; }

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
    // See ProcedureContext::transactionMemo.
    QVariant &transactionMemo(const QString &key);
    void reloadClock();

    // Internal: the moment getdate() answers on SQLite.
    QDateTime clockNow() const { return clock_.now(); }

private:
    HostedConnection(Dialect dialect, const ProcedureRegistry &registry);
    // A fixed text's values bound: `key` is the text, or the literal it is.
    template <typename Key>
    Recordset runBound(const Key &key, const QString &text, const Value *values, size_t count);
    // A text kept by its shape, with its own literals.
    Recordset runShape(const std::shared_ptr<ShapeVariant> &variant, std::vector<Literal> values,
                       const QString &text);
    Recordset runTranslation(const Translation &translation, const QString &text, bool kept);
    Recordset runCall(const ProcedureCall &call, const QStringList &args, const QString &text);
    Recordset run(const QString &sql, const QString &original,
                  const std::vector<Literal> *binds = nullptr, bool kept = false,
                  SqliteEngine::Known *known = nullptr);
    // One statement on the server; a connection the server or the network
    // broke is made again.
    Recordset runServer(const ServerEngine::Call &call, const QString &original);
    // Counts a statement that may change something, and refuses it inside a
    // procedure that only reads.
    void noteWrite(const QString &sql, const QString &original);
    void reconnect();
    // The settings each new server session needs, at opening and after a reconnect.
    void startServerSession();
    // Bounds how long a stalled or vanished workstation holds its locks on the server.
    void limitServerSessionStalls();
    // Before anything is written: refuses a damaged file.
    void checkSqliteFile(const OpenOptions &options);
    static bool changesNothing(const QString &sql);
    // A SELECT: changes nothing the host need undo.
    static bool readsOnly(const QString &sql);
    void setMeta(const QString &key, const QString &value);

    // One engine or the other.
    std::unique_ptr<SqliteEngine> lite_;
    std::unique_ptr<ServerEngine> server_;
    Translator translator_;
    const ProcedureRegistry &registry_;
    QString target_;
    QString connectionString_;
    int depth_ = 0;
    // Transactions begun, numbered: the server's clock stands still inside one.
    qint64 transactions_ = 0;
    QHash<QString, QVariant> memo_;
    qint64 memoFor_ = -1;
    ServerClock clock_;
    int timeout_ = 30;
    // Screens send the same texts again and again; translate each once.
    QHash<QString, Translation> translations_;
    ShapeCache shapes_;
    qint64 engineStatements_ = 0;
    std::function<void(const QString &)> trace_;
    std::function<void(const ServerSent &)> serverTrace_;
    std::function<void(HostedConnection &)> reconnected_;
    void keepAliveIfDue();
    std::function<void(HostedConnection &)> keepAlive_;
    qint64 keepAliveMs_ = 0;
    QElapsedTimer keptAlive_;
    bool keepingAlive_ = false;
    bool reconnecting_ = false;
    bool readOnly_ = false;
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
