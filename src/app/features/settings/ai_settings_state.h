#pragma once

#include "ai/api_config.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace quendra {

class AiServiceRow;
class AiServiceSettings;

/// The settings screen's "AI 服务" section: each service's endpoint and key, saved so that the
/// next AI request uses them, and "测试连接", which sends one tiny request per provider model.
class AiSettingsState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<quendra::AiServiceRow *> services READ services CONSTANT)
    /// Something typed differs from what is in force.
    Q_PROPERTY(bool dirty READ dirty NOTIFY dirtyChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
    Q_PROPERTY(bool testing READ testing NOTIFY testingChanged)
    /// Which services AI requests go to, or that none can be made yet.
    Q_PROPERTY(QString usageNote READ usageNote NOTIFY usageChanged)

public:
    explicit AiSettingsState(QObject *parent = nullptr);
    /// Works on settings instead of the application's (tests).
    void setServiceSettings(AiServiceSettings *settings);

    QList<AiServiceRow *> services() const { return m_rows; }
    AiServiceRow *row(const QString &setting) const;
    bool dirty() const;
    bool saving() const { return m_saving; }
    bool testing() const { return m_pending > 0; }
    QString usageNote() const { return m_usageNote; }

    /// "保存": checks every typed text, stores the changes and puts them in force; false (nothing
    /// stored) when a text cannot be saved or the configuration file could not be written.
    QCoro::Task<bool> save();
    Q_INVOKABLE void startSave() { save(); }
    /// "测试连接": every provider model with the endpoint and key the section shows (typed or in
    /// force), side by side; each row shows its outcomes as they come.
    Q_INVOKABLE void testConnection();
    /// The providers a test would reach, with the typed texts over what is in force.
    QList<ApiConfig> draftConfigs() const;

Q_SIGNALS:
    void dirtyChanged();
    void savingChanged();
    void testingChanged();
    void usageChanged();

private:
    void refresh();
    /// Marks the services the AI client can use with the settings in force.
    void refreshUsage();
    QCoro::Task<> runProbe(QPointer<AiServiceRow> row, int slot, ApiConfig config);

    QPointer<AiServiceSettings> m_settings;
    QList<AiServiceRow *> m_rows;
    bool m_saving = false;
    int m_pending = 0;
    QString m_usageNote;
};

} // namespace quendra
