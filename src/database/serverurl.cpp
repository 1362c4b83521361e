#include "serverurl.h"

#include "platform/connection.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace chemodesk::db {

namespace {

[[noreturn]] void refuse(const QString &what)
{
    throw DatabaseError(
        QStringLiteral("The database server's address is not valid: %1. It is written "
                       "postgresql://user:password@host:port/database.")
            .arg(what));
}

// A part of the address with its percent-escapes undone; `part` names it in a refusal.
QString decoded(const QString &text, const QString &part)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('%'))
            continue;
        const QString escape = text.mid(i, 3);
        static const QRegularExpression hex(QStringLiteral("^%[0-9A-Fa-f]{2}$"));
        if (!hex.match(escape).hasMatch())
            refuse(QStringLiteral("%1 holds \"%2\", which is not a percent-escape (a % and two "
                                  "hexadecimal digits)")
                       .arg(part,
                            part == QLatin1String("the password") ? QStringLiteral("%") : escape));
    }
    const QByteArray bytes = QByteArray::fromPercentEncoding(text.toUtf8());
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString value = utf8(bytes);
    if (utf8.hasError())
        refuse(QStringLiteral("%1 holds percent-escapes that are not UTF-8 text").arg(part));
    return value;
}

QString schemeOf(const QString &target)
{
    // Two letters at least: "C://" is a Windows drive, not a scheme.
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]+)://"));
    const auto m = scheme.match(target);
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace

bool isServerAddress(const QString &target)
{
    return !schemeOf(target).isEmpty();
}

ServerUrl readServerUrl(const QString &target)
{
    const QString scheme = schemeOf(target);
    if (scheme.compare(QLatin1String("postgresql"), Qt::CaseInsensitive) != 0 &&
        scheme.compare(QLatin1String("postgres"), Qt::CaseInsensitive) != 0)
        refuse(scheme.isEmpty()
                   ? QStringLiteral("it does not begin with postgresql://")
                   : QStringLiteral("its scheme \"%1\" is not postgresql").arg(scheme));
    QString rest = target.mid(scheme.size() + 3);
    if (rest.contains(QLatin1Char('#')))
        refuse(QStringLiteral("it holds a \"#\", which has no meaning in it (write it as %23)"));
    ServerUrl url;
    // The query: libpq's options.
    if (const qsizetype q = rest.indexOf(QLatin1Char('?')); q >= 0) {
        const QString query = rest.mid(q + 1);
        rest.truncate(q);
        for (const QString &item : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
            const qsizetype eq = item.indexOf(QLatin1Char('='));
            const QString key = decoded(item.left(eq), QStringLiteral("an option's name"));
            static const QRegularExpression name(QStringLiteral("^[a-z_]+$"));
            if (!name.match(key).hasMatch())
                refuse(QStringLiteral("the option \"%1\" is not a libpq option name").arg(key));
            if (eq < 0)
                refuse(QStringLiteral("the option %1 has no value (%1=...)").arg(key));
            const QString value =
                decoded(item.mid(eq + 1), QStringLiteral("the option %1").arg(key));
            // The connection settings have always refused it (';' once separated the options).
            if (value.contains(QLatin1Char(';')))
                refuse(QStringLiteral("the value of the option %1 holds \";\"").arg(key));
            url.options.emplace_back(key, value);
        }
    }
    // The database: the path after the authority.
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    const QString authority = slash < 0 ? rest : rest.left(slash);
    if (slash >= 0)
        url.database = decoded(rest.mid(slash + 1), QStringLiteral("the database name"));
    if (url.database.isEmpty())
        refuse(QStringLiteral("it names no database (.../database after the host)"));
    if (url.database.contains(QLatin1Char('/')))
        refuse(QStringLiteral("the database name \"%1\" holds a \"/\"").arg(url.database));
    // The account: before the last "@" (a password may hold one, escaped or not).
    QString hostPort = authority;
    if (const qsizetype at = authority.lastIndexOf(QLatin1Char('@')); at >= 0) {
        const QString account = authority.left(at);
        hostPort = authority.mid(at + 1);
        const qsizetype colon = account.indexOf(QLatin1Char(':'));
        url.user = decoded(account.left(colon), QStringLiteral("the user name"));
        if (colon >= 0)
            url.password = decoded(account.mid(colon + 1), QStringLiteral("the password"));
        if (url.user.isEmpty() && colon >= 0)
            refuse(QStringLiteral("it gives a password but no user name"));
    }
    // The host, an IPv6 address between brackets, then the port.
    QString host = hostPort, port;
    bool portGiven = false;
    if (hostPort.startsWith(QLatin1Char('['))) {
        const qsizetype close = hostPort.indexOf(QLatin1Char(']'));
        if (close < 0)
            refuse(QStringLiteral("the host \"%1\" opens a \"[\" it does not close").arg(hostPort));
        host = hostPort.mid(1, close - 1);
        const QString after = hostPort.mid(close + 1);
        if (!after.isEmpty() && !after.startsWith(QLatin1Char(':')))
            refuse(QStringLiteral("\"%1\" follows the host's address").arg(after));
        portGiven = !after.isEmpty();
        port = after.mid(1);
        static const QRegularExpression v6(QStringLiteral("^[0-9A-Fa-f:.]+$"));
        if (!v6.match(host).hasMatch())
            refuse(QStringLiteral("the host \"[%1]\" is not an IPv6 address").arg(host));
    } else {
        const qsizetype colon = hostPort.indexOf(QLatin1Char(':'));
        portGiven = colon >= 0;
        if (portGiven) {
            host = hostPort.left(colon);
            port = hostPort.mid(colon + 1);
        }
        host = decoded(host, QStringLiteral("the host"));
        static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9._-]*$"));
        if (!name.match(host).hasMatch())
            refuse(QStringLiteral("the host \"%1\" is not a host name or address").arg(host));
    }
    if (!host.isEmpty())
        url.host = host;
    if (portGiven) {
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
        const int number = port.toInt();
        if (!digits.match(port).hasMatch() || number < 1 || number > 65535)
            refuse(QStringLiteral("the port \"%1\" is not a number from 1 to 65535").arg(port));
        url.port = number;
    }
    return url;
}

QString ServerUrl::shown() const
{
    QString text = QStringLiteral("postgresql://");
    if (!user.isEmpty())
        text += user + QLatin1Char('@');
    text += host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
    text += QLatin1Char(':') + QString::number(port) + QLatin1Char('/') + database;
    QStringList query;
    for (const auto &[key, value] : options)
        query << key + QLatin1Char('=') + value;
    if (!query.isEmpty())
        text += QLatin1Char('?') + query.join(QLatin1Char('&'));
    return text;
}

} // namespace chemodesk::db
