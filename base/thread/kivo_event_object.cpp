#include "base/thread/kivo_event_object.h"

CKIVOEvent::CKIVOEvent(int manual_reset, int initial_state)
    : m_event(kivoevent_create(manual_reset, initial_state)) {}

CKIVOEvent::~CKIVOEvent() {
    if (m_event)
        kivoevent_destory(m_event);
}
