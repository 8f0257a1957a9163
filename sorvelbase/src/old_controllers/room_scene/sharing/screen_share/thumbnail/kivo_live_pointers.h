// The objects of a list of guarded pointers that still exist, in list order.
#pragma once

#include <QPointer>
#include <QVector>

template <typename T>
QVector<T*> livePointers(const QVector<QPointer<T>>& guarded) {
    QVector<T*> alive;
    for (const QPointer<T>& pointer : guarded) {
        if (pointer)
            alive << pointer.data();
    }
    return alive;
}
