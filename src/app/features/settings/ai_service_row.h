#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace quendra {

struct AiConnectionResult;
struct AiService;
struct AiServiceStatus;

/// One AI service in the settings screen's "AI 服务" section: what is in force (never the key
/// itself), what the user typed, and the outcome of the last connection test per model.
class AiServiceRow : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by AiSettingsState")
    Q_PROPERTY(QString setting READ setting CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    /// The endpoint in force.
    Q_PROPERTY(QString url READ url NOTIFY statusChanged)
    /// Set by an environment variable: shown, not editable.
    Q_PROPERTY(bool urlLocked READ urlLocked NOTIFY statusChanged)
    Q_PROPERTY(bool keyLocked READ keyLocked NOTIFY statusChanged)
    Q_PROPERTY(bool hasKey READ hasKey NOTIFY statusChanged)
    /// Where the key is kept, or what saving will do to it.
    Q_PROPERTY(QString keyStatus READ keyStatus NOTIFY keyStatusChanged)
    Q_PROPERTY(QString urlNote READ urlNote NOTIFY statusChanged)
    /// An example endpoint for the empty field.
    Q_PROPERTY(QString urlExample READ urlExample CONSTANT)
    /// The URL field's text.
    Q_PROPERTY(QString urlText READ urlText WRITE setUrlText NOTIFY draftChanged)
    /// A new key typed into the masked field ("" while none).
    Q_PROPERTY(QString keyText READ keyText WRITE setKeyText NOTIFY draftChanged)
    /// "清除" was pressed: saving removes the stored key.
    Q_PROPERTY(bool removeKey READ removeKey WRITE setRemoveKey NOTIFY draftChanged)
    Q_PROPERTY(bool dirty READ dirty NOTIFY draftChanged)
    Q_PROPERTY(QString urlError READ urlError NOTIFY errorsChanged)
    Q_PROPERTY(QString keyError READ keyError NOTIFY errorsChanged)
    /// AI requests go to this service now: its endpoint and key in force are usable.
    Q_PROPERTY(bool inUse READ inUse NOTIFY inUseChanged)
    /// [{model, ok, pending, message}] of the last "测试连接".
    Q_PROPERTY(QVariantList results READ results NOTIFY resultsChanged)

public:
    AiServiceRow(const AiService &service, const QString &urlExample, QObject *parent);

    QString setting() const { return m_setting; }
    QString title() const { return m_title; }
    QString url() const { return m_url; }
    bool urlLocked() const { return m_urlLocked; }
    bool keyLocked() const { return m_keyLocked; }
    bool hasKey() const { return m_hasKey; }
    QString keyStatus() const;
    QString urlNote() const;
    QString urlExample() const { return m_urlExample; }
    QString urlText() const { return m_urlText; }
    void setUrlText(const QString &text);
    QString keyText() const { return m_keyText; }
    void setKeyText(const QString &text);
    bool removeKey() const { return m_removeKey; }
    void setRemoveKey(bool remove);
    bool dirty() const;
    QString urlError() const { return m_urlError; }
    QString keyError() const { return m_keyError; }
    QVariantList results() const { return m_results; }
    bool inUse() const { return m_inUse; }
    void setInUse(bool inUse);

    /// Takes what is in force and forgets the typed texts.
    void setStatus(const AiServiceStatus &status);
    /// Checks the typed texts; false (with the errors shown) when one cannot be saved.
    bool validate();
    void startResults(const QStringList &models);
    void setResult(int slot, const AiConnectionResult &result);

Q_SIGNALS:
    void statusChanged();
    void keyStatusChanged();
    void draftChanged();
    void errorsChanged();
    void resultsChanged();
    void inUseChanged();
    /// The fields show what is in force again (after a save).
    void fieldsReset();

private:
    void setErrors(const QString &urlError, const QString &keyError);

    QString m_setting;
    QString m_title;
    QString m_urlVariable;
    QString m_keyVariable;
    QString m_urlExample;
    QString m_url;
    bool m_urlLocked = false;
    bool m_keyLocked = false;
    bool m_hasKey = false;
    int m_keySource = 0;
    QString m_urlText;
    QString m_keyText;
    bool m_removeKey = false;
    QString m_urlError;
    QString m_keyError;
    QVariantList m_results;
    bool m_inUse = false;
};

} // namespace quendra
