/*
 * Keeps short texts in the base service and in a memory map, and empties the cache folder in the
 * background. Added texts go to both places; reads try the map first and then ask the service,
 * whose answer comes through a callback. clear() checks the path, removes the folder on the pool's
 * single thread and returns through a queued watcher signal to onClearFinished(), which blanks the
 * known keys and announces the end. The base path has to be set first, or clear() refuses.
 */
#include "common/utils/kivo_cache_manager.h"

#include <mutex>

#include <QCoreApplication>
#include <QDir>
#include <QtConcurrent>

#include "common/context/context_helper.h"
#include "common/log/preformatted_line.h"
#include "common/utils/kivo_cache_manager_p.h"
#include "interfaces/services/base/it_base_service.h"
#include "platform/widget_toolkit/kivo_system_info.h"

const QString kCacheKeyStreamEconomizeRoomId = QStringLiteral("key_stream_economize_room_id");
const QString kCacheKeyCanvasToolOperateTime = QStringLiteral("key_canvas_tool_hand_close_time");
const QString kCacheKeyCanvasToolUnitTime = QStringLiteral("key_canvas_tool_unit_time");
const QString kCacheKeyUpgradePopupLocalVersion = QStringLiteral("key_upgrade_popup_local_version");

namespace {

constexpr char kTag[] = "Cache";

const char* trueFalse(bool value) {
    return value ? "true" : "false";
}

QByteArray utf8(const QString& text) {
    return text.toUtf8();
}

ITBaseService* baseService() {
    return context_helper::servicesInstance<ITBaseService>();
}

// Without a base service the write is dropped silently; an empty text stands for a removed value.
void storeLocalData(const QString& key, const QString& value) {
    if (ITBaseService* base = baseService())
        base->setLocalData(key, value, nullptr, {}, {});
}

}  // namespace

KivoCacheManagerPrivate::KivoCacheManagerPrivate(KivoCacheManager* q)
    : q_ptr(q),
      knownKeys({kCacheKeyStreamEconomizeRoomId, kCacheKeyCanvasToolOperateTime,
                 kCacheKeyCanvasToolUnitTime, kCacheKeyUpgradePopupLocalVersion}) {
    clearPool.setMaxThreadCount(1);
}

void KivoCacheManagerPrivate::loadKnownKeys() {
    HALLA_LINE(kTag, "entry");
    ITBaseService* base = baseService();
    if (base == nullptr)
        return;
    // A key whose read fails stays out of the map, so getKeyValue() asks the service for it again.
    for (const QString& key : knownKeys) {
        base->getLocalData(
            key, this, [this](const QString& answered, const QString& value) {
                memory.insert(answered, value);
            },
            {});
    }
}

bool KivoCacheManagerPrivate::isClearablePath(const QString& path) {
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return false;
    // Cleaned before comparing, so a path such as "/tmp/.." is seen as the root "/" and refused.
    const QString clean = QDir::cleanPath(path);
    return clean != QDir::rootPath() && clean != QDir::cleanPath(QDir::homePath());
}

void KivoCacheManagerPrivate::createBaseFolder() {
    if (QDir(basePath).exists())
        return;
    const bool created = QDir().mkpath(basePath);
    HALLA_LINE(kTag, "create cache folder:%s, result:%s", utf8(basePath).constData(),
               trueFalse(created));
}

void KivoCacheManagerPrivate::onClearFinished() {
    HALLA_LINE(kTag, "entry");
    for (const QString& key : knownKeys)
        storeLocalData(key, QString());
    // The worker recreates the path it was given; this covers a base path changed since then.
    createBaseFolder();
    emit q_ptr->clearFinished();
}

KivoCacheManager* KivoCacheManager::instance() {
    static std::once_flag once;
    static KivoCacheManager* manager = nullptr;
    // The manager belongs to the thread of the first call, and its own queued slots run there.
    std::call_once(once, [] { manager = new KivoCacheManager; });
    return manager;
}

KivoCacheManager::KivoCacheManager() : d_ptr(new KivoCacheManagerPrivate(this)) {}

KivoCacheManager::~KivoCacheManager() = default;

void KivoCacheManager::setBasePath(QString path) {
    Q_D(KivoCacheManager);
    HALLA_LINE(kTag, "path:%s", utf8(path).constData());
    d->basePath = path;
    if (!path.isEmpty())
        d->createBaseFolder();
}

