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
struct pg_conn;
typedef struct pg_conn PGconn;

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
        forgetShapes();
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

    // A fixed text of the screens' dialect with a "?" for each value, the
    // values bound (see ProcedureContext::query()). The text's translation is
    // kept by the text; one whose places the translation reads by their values
    // has them written in each time.
    Recordset executeBound(const QString &text, const Value *values, size_t count);

    // Runs one statement already in the engine's own dialect.
    Recordset executeNative(const QString &sql);

    // Called with every statement as the engine receives it, for measuring
    // what the layer sends; empty to stop.
    void setEngineTrace(std::function<void(const QString &)> trace) { trace_ = std::move(trace); }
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
    void reloadClock();

    // Internal: the moment getdate() answers on SQLite.
    QDateTime clockNow() const;

private:
    HostedConnection(Dialect dialect, const ProcedureRegistry &registry);
    // A statement's preparation on the server, for one kind of each of its
    // numbers (see runServer()).
    struct ServerPrepared {
        QByteArray types;    // per parameter: i, l or n for a number's type, t for a text
        QByteArray name;     // empty until prepared
        quint64 session = 0; // the server session it was prepared on
        int uses = 0;
        bool refused = false; // the server could not prepare it: sent with its values written in
    };
    // SQLite's prepared statement of a kept text.
    struct Prepared {
        sqlite3_stmt *statement = nullptr;
        QStringList columns;
        std::vector<int> params; // the literal bound at each ?N (-1: none)
    };
    // A shape's statement on SQLite as last found among the prepared ones, good while no
    // statement has been finalized since: no look-up of its text each time.
    struct KnownStatement {
        qint64 generation = -1;
        Prepared prepared;
    };
    // A shape's statement on PostgreSQL: $1, $2... where the text's literals are bound.
    struct ServerStatement {
        QByteArray text;
        std::vector<int> literals; // the literal each $n stands for
        std::vector<ServerPrepared> prepared;
    };
    // A translation kept for every text of one shape (see shapeOf()) whose
    // pinned literals hold these values.
    struct ShapeVariant {
        std::vector<bool> pinned;
        std::vector<bool> dates; // bound in the engines' form of a date
        std::vector<Literal> literals;
        std::vector<std::vector<ShapePiece>> statements;
        QStringList sqlite;                // the statements with ?N where literal N-1 is bound
        std::vector<KnownStatement> known; // per statement of `sqlite`
        std::vector<ServerStatement> server;
        std::optional<ProcedureCall> call; // its arguments from the text's literals
        bool distinctSources = false;      // each literal is one argument at most
    };
    struct Shape {
        bool usable = true; // false: a text read otherwise
        std::vector<std::shared_ptr<ShapeVariant>> variants;
    };
    // A fixed text with places for values, for one kind (number or not) of each value.
    struct BoundForm {
        QByteArray numbers;                    // per value: 1 a number, 0 a text or NULL
        std::shared_ptr<ShapeVariant> variant; // null: the values written in each time
        std::vector<Literal> literals;         // the text's own literals, the values' among them
        std::vector<int> places;               // the literal each value is
        std::vector<int> valueAt;              // per literal: the value it is, or -1
    };
    BoundForm boundForm(const QString &text, const Value *values, size_t count,
                        const QByteArray &numbers);
    std::shared_ptr<ShapeVariant> shapeVariant(const QString &text);
    Recordset runShape(const std::shared_ptr<ShapeVariant> &variant, const QString &text);
    Recordset runTranslation(const Translation &translation, const QString &text, bool kept);
    Recordset runCall(const ProcedureCall &call, const QStringList &args, const QString &text);
    Recordset run(const QString &sql, const QString &original,
                  const std::vector<Literal> *binds = nullptr, bool kept = false,
                  KnownStatement *known = nullptr);
    Recordset runSqlite(const QString &sql, const QString &original,
                        const std::vector<Literal> *binds, KnownStatement *known);
    // One statement on the server: once sent twice, prepared there (its
    // literals, if any, bound as parameters); else sent as text.
    struct ServerCall {
        const QByteArray *text = nullptr;   // as prepared: with $n for the values
        ServerPrepared *prepared = nullptr; // null: never prepared
        const std::vector<QByteArray> *values = nullptr;
        const std::vector<bool> *nulls = nullptr; // per value, when any is NULL
        std::function<QString()> written;         // the statement with its values written in
    };
    Recordset runServer(const ServerCall &call, const QString &original);
    bool prepareOnServer(const QByteArray &text, ServerPrepared &prepared);
    // Drops every statement prepared on the server session.
    void forgetServerStatements();
    // Before a statement (by its first word) that changes tables.
    void forgetBeforeChange(const QString &head);
    // Counts a statement that may change something, and refuses it inside a
    // procedure that only reads.
    void noteWrite(const QString &sql, const QString &original);
    void forgetShapes();
    void finalizeStatements();
    // A PostgreSQL connection the server or the network broke is made again.
    bool serverConnectionLost(const QString &state) const;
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
    QHash<QString, Prepared> statements_;
    qint64 statementsGeneration_ = 0; // one more each time statements_ is finalized
    Translator translator_;
    const ProcedureRegistry &registry_;
    QString target_;
    QString connectionString_;
    int depth_ = 0;
    // The server's clock stands still inside a transaction (PostgreSQL reads the time its
    // transaction began): read once per transaction, numbered by transactions_.
    qint64 transactions_ = 0;
    qint64 clockTransaction_ = -1;
    QDateTime transactionClock_;
    int timeout_ = 30;
    // Screens send the same texts again and again; translate each once.
    QHash<QString, Translation> translations_;
    // Texts that differ only in their values (numbers and times written into
    // them) translated once, their values bound.
    QHash<QString, Shape> shapes_;
    QHash<QString, std::vector<BoundForm>> boundTexts_;
    // The same for texts the program holds as literals, found by their address.
    QHash<std::pair<const QChar *, qsizetype>, std::vector<BoundForm>> literalTexts_;
    std::vector<BoundForm> &boundForms(const QString &text);
    // PostgreSQL: the session's libpq connection, and the statements of kept
    // translations by their text, prepared on the server once repeated.
    PGconn *server_ = nullptr;
    QHash<QByteArray, ServerPrepared> serverTexts_;
    quint64 serverSession_ = 1;
    qint64 serverNames_ = 0;
    int serverPrepared_ = 0;
    qint64 engineStatements_ = 0;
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
