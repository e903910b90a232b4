#include "auth.h"
#include "backend_clock.h"
#include "database.h"
#include "http_error.h"
#include "idempotent_write.h"
#include "json_body.h"
#include "json_reader.h"
#include "json_writer.h"
#include "record_limits.h"
#include "router.h"
#include "routes.h"
#include "session_repository.h"
#include "sign_in_limiter.h"
#include "user_repository.h"

using namespace Qt::StringLiterals;

namespace quendra::server {

namespace {

constexpr qsizetype kMaxNameLength = 64;
constexpr qsizetype kMaxPasswordBytes = 1024;

struct SignInForm
{
    QString name;
    QString password;

    // The texts are taken as sent: no trimming, blanks count.
    static SignInForm read(const Request &request)
    {
        const QJsonObject object = body::object(request);
        SignInForm form { json::reqString(object, "Username"_L1), json::reqString(object, "Password"_L1) };
        limits::checkColumnText(form.name);
        return form;
    }
};

void signIn(const Request &request, Response &response, Database &db)
{
    const SignInForm form = SignInForm::read(request);
    const qint64 now = backendSeconds();
    SignInLimiter limiter(db);
    if (const qint64 wait = limiter.waitFor(form.name, request.peerAddress, now); wait > 0) {
        // Refused before any hashing: a guesser spends nothing of ours.
        response = errorResponse(429, "Too many failed sign-ins, try again later");
        response.headers.append({ "Retry-After", QByteArray::number(wait) });
        return;
    }
    const auto credentials = UserRepository(db).credentials(form.name);
    bool valid = false;
    if (credentials)
        valid = auth::verifyPassword(credentials->passwordHash, form.password);
    else
        auth::verifyAgainstNothing(form.password);
    if (!valid) {
        limiter.recordFailure(form.name, request.peerAddress, now);
        throw HttpError(401, "Wrong name or password");
    }
    limiter.recordSuccess(form.name);
    limiter.prune(now);

    const QString token = auth::newToken();
    SessionRepository sessions(db);
    sessions.prune(now);
    sessions.create(credentials->id, auth::tokenDigest(token), backendNow(), now);
    JsonWriter w;
    w.beginObject().field(u"token", token).endObject();
    sendJson(response, 200, w.text());
}

// With an Idempotency-Key the key belongs to the name (there is no account yet): a retry whose
// first answer was lost gets that answer, not "Name taken".
void registerUser(const Request &request, Response &response, Database &db)
{
    const SignInForm form = SignInForm::read(request);
    if (form.name.isEmpty() || form.password.isEmpty())
        throw HttpError::badRequest("Name and password must not be empty");
    if (form.name.size() > kMaxNameLength || form.password.toUtf8().size() > kMaxPasswordBytes)
        throw HttpError::badRequest("Name or password too long");

    std::optional<IdempotentWrite> write;
    if (const auto key = IdempotentWrite::keyOf(request))
        write.emplace(db, u"name:"_s + form.name, *key, request);
    UserRepository users(db);
    // Spare the expensive hash for a name that is already taken; create checks again.
    if (users.credentials(form.name)) {
        // The user and the kept answer commit together: seen the one, the other is there too.
        if (write) {
            if (auto kept = write->kept()) {
                response = *kept;
                return;
            }
        }
        throw HttpError(409, "Name taken");
    }
    // Hashed before any transaction: it takes a while, and SQLite's write lock would wait for it.
    const QByteArray passwordHash = auth::hashPassword(form.password);
    const auto create = [&](Response &answer) {
        const auto id = users.create(form.name, passwordHash, backendNow());
        if (!id)
            throw HttpError(409, "Name taken");
        JsonWriter w;
        w.beginObject().field(u"id", *id).field(u"name", form.name).endObject();
        sendJson(answer, 200, w.text());
    };
    if (!write) {
        create(response);
        return;
    }
    response = write->run({}, [&] { return answerOf(request, create); });
}

void updateDescription(const Request &request, Response &response, Database &db, qint64 userId)
{
    const QString description = body::string(request);
    limits::checkDescription(description);
    UserRepository users(db);
    users.setDescription(userId, description);
    const auto user = users.load(userId);
    if (!user)
        throw HttpError(401, "Sign in first");
    sendJson(response, 200, user->toJson());
}

// The presented token stops working at once; the app signs out locally whatever the answer.
void signOut(const Request &request, Response &response, Database &db, qint64)
{
    const auto token = auth::bearerToken(QString::fromLatin1(request.authorization));
    if (token)
        SessionRepository(db).revoke(auth::tokenDigest(*token));
    sendNoContent(response);
}

} // namespace

void addAccountRoutes(Router &router)
{
    router.open(Router::Method::post, "/login", &signIn);
    router.open(Router::Method::post, "/Login/register", &registerUser);
    router.signedIn(Router::Method::post, "/Login/updateuserdescription", &updateDescription);
    router.signedIn(Router::Method::post, "/logout", &signOut);
}

} // namespace quendra::server
