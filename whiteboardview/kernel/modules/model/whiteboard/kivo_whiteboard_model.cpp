/*
 * Answers every question about a room's whiteboard from the current list of pairs, caching
 * nothing, so a change to the list shows in the next call. The public class only forwards to its
 * private part. Id, name, mode and creation time come from the first pair, while the aspect sizes
 * add up over all. Lookups go through the two indexOf overloads, by sheet name or by engine id,
 * and turn -1 into null. The pointers handed out are plain ones; ownership stays with the shared
 * pointers.
 */
#include "model/whiteboard/kivo_whiteboard_model.h"

#include "model/whiteboard/kivo_whiteboard.h"
#include "model/whiteboard/kivo_whiteboard_model_p.h"

namespace KIVOWHITEBOARDVIEW {

KivoWhiteboardModel::KivoWhiteboardModel(QObject* parent)
    : QObject(parent), d(new KivoWhiteboardModelPrivate(this)) {}

KivoWhiteboardModel::~KivoWhiteboardModel() {
    // The private part is created without a QObject parent, so nothing else deletes it.
    delete d;
}

quint64 KivoWhiteboardModel::id() const {
    return d->logicId();
}

QString KivoWhiteboardModel::name() const {
    return d->name();
}

WhiteboardMode KivoWhiteboardModel::mode() const {
    return d->mode();
}

quint64 KivoWhiteboardModel::createTime() const {
    return d->createTime();
}

KivoFileModel* KivoWhiteboardModel::fileModel() const {
    return d->fileModel.data();
}

quint32 KivoWhiteboardModel::aspectWidth() const {
    return d->aspectWidth();
}

quint32 KivoWhiteboardModel::aspectHeight() const {
    return d->aspectHeight();
}

KivoWhiteboardModelPrivate::KivoWhiteboardModelPrivate(KivoWhiteboardModel* owner) : q(owner) {}

quint64 KivoWhiteboardModelPrivate::logicId() const {
    return whiteboards.isEmpty() ? 0 : whiteboards.first().first->id;
}

QString KivoWhiteboardModelPrivate::name() const {
    return whiteboards.isEmpty() ? QString() : whiteboards.first().first->name;
}

WhiteboardMode KivoWhiteboardModelPrivate::mode() const {
    // The numbers differ: a document is 2 in the synchronised state but 1 in this enum. Any other
    // value, or an empty list, gives the plain mode.
    return !whiteboards.isEmpty() && whiteboards.first().first->mode == 2 ? WhiteboardModeFile
                                                                           : WhiteboardModeNormal;
}

quint64 KivoWhiteboardModelPrivate::createTime() const {
    return whiteboards.isEmpty() ? 0 : whiteboards.first().first->createTime;
}

quint32 KivoWhiteboardModelPrivate::aspectWidth() const {
    quint32 sum = 0;
    for (const Pair& pair : whiteboards)
        sum += pair.first->aspectWidth;
    return sum;
}

// Heights are added just as widths are: two sheets of 1600x900 give 3200x1800, which keeps the
// ratio.
quint32 KivoWhiteboardModelPrivate::aspectHeight() const {
    quint32 sum = 0;
    for (const Pair& pair : whiteboards)
        sum += pair.first->aspectHeight;
    return sum;
}

// The empty list is checked first, so index 0 is returned only when it exists. An empty name is
// never compared with the sheet names, and of equal names the first wins.
int KivoWhiteboardModelPrivate::indexOf(const QString& sheetName) const {
    if (whiteboards.isEmpty())
        return -1;
    if (sheetName.isEmpty())
        return 0;
    for (int i = 0; i < whiteboards.size(); ++i) {
        if (whiteboards.at(i).first->fileName == sheetName)
            return i;
    }
    return -1;
}

KivoWhiteboard* KivoWhiteboardModelPrivate::getWhiteboard(const QString& sheetName) const {
    const int index = indexOf(sheetName);
    return index < 0 ? nullptr : whiteboards.at(index).first.data();
}

// Whiteboards start with id 0, so a search for 0 finds the first one still without an engine id.
int KivoWhiteboardModelPrivate::indexOf(quint64 id) const {
    for (int i = 0; i < whiteboards.size(); ++i) {
        if (whiteboards.at(i).first->id == id)
            return i;
    }
    return -1;
}

KivoWhiteboard* KivoWhiteboardModelPrivate::getWhiteboard(quint64 id) const {
    const int index = indexOf(id);
    return index < 0 ? nullptr : whiteboards.at(index).first.data();
}

QVector<KivoWhiteboard*> KivoWhiteboardModelPrivate::getAllWhitebaord() const {
    QVector<KivoWhiteboard*> all;
    for (const Pair& pair : whiteboards)
        all.append(pair.first.data());
    return all;
}

KivoWhiteboardCanvas* KivoWhiteboardModelPrivate::getWhiteboardCanvas(
    const QString& sheetName) const {
    const int index = indexOf(sheetName);
    return index < 0 ? nullptr : whiteboards.at(index).second.data();
}

KivoWhiteboardCanvas* KivoWhiteboardModelPrivate::getWhiteboardCanvasByWhiteboardId(
    quint64 id) const {
    const int index = indexOf(id);
    return index < 0 ? nullptr : whiteboards.at(index).second.data();
}

QList<KivoWhiteboardCanvas*> KivoWhiteboardModelPrivate::getWhiteboardCanvasList() const {
    QList<KivoWhiteboardCanvas*> all;
    for (const Pair& pair : whiteboards)
        all.append(pair.second.data());
    return all;
}

// In list order, with 0 for a whiteboard that has no engine id yet.
QVector<quint64> KivoWhiteboardModelPrivate::whiteboardIds() const {
    QVector<quint64> ids;
    for (const Pair& pair : whiteboards)
        ids.append(pair.first->id);
    return ids;
}

// A single id of 0 is enough for false, whatever the count. With three expected, two complete
// whiteboards are still not valid, and an empty list fails against the default of 1.
bool KivoWhiteboardModelPrivate::whiteboardIsValid() const {
    for (const Pair& pair : whiteboards) {
        if (pair.first->id == 0)
            return false;
    }
    return whiteboards.size() >= expectedCount;
}


}  // namespace KIVOWHITEBOARDVIEW
