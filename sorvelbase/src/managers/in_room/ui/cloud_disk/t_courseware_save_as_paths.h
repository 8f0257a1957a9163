// Local paths of the cloud disk's save-as: free names beside existing
// files, the flattened entries of a folder listing, and the rule that
// server names only ever name one component inside the chosen folder.
// Pure functions over the file system's current state; any thread.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

namespace sorvel {
namespace inroom {
namespace mgr {

// The first variant of `path` that does not exist: "a.txt", "a(1).txt",
// then "a(1)(2).txt" (each try builds on the last; the number goes before
// the last extension only: "a.mp4.pdf" gives "a.mp4(1).pdf"). A file path of `taken` counts as existing (a copy still
// downloading to it). With `isDir` the same for a folder: "f", "f(1)",
// "f(1)(2)". Unchanged, trailing separator included, when already free.
QString resetFileName(QString path, bool isDir, const QSet<QString>& taken = {});

// Appends one entry per object of a recursive listing, each folder before
// its content: {"path", "type": "1"} for a folder; {"docs_id", "path",
// "creator_id" (empty unless text), "type": "0"} for a file. Paths are
// `prefix` plus the entry's name made one component.
void explanJson(const QJsonArray& entries, QList<QJsonObject>& out, const QString& prefix);

// A server's name as one local path component: "/", "\" and NUL become
// "_", and "", "." and ".." become "_".
QString localNameComponent(const QString& name);

// Whether `path` names something strictly below `folder` once both are
// cleaned ("." and ".." resolved).
bool isInsideFolder(const QString& folder, const QString& path);

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
