#include "sqltext.h"

#include <algorithm>

namespace chemodesk::sql {

namespace {

qsizetype apostrophes(const QString &value)
{
    const char16_t *s = reinterpret_cast<const char16_t *>(value.constData());
    qsizetype count = 0;
    for (qsizetype i = 0, n = value.size(); i < n; ++i)
        count += s[i] == u'\'';
    return count;
}

// Every value of every text a screen or procedure writes passes here: written
// at `out`, which has room for it with its apostrophes doubled; returns the
// place after it. No search for a pattern, and no growth of the text.
QChar *writeEscaped(QChar *out, const QString &value)
{
    const QChar *s = value.constData();
    for (qsizetype i = 0, n = value.size(); i < n; ++i) {
        *out++ = s[i];
        if (s[i] == QLatin1Char('\''))
            *out++ = s[i];
    }
    return out;
}

QChar *writeText(QChar *out, const QString &text)
{
    std::copy(text.constData(), text.constData() + text.size(), out);
    return out + text.size();
}

} // namespace

QString escape(const QString &value)
{
    const qsizetype doubled = apostrophes(value);
    if (doubled == 0)
        return value;
    QString out(value.size() + doubled, Qt::Uninitialized);
    writeEscaped(out.data(), value);
    return out;
}

QString quote(const QString &value)
{
    QString out(value.size() + apostrophes(value) + 2, Qt::Uninitialized);
    QChar *at = out.data();
    *at++ = QLatin1Char('\'');
    at = writeEscaped(at, value);
    *at = QLatin1Char('\'');
    return out;
}

QString backtickApostrophes(const QString &value)
{
    QString out = value;
    out.replace(QLatin1Char('\''), QLatin1Char('`'));
    return out;
}

QString call(const QString &database, const QString &procedure, const QStringList &arguments)
{
    // Measured first and written in place: a call of twenty values is one allocation.
    qsizetype size = database.size() + 2 + procedure.size();
    if (!arguments.isEmpty()) {
        size += 2 + 3 * (arguments.size() - 1) + 1; // " '", "','" between, "'"
        for (const QString &argument : arguments)
            size += argument.size() + apostrophes(argument);
    }
    QString text(size, Qt::Uninitialized);
    QChar *at = writeText(text.data(), database);
    *at++ = QLatin1Char('.');
    *at++ = QLatin1Char('.');
    at = writeText(at, procedure);
    if (arguments.isEmpty())
        return text;
    *at++ = QLatin1Char(' ');
    *at++ = QLatin1Char('\'');
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (i > 0) {
            *at++ = QLatin1Char('\'');
            *at++ = QLatin1Char(',');
            *at++ = QLatin1Char('\'');
        }
        at = writeEscaped(at, arguments.at(i));
    }
    *at = QLatin1Char('\'');
    return text;
}

QString call(const QString &database, const QString &procedure,
             std::initializer_list<QString> arguments)
{
    return call(database, procedure, QStringList(arguments));
}

} // namespace chemodesk::sql
