// The shipped settings configuration with some page rows made visible,
// written to a file of `folder` for KivoSettingsController::setConfigResource
// (which reads a plain path as well as a resource).
#pragma once

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace sorvel_test {

inline QString shippedSettingsWithVisible(const QDir& folder, const QStringList& keys) {
    QFile shipped(QStringLiteral(":/_sorvel_base_internal/config/settings"));
    if (!shipped.open(QIODevice::ReadOnly))
        return QString();
    QJsonArray root = QJsonDocument::fromJson(shipped.readAll()).array();
    QJsonObject pages = root.first().toObject();
    for (const QString& key : keys) {
        QJsonObject entry = pages.value(key).toObject();
        entry.insert(QStringLiteral("visible"), true);
        pages.insert(key, entry);
    }
    root.replace(0, pages);
    const QString path = folder.filePath(QStringLiteral("settings_variant.json"));
    QFile variant(path);
    if (!variant.open(QIODevice::WriteOnly))
        return QString();
    variant.write(QJsonDocument(root).toJson());
    return path;
}

}  // namespace sorvel_test
