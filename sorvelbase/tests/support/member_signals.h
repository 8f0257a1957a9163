// Reading the member-list signals a QSignalSpy caught.
#pragma once

#include <QSignalSpy>
#include <QString>

#include "common/models/member_model.h"

namespace sorvel_test {

// How many of the caught signals carry a member (first argument) of that ID.
inline int countOf(const QSignalSpy& spy, const QString& id) {
    int n = 0;
    for (const QVariantList& args : spy)
        n += args.at(0).value<TMemberModelSharedPointer>()->id() == id ? 1 : 0;
    return n;
}

}  // namespace sorvel_test
