#include "json_undo.h"

#include "json_writer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace quendra {

namespace {

// Pairs of (index in a, index in b) of a longest common subsequence of equal elements.
QList<QPair<qsizetype, qsizetype>> commonElements(const QJsonArray &a, const QJsonArray &b)
{
    const qsizetype n = a.size();
    const qsizetype m = b.size();
    QList<QList<int>> length(n + 1, QList<int>(m + 1, 0));
    for (qsizetype i = n - 1; i >= 0; --i) {
        for (qsizetype j = m - 1; j >= 0; --j)
            length[i][j] = a.at(i) == b.at(j) ? length[i + 1][j + 1] + 1 : std::max(length[i + 1][j], length[i][j + 1]);
    }
    QList<QPair<qsizetype, qsizetype>> pairs;
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < n && j < m) {
        if (a.at(i) == b.at(j)) {
            pairs.append({ i++, j++ });
        } else if (length[i + 1][j] >= length[i][j + 1]) {
            ++i;
        } else {
            ++j;
        }
    }
    return pairs;
}

QJsonValue undoArray(const QJsonArray &before, const QJsonArray &after, const QJsonArray &current)
{
    if (before.size() == after.size() && after.size() == current.size()) {
        QJsonArray out;
        for (qsizetype i = 0; i < current.size(); ++i)
            out.append(undoChange(before.at(i), after.at(i), current.at(i)));
        return out;
    }
    // Later changes that added or removed elements too cannot be lined up: they win.
    if (current.size() != after.size())
        return current;
    // Elements the change kept take their later version with any edit of the change undone;
    // elements it added go; elements it removed come back where they stood.
    const QList<QPair<qsizetype, qsizetype>> kept = commonElements(before, after);
    QJsonArray out;
    qsizetype b = 0;
    qsizetype a = 0;
    for (const auto &[keptBefore, keptAfter] : kept) {
        while (b < keptBefore)
            out.append(before.at(b++));
        a = keptAfter;
        out.append(current.at(a));
        ++b;
        ++a;
    }
    while (b < before.size())
        out.append(before.at(b++));
    return out;
}

QJsonValue parse(const QByteArray &text)
{
    const QJsonDocument wrapped = QJsonDocument::fromJson("[" + text + "]");
    return wrapped.isArray() && wrapped.array().size() == 1 ? wrapped.array().first()
                                                            : QJsonValue(QJsonValue::Undefined);
}

} // namespace

QJsonValue undoChange(const QJsonValue &before, const QJsonValue &after, const QJsonValue &current)
{
    if (current == after)
        return before;
    if (before == after)
        return current;
    if (before.isObject() && after.isObject() && current.isObject()) {
        const QJsonObject b = before.toObject();
        const QJsonObject a = after.toObject();
        QJsonObject out = current.toObject();
        QSet<QString> keys;
        for (const QString &key : b.keys())
            keys.insert(key);
        for (const QString &key : a.keys())
            keys.insert(key);
        for (const QString &key : std::as_const(keys)) {
            const QJsonValue value = undoChange(b.value(key), a.value(key), out.value(key));
            if (value.isUndefined())
                out.remove(key);
            else
                out.insert(key, value);
        }
        return out;
    }
    if (before.isArray() && after.isArray() && current.isArray())
        return undoArray(before.toArray(), after.toArray(), current.toArray());
    // The same field changed again later: the later value stands.
    return current;
}

QByteArray undoChange(const QByteArray &before, const QByteArray &after, const QByteArray &current)
{
    const QJsonValue result = undoChange(parse(before), parse(after), parse(current));
    if (result.isUndefined())
        return current;
    JsonWriter w;
    w.value(result);
    return w.take();
}

} // namespace quendra
