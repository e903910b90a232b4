#include "database_location.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace quendra::server {

namespace {

const QString kUsage = u"postgresql://USER[:PASSWORD]@HOST[:PORT]/DBNAME or postgresql:///DBNAME?host=/socket/dir"_s;

// The libpq keywords a URL may carry besides host, port, user and password. Qt's driver passes
// them on separated by blanks, so a value may hold no blank, quote, backslash or semicolon.
const QStringList &passedOptions()
{
    static const QStringList options = { u"sslmode"_s, u"sslrootcert"_s, u"sslcert"_s, u"sslkey"_s, u"sslcrl"_s,
        u"connect_timeout"_s, u"application_name"_s, u"target_session_attrs"_s, u"keepalives"_s, u"keepalives_idle"_s,
        u"keepalives_interval"_s, u"keepalives_count"_s };
    return options;
}

bool isPlainValue(const QString &value)
{
    static const QRegularExpression plain(uR"(^[^\s;'"\\]+$)"_s);
    return plain.match(value).hasMatch();
}

bool readPort(const QString &text, int *port)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value <= 0 || value > 65535)
        return false;
    *port = value;
    return true;
}

} // namespace

std::optional<DatabaseLocation> DatabaseLocation::parse(const QString &text, QString *error)
{
    DatabaseLocation location;
    if (!text.startsWith(u"postgresql://"_s) && !text.startsWith(u"postgres://"_s)) {
        if (text.isEmpty()) {
            *error = u"--db wants a file path or a PostgreSQL URL"_s;
            return std::nullopt;
        }
        location.path = text;
        return location;
    }

    // Messages from here on never echo the text: it may hold a password.
    location.engine = Engine::postgresql;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.hasFragment()) {
        *error = u"--db: the PostgreSQL URL cannot be read; the form is "_s + kUsage;
        return std::nullopt;
    }
    location.host = url.host(QUrl::FullyDecoded);
    location.port = url.port(-1);
    location.userName = url.userName(QUrl::FullyDecoded);
    location.password = url.password(QUrl::FullyDecoded);
    location.databaseName = url.path(QUrl::FullyDecoded).mid(1);

    QStringList options;
    const auto items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    for (const auto &[key, value] : items) {
        if (key == u"host") {
            location.host = value;
        } else if (key == u"port") {
            if (!readPort(value, &location.port)) {
                *error = u"--db: the port must be a number from 1 to 65535"_s;
                return std::nullopt;
            }
        } else if (key == u"user") {
            location.userName = value;
        } else if (key == u"password") {
            location.password = value;
        } else if (key == u"dbname") {
            location.databaseName = value;
        } else if (passedOptions().contains(key)) {
            if (!isPlainValue(value)) {
                *error = u"--db: the URL parameter %1 has a value with a blank, quote or semicolon"_s.arg(key);
                return std::nullopt;
            }
            options.append(key + u'=' + value);
        } else {
            *error = u"--db: the URL parameter %1 is not one this server passes on (host, port, user, password, "
                     "dbname, %2)"_s.arg(key, passedOptions().join(u", "_s));
            return std::nullopt;
        }
    }
    if (location.databaseName.isEmpty() || location.databaseName.contains(u'/')) {
        *error = u"--db: the PostgreSQL URL must name one database; the form is "_s + kUsage;
        return std::nullopt;
    }
    location.connectOptions = options.join(u';');
    return location;
}

DatabaseLocation DatabaseLocation::sqliteFile(const QString &path)
{
    DatabaseLocation location;
    location.path = path;
    return location;
}

QString DatabaseLocation::displayText() const
{
    if (engine == Engine::sqlite)
        return path;
    const bool socket = host.startsWith(u'/');
    QString text = u"postgresql://"_s;
    if (!userName.isEmpty())
        text += QString::fromUtf8(QUrl::toPercentEncoding(userName)) + u'@';
    QStringList query;
    if (socket) {
        query.append(u"host="_s + host);
        if (port != -1)
            query.append(u"port="_s + QString::number(port));
    } else {
        text += host.contains(u':') ? u'[' + host + u']' : host;
        if (port != -1)
            text += u':' + QString::number(port);
    }
    text += u'/' + QString::fromUtf8(QUrl::toPercentEncoding(databaseName));
    if (!connectOptions.isEmpty())
        query.append(connectOptions.split(u';'));
    if (!query.isEmpty())
        text += u'?' + query.join(u'&');
    return text;
}

} // namespace quendra::server
