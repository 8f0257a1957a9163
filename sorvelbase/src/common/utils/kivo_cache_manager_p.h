// The state of the cache manager: base folder, known keys, memory copy and
// the queue of folder clears.
#pragma once

#include <QFutureWatcher>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>

class KivoCacheManager;

class KivoCacheManagerPrivate : public QObject {
    Q_OBJECT

  public:
    explicit KivoCacheManagerPrivate(KivoCacheManager* q);

    void loadKnownKeys();
    // Whether `path` may be emptied: absolute, and neither root nor home.
    static bool isClearablePath(const QString& path);
    void createBaseFolder();

  public slots:
    void onClearFinished();

  public:
    KivoCacheManager* q_ptr;
    QString basePath;
    QStringList knownKeys;
    QMap<QString, QString> memory;
    // One thread: the clears run one after another.
    QThreadPool clearPool;
};
