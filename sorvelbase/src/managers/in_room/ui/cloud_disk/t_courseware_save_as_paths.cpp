/*
 * Works out local paths for saving a folder listing to disk. explanJson walks the nested listing
 * depth first and turns it into a flat list of entries, passing each server name through
 * localNameComponent before it joins a path. isInsideFolder compares paths as text only, while
 * resetFileName asks the file system, so its answer holds just for the moment of the call.
 */
#include "managers/in_room/ui/cloud_disk/t_courseware_save_as_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

constexpr int kFolderType = 0x10000000;

}  // namespace

QString resetFileName(QString path, bool isDir, const QSet<QString>& taken) {
    int attempt = 1;
    if (!isDir) {
        QFileInfo info(path);
        // The `taken` lookup is an exact string match. After the first try `path` has forward
        // slashes, so entries of `taken` must be written that way to match.
        while (QFile::exists(path) || taken.contains(path)) {
            // Only the last extension moves after the number: "clip.mp4.pdf"
            // is "clip.mp4(1).pdf", and ".notes" (no base) is ".notes(1)".
            const bool hasBase = !info.completeBaseName().isEmpty();
            QString candidate = (hasBase ? info.completeBaseName() : info.fileName()) +
                                QStringLiteral("(%1)").arg(attempt);
            if (hasBase && !info.suffix().isEmpty())
                candidate += QLatin1Char('.') + info.suffix();
            path = info.path() + QDir::separator() + candidate;
            // `info` must follow the new candidate, since the next round builds on its name:
            // "a.txt" gives "a(1).txt", then "a(1)(2).txt" with `attempt` at 2.
            info.setFile(path);
            path = QDir::fromNativeSeparators(path);
            ++attempt;
        }
        return path;
    }
    QDir dir(path);
    // `taken` plays no part for folders; only folders present on disk count.
    while (dir.exists()) {
        const QString candidate = dir.dirName() + QStringLiteral("(%1)").arg(attempt);
        dir.cdUp();
        path = dir.absolutePath() + QDir::separator() + candidate;
        dir.setPath(path);
        path = QDir::fromNativeSeparators(path);
        ++attempt;
    }
    return path;
}

QString localNameComponent(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("_");
    QString component = name;
    // Replacement is character by character, so the length stays the same: "../x" becomes ".._x",
    // which no longer climbs a level.
    for (QChar& c : component) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.isNull())
            c = QLatin1Char('_');
    }
    return component;
}

bool isInsideFolder(const QString& folder, const QString& path) {
    const QString root = QDir::cleanPath(folder);
    const QString target = QDir::cleanPath(path);
    // The closing slash keeps siblings apart: with folder "/d/a", "/d/ab/x" does not match
    // "/d/a/". A root such as "/" already ends in one and must not get a second.
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    return target.startsWith(prefix) && target.size() > prefix.size();
}

void explanJson(const QJsonArray& entries, QList<QJsonObject>& out, const QString& prefix) {
    for (const QJsonValue& value : entries) {
        // A value that is not an object becomes an empty one here, and so ends up as a file entry
        // named "_".
        const QJsonObject entry = value.toObject();
        const QString name =
            localNameComponent(entry.value(QStringLiteral("file_name")).toString());
        if (entry.value(QStringLiteral("file_type")).toInt() == kFolderType) {
            // `prefix` is joined as it stands, so the caller has to end it with a slash. With
            // prefix "/d/", a folder "w" holding "a.pdf" gives "/d/w" and then "/d/w/a.pdf".
            out.append({{QStringLiteral("path"), prefix + name}, {QStringLiteral("type"), "1"}});
            explanJson(entry.value(QStringLiteral("list")).toArray(), out,
                       prefix + name + QLatin1Char('/'));
            continue;
        }
        out.append(
            {{QStringLiteral("docs_id"),
              entry.value(QStringLiteral("kivodocs_file_id")).toString()},
             {QStringLiteral("path"), prefix + name},
             {QStringLiteral("creator_id"), entry.value(QStringLiteral("creator_id")).toString()},
             {QStringLiteral("type"), "0"}});
    }
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
