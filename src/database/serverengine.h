#pragma once

// The PostgreSQL engine, driven through libpq: a statement sent a second time is
// prepared on the server, its literals bound as parameters, and rows are read
// from libpq's text form.

#include "platform/connection.h"
#include "tokenizer.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

struct pg_conn;
typedef struct pg_conn PGconn;

namespace chemodesk::db {

struct ServerUrl;

// A statement's preparation on the server, for one kind of each of its numbers.
struct ServerPrepared {
    QByteArray types;    // per parameter: i, l or n for a number's type, t for a text
    QByteArray name;     // empty until prepared
    quint64 session = 0; // the server session it was prepared on
    int uses = 0;
    bool refused = false; // the server could not prepare it: sent with its values written in
};

// A shape's statement on the server: $1, $2... where the text's literals are bound.
struct ServerStatement {
    QByteArray text;
    std::vector<int> literals; // the literal each $n stands for
    std::vector<ServerPrepared> prepared;
};

class ServerEngine {
public:
    // One statement on the server: once sent twice, prepared there (its
    // literals, if any, bound as parameters); else sent as text.
    struct Call {
        const QByteArray *text = nullptr;   // as prepared: with $n for the values
        ServerPrepared *prepared = nullptr; // null: never prepared
        const std::vector<QByteArray> *values = nullptr;
        const std::vector<bool> *nulls = nullptr; // per value, when any is NULL
        std::function<QString()> written;         // the statement with its values written in
        // Values always sent apart from the text, never written in (secrets).
        bool alwaysBound = false;
    };
    // The statement failed because the connection to the server broke with it.
    class ConnectionLost : public DatabaseError {
    public:
        using DatabaseError::DatabaseError;
    };

    // Connects to the server at `url`; null, and what went wrong in `problem`, when it cannot.
    static std::unique_ptr<ServerEngine> open(const ServerUrl &url, QString &problem);
    ~ServerEngine();
    ServerEngine(const ServerEngine &) = delete;
    ServerEngine &operator=(const ServerEngine &) = delete;

    bool isOpen() const { return connection_ != nullptr; }

    // Runs one statement; throws DatabaseError when the server refuses it, and
    // ConnectionLost when the connection went.
    Recordset run(const Call &call, const QString &original);
    // A statement already in the server's dialect: its preparation, kept by its
    // text when `kept` (null: sent as text each time).
    ServerPrepared *textStatement(const QString &sql, const QByteArray &text, bool kept);
    // A shape's statement with the text's literals: its values in the server's
    // form, and its preparation for their kinds (null: sent with them written in).
    ServerPrepared *shapeStatement(ServerStatement &statement, const QString &head,
                                   const std::vector<Literal> &values,
                                   std::vector<QByteArray> &bound, std::vector<bool> &nulls);
    // Drops every statement prepared on the server session.
    void forgetStatements();
    // Makes the broken connection again: throws DatabaseError when it cannot,
    // and at once while the last failed try is recent (a short, growing wait).
    void reconnect();
    // At closing: an open transaction undone.
    void close(bool rollback);

private:
    explicit ServerEngine(QByteArray options) : options_(std::move(options)) {}
    bool connect(QString &problem);
    bool prepare(const QByteArray &text, ServerPrepared &prepared);
    // Before a statement (by its first word) that changes tables.
    void forgetBeforeChange(const QString &head);
    bool connectionLost(const QString &state) const;

    QByteArray options_; // libpq's connection string
    PGconn *connection_ = nullptr;
    // The statements of kept texts by their text, prepared on the server once repeated.
    QHash<QByteArray, ServerPrepared> texts_;
    quint64 session_ = 1;
    qint64 names_ = 0;
    int prepared_ = 0;
    QElapsedTimer lastFailedReconnect_;
    qint64 retryAfterMs_ = 0; // no try before this long after the last failed one
    int failedReconnects_ = 0;
};

} // namespace chemodesk::db
