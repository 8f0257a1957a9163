// The room of a courseware share for one test: the in-room fixture with the
// share service, the courseware-share and share managers, the share rights
// and the local member registered where the real ones are. Main thread; one
// at a time.
#pragma once

#include "interfaces/managers/it_authority_mgr.h"
#include "support/courseware_doubles.h"
#include "support/in_room_fixture.h"
#include "support/service_doubles.h"

namespace sorvel_test {

struct CoursewareWorld {
    CoursewareWorld() {
        room.addService(QStringLiteral("Sorvel.ITShareService"), &shares);
        TApplicationContext* inMeeting =
            TContextEngine::context(TContextEngine::kContextTypeInMeeting);
        inMeeting->addInterface(QStringLiteral("Sorvel.ITShareCoursewareMgr"), &courseware);
        inMeeting->addInterface(QStringLiteral("Sorvel.ITShareMgr"), &shareMgr);
        inMeeting->addInterface(QStringLiteral("Sorvel.ITShareAuthorityMgr"), &rights);
        room.grant({});
        me = room.members->addMember(QStringLiteral("me"), false, false, true);
    }

    // The current share everywhere, with `pages` pages at page 1.
    void setShare(const TShareModelSharedPointer& share, int pages) {
        shares.current = share;
        shareMgr.current = share;
        courseware.page = 1;
        courseware.pageCount = pages;
    }
    // The share right (category 28 and the share-rights manager).
    void allowShare(bool allowed) {
        rights.share = allowed;
        room.grant(allowed ? QVector<int>{ITAuthorityMgr::kAuthorityShare} : QVector<int>{});
    }

    InRoomFixture room;
    FakeShareService shares;
    FakeShareCoursewareMgr courseware;
    FakeShareMgr shareMgr;
    FakeShareAuthorityMgr rights;
    TMemberModelSharedPointer me;
};

}  // namespace sorvel_test