bool KivoCacheManager::initialize() {
    Q_D(KivoCacheManager);
    HALLA_LINE(kTag, "entry");
    d->loadKnownKeys();
    return true;
}

void KivoCacheManager::uninitialize() {
    Q_D(KivoCacheManager);
    HALLA_LINE(kTag, "entry");
    // Drops the memory copies only; the stored texts stay.
    d->memory.clear();
}

void KivoCacheManager::addKeyValue(QString key, QString value) {
    Q_D(KivoCacheManager);
    HALLA_LINE(kTag, "key:%s, value:%s", utf8(key).constData(), utf8(value).constData());
    storeLocalData(key, value);
    d->memory.insert(key, value);
}

void KivoCacheManager::getKeyValue(QString key, onCacheQueryCallback callback, bool force) {
    Q_D(KivoCacheManager);
    const auto found = d->memory.constFind(key);
    if (!force && found != d->memory.constEnd()) {
        HALLA_LINE(kTag, "memory has %s' value %s, use it", utf8(key).constData(),
                   utf8(found.value()).constData());
        if (callback)
            callback(found.value());
        return;
    }
    ITBaseService* base = baseService();
    if (base == nullptr) {
        if (callback)
            callback(QString());
        return;
    }
    // The answer goes to the callback alone and is not put into the map, so an unknown key asks
    // the service on each call.
    base->getLocalData(
        key, this,
        [callback](const QString&, const QString& value) {
            if (callback)
                callback(value);
        },
        [callback](int) {
            if (callback)
                callback(QString());
        });
}

void KivoCacheManager::removeKeyValue(QString key) {
    Q_D(KivoCacheManager);
    HALLA_LINE(kTag, "key:%s", utf8(key).constData());
    storeLocalData(key, QString());
    // With the key gone from the map, the next getKeyValue() asks the service.
    d->memory.remove(key);
}

void KivoCacheManager::clear() {
    Q_D(KivoCacheManager);
    HALLA_LINE(kTag, "entry");
    const QString path = QDir::toNativeSeparators(d->basePath);
    if (!KivoCacheManagerPrivate::isClearablePath(path)) {
        HALLA_WARN_LINE(kTag, "refuse to clear the cache folder:%s", utf8(path).constData());
        // Queued, so a refused clear also reports after clear() has returned, as a real one does.
        QMetaObject::invokeMethod(this, &KivoCacheManager::clearFinished, Qt::QueuedConnection);
        return;
    }
    auto* watcher = new QFutureWatcher<void>(d);
    // Connected before setFuture(), so even a removal that ends at once is noticed.
    connect(
        watcher, &QFutureWatcher<void>::finished, d,
        [d, watcher] {
            watcher->deleteLater();
            d->onClearFinished();
        },
        Qt::QueuedConnection);
    // The path is copied into the task, so the worker never touches the manager's state.
    watcher->setFuture(QtConcurrent::run(&d->clearPool, [path] {
        QDir(path).removeRecursively();
        QDir().mkpath(path);
    }));
}

double KivoCacheManager::currentDiskSize() const {
    Q_D(const KivoCacheManager);
    return KivoSystemInfo::direcotrySize(QDir::toNativeSeparators(d->basePath));
}

QString KivoCacheManager::readableDiskSize() const {
    return readableSize(static_cast<qint64>(currentDiskSize()), 2);
}

QString KivoCacheManager::readableSize(qint64 bytes, int decimals) {
    // Translated once, at the first call, so the translator has to be installed by then.
    static const QStringList units = [] {
        QStringList texts;
        for (const char* unit : {"KB", "MB", "GB", "TB", "PB", "EB", "ZB", "YB"})
            texts << QCoreApplication::translate("KivoCacheManagerPrivate", unit);
        return texts;
    }();
    double number = static_cast<double>(bytes) / 1024;
    int unit = 0;
    // 1536 bytes give 1.5 and, with two decimals, "1.50 KB"; 5242880 give 5120, then 5 and "5.00
    // MB". The second test stops at the last unit, so the index stays in range.
    while (number >= 1024 && unit + 1 < units.size()) {
        number /= 1024;
        ++unit;
    }
    return QStringLiteral("%1 %2").arg(QString::number(number, 'f', decimals), units.at(unit));
}
