/*
 * Turns one line of a streamed chat answer into an instruction for the reader: skip it, append
 * text, stop, or give up with a message. handleSseLine decodes and parses the line, then passes
 * the JSON object to firstChoice, which reports its own errors through the message pointer. No
 * state is kept between lines.
 */
#include "sse_line.h"

#include "ai_failure.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

SseLineResult failure(const QString &message)
{
    return { SseLineResult::Kind::failure, message };
}

} // namespace

QJsonValue firstChoice(const QJsonValue &answer, QString *message)
{
    if (!answer.isObject()) {
        *message = aifailure::badShape();
        return QJsonValue::Undefined;
    }
    const QJsonValue choices = answer.toObject().value("choices"_L1);
    if (!choices.isArray() || choices.toArray().isEmpty()) {
        *message = aifailure::noChoice();
        return QJsonValue::Undefined;
    }
    const QJsonValue first = choices.toArray().first();
    if (!first.isObject()) {
        *message = aifailure::badShape();
        return QJsonValue::Undefined;
    }
    return first;
}

SseLineResult handleSseLine(QByteArrayView rawLine)
{
    // Stateless makes a character cut off at the line's end an error instead of something held for
    // a next call. A leading byte-order mark is kept as a character, so such a line misses the
    // prefix and is ignored.
    QStringDecoder utf8(
        QStringDecoder::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    const QString line = utf8.decode(rawLine);
    if (utf8.hasError())
        return failure(aifailure::notUtf8());

    static const QString prefix = u"data: "_s;
    // The blank belongs to the prefix, so "data:{}" is ignored just like an empty line or an
    // "event:" line.
    if (!line.startsWith(prefix))
        return {};
    const QStringView payload = QStringView(line).mid(prefix.size());
    if (payload == u"[DONE]")
        return { SseLineResult::Kind::done, {} };

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(payload.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return failure(aifailure::badJson(error.errorString()));
    if (!document.isObject())
        return failure(aifailure::badShape());

    QString message;
    const QJsonValue choice = firstChoice(document.object(), &message);
    if (choice.isUndefined())
        return failure(message);
    const QJsonValue delta = choice.toObject().value("delta"_L1);
    // A chunk whose delta or content is absent or null is normal in a stream; only a wrong type is
    // a failure.
    if (delta.isNull() || delta.isUndefined())
        return {};
    if (!delta.isObject())
        return failure(aifailure::badShape());
    const QJsonValue content = delta.toObject().value("content"_L1);
    if (content.isNull() || content.isUndefined())
        return {};
    if (!content.isString())
        return failure(aifailure::contentNotText());
    return { SseLineResult::Kind::content, content.toString() };
}

} // namespace quendra
