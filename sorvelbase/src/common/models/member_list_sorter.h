// The order of a member list. A small value type; `operator()` is a strict weak
// ordering for std::lower_bound over a list's members.
//
// Every list type puts the host first, then the local user. Meeting ordering
// (0) then ranks roles 1, 32, 8, 4 before the rest and, among equal roles, the
// members who may share (earlier join time first when both joined). Large-class
// ordering (2) ranks the same roles and then on-stage members by on-stage time,
// members who may share, the rest by join time. Where those rules leave two
// members equal, the member ID decides, so that the order is total. Any other
// list type applies only the host and local-user rules.
#pragma once

#include <functional>

#include "common/models/member_types.h"

class TMemberListSorter {
  public:
    enum ListType : int {
        kListTypeMeeting = 0,
        kListTypeLarge = 2,
    };
    typedef std::function<bool(const TMemberModelSharedPointer&, const TMemberModelSharedPointer&)>
        TieBreak;

    // The flag is accepted for callers that pass it and is not kept.
    explicit TMemberListSorter(ListType listType = kListTypeMeeting, bool unused = true);

    ListType listType() const { return m_listType; }

    // True when `a` sorts before `b`; false when either is null.
    bool operator()(const TMemberModelSharedPointer& a, const TMemberModelSharedPointer& b) const;

    // The role step: the first of a and b whose role is found in the order
    // 1, 32, 8, 4 wins; equal roles, or roles outside that order, go to `tieBreak`.
    static bool sortFunc(const TMemberModelSharedPointer& a,
                         const TMemberModelSharedPointer& b,
                         const TieBreak& tieBreak);

    // 8 when sharing is allowed, 4 camera on, 2 microphone on; 0 for null.
    static int sortFlags(const TMemberModelSharedPointer& member);

  private:
    ListType m_listType;
};
