// Small key/value texts kept in the base service's local data with a copy in
// memory, and the cache folder on disk (its size, and emptying it).
//
// One manager per process (instance(), created once under a mutex from any
// thread, never destroyed); everything else runs on the main thread, except
// the folder removal of clear(), which runs on a worker thread. Clears never
// overlap: each waits for the one before it, and each ends with its own
// clearFinished(). A base path that is empty, relative, the root or the home
// folder is never emptied.
#pragma once

#include <functional>

#include <QObject>
#include <QScopedPointer>
#include <QString>

class KivoCacheManagerPrivate;

extern const QString kCacheKeyStreamEconomizeRoomId;
extern const QString kCacheKeyCanvasToolOperateTime;
extern const QString kCacheKeyCanvasToolUnitTime;
extern const QString kCacheKeyUpgradePopupLocalVersion;

class KivoCacheManager : public QObject {
    Q_OBJECT
    Q_DECLARE_PRIVATE(KivoCacheManager)

  public:
    using onCacheQueryCallback = std::function<void(const QString& value)>;

    static KivoCacheManager* instance();
    ~KivoCacheManager() override;

    // Creates the folder when missing.
    void setBasePath(QString path);
    // Starts reading the known keys into memory; answers true at once.
    bool initialize();
    void uninitialize();

    void addKeyValue(QString key, QString value);
    // From memory at once unless `force` or unknown there; otherwise from the
    // base service later (the empty text on failure).
    void getKeyValue(QString key, onCacheQueryCallback callback, bool force);
    void removeKeyValue(QString key);
    void clear();

    double currentDiskSize() const;
    // "%1 %2": the size in KB and up, two decimals.
    QString readableDiskSize() const;
    // The size format alone, for any byte count.
    static QString readableSize(qint64 bytes, int decimals);

  signals:
    void clearFinished();

  private:
    KivoCacheManager();
    QScopedPointer<KivoCacheManagerPrivate> d_ptr;
};
