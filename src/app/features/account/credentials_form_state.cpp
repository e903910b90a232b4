/*
 * Holds the form values and emits a change signal only when a value really differs, so a binding
 * that writes the same value back does not trigger itself again.
 */
#include "credentials_form_state.h"

namespace quendra {

CredentialsFormState::CredentialsFormState(QObject *parent)
    : QObject(parent)
{ }

void CredentialsFormState::setAuth(AuthController *auth)
{
    if (m_auth == auth)
        return;
    m_auth = auth;
    Q_EMIT authChanged();
}

void CredentialsFormState::setUserName(const QString &name)
{
    if (m_userName == name)
        return;
    m_userName = name;
    Q_EMIT userNameChanged();
}

void CredentialsFormState::setPassword(const QString &password)
{
    if (m_password == password)
        return;
    m_password = password;
    // Runs with the new password already stored, so a subclass has reset whatever depends on it
    // before listeners react.
    passwordEdited();
    Q_EMIT passwordChanged();
}

void CredentialsFormState::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void CredentialsFormState::setSucceeded(bool succeeded)
{
    if (m_succeeded == succeeded)
        return;
    m_succeeded = succeeded;
    Q_EMIT succeededChanged();
}

} // namespace quendra
