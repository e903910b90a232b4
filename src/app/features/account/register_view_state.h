#pragma once

#include "credentials_form_state.h"

#include <QCoroTask>
#include <QtQml/qqmlregistration.h>

namespace quendra {

/// The registration screen's state: three inputs, the button's busy and succeeded states and the
/// password mismatch error. Declared inside the screen's root item, which it closes on success.
class RegisterViewState : public quendra::CredentialsFormState
{
    Q_OBJECT
    QML_ELEMENT
    /// Changing either password clears the mismatch error.
    Q_PROPERTY(QString confirmation READ confirmation WRITE setConfirmation NOTIFY confirmationChanged)
    /// Shown under the confirmation input; empty for none.
    Q_PROPERTY(QString mismatchError READ mismatchError NOTIFY mismatchErrorChanged)

public:
    /// The pause before the request is sent.
    static constexpr int kPauseMs = 1000;
    /// From closing the screen to the success notice.
    static constexpr int kNoticeDelayMs = 100;

    explicit RegisterViewState(QObject *parent = nullptr);

    QString confirmation() const { return m_confirmation; }
    void setConfirmation(const QString &confirmation);
    QString mismatchError() const { return m_mismatchError; }

    /// The registration button: started without waiting.
    Q_INVOKABLE void submit() { _handleRegister(); }
    /// Closes the registration screen (back to the sign-in screen).
    Q_INVOKABLE void close();

    QCoro::Task<> _handleRegister();

Q_SIGNALS:
    void confirmationChanged();
    void mismatchErrorChanged();

protected:
    void passwordEdited() override { setMismatchError({}); }

private:
    void setMismatchError(const QString &error);

    QString m_confirmation;
    QString m_mismatchError;
};

} // namespace quendra
