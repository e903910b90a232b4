#pragma once

#include <QObject>

namespace quendra {

class PathProviderService : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    /// Where the application keeps its own files (database, embedded backend data).
    virtual QString applicationSupportDir() const = 0;
    virtual QString documentsDir() const = 0;
    virtual QString tempDir() const = 0;
};

} // namespace quendra
