#pragma once

// The address of a PostgreSQL server, as the program and chemodesk-admin take it:
// "postgresql://user:password@host:port/database?option=value&...". One reading
// of it for every caller: a part that does not read is refused by name, never
// left to a default that would connect somewhere else.

#include <QString>

#include <utility>
#include <vector>

namespace chemodesk::db {

struct ServerUrl {
    QString host = QStringLiteral("127.0.0.1"); // when the address names none
    int port = 5432;                            // when the address names none
    QString database;
    QString user;     // empty: libpq's default, the account's name
    QString password; // empty: none given
    // libpq's connection options (sslmode, sslrootcert, ...), in the order given.
    std::vector<std::pair<QString, QString>> options;

    // The address again, without its password: for messages.
    QString shown() const;
};

// True when `target` is an address with a scheme ("name://...") rather than a file path; told
// from the text alone, before anything is opened. An address of another scheme is a server
// address all the same, which readServerUrl() then refuses.
bool isServerAddress(const QString &target);

// Reads a server address; throws DatabaseError naming the part that does not read (the
// scheme, the user name, the password, the host, the port, the database, an option, a
// percent-escape) without repeating the password.
ServerUrl readServerUrl(const QString &target);

} // namespace chemodesk::db
