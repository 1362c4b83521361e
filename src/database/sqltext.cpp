#include "sqltext.h"

namespace chemodesk::sql {

namespace {

// Every value of every text a screen or procedure writes passes here: copied
// in runs between its apostrophes, without a search for a pattern.
void appendEscaped(QString &out, const QString &value)
{
    const QChar *s = value.constData();
    const qsizetype n = value.size();
    qsizetype run = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (s[i] != QLatin1Char('\''))
            continue;
        out.append(s + run, i + 1 - run);
        out += QLatin1Char('\'');
        run = i + 1;
    }
    out.append(s + run, n - run);
}

} // namespace

QString escape(const QString &value)
{
    if (!value.contains(QLatin1Char('\'')))
        return value;
    QString out;
    out.reserve(value.size() + 8);
    appendEscaped(out, value);
    return out;
}

QString quote(const QString &value)
{
    QString out;
    out.reserve(value.size() + 2);
    out += QLatin1Char('\'');
    appendEscaped(out, value);
    out += QLatin1Char('\'');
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
    QString text = database + QLatin1String("..") + procedure;
    if (arguments.isEmpty())
        return text;
    qsizetype room = text.size() + 3 * arguments.size();
    for (const QString &argument : arguments)
        room += argument.size() + 2; // an apostrophe or two doubled
    text.reserve(room);
    text += QLatin1String(" '");
    for (int i = 0; i < arguments.size(); ++i) {
        if (i > 0)
            text += QLatin1String("','");
        appendEscaped(text, arguments.at(i));
    }
    text += QLatin1Char('\'');
    return text;
}

QString call(const QString &database, const QString &procedure,
             std::initializer_list<QString> arguments)
{
    return call(database, procedure, QStringList(arguments));
}

} // namespace chemodesk::sql
