/*
 * Forwards timer calls to a private QTimer and relays its timeout as this class's own signal,
 * while create chooses between an installed factory and this default.
 */
#include "managers/in_room/logic/share/media/media_step_timer.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {
// A function-local static is built on first use, so it does not depend on the initialisation order
// of other globals. It starts empty.
TMediaStepTimer::Factory& installedFactory() {
    static TMediaStepTimer::Factory factory;
    return factory;
}
}  // namespace

TMediaStepTimer::TMediaStepTimer(QObject* parent) : QObject(parent) {
    connect(&m_timer, &QTimer::timeout, this, &TMediaStepTimer::timeout);
}

TMediaStepTimer::~TMediaStepTimer() = default;

void TMediaStepTimer::setInterval(int ms) {
    m_timer.setInterval(ms);
}

void TMediaStepTimer::setSingleShot(bool singleShot) {
    m_timer.setSingleShot(singleShot);
}

void TMediaStepTimer::start() {
    m_timer.start();
}

void TMediaStepTimer::start(int ms) {
    m_timer.start(ms);
}

void TMediaStepTimer::stop() {
    m_timer.stop();
}

bool TMediaStepTimer::isActive() const {
    return m_timer.isActive();
}

void TMediaStepTimer::setFactory(Factory factory) {
    installedFactory() = std::move(factory);
}

TMediaStepTimer* TMediaStepTimer::create(QObject* parent) {
    const Factory& factory = installedFactory();
    TMediaStepTimer* timer = factory ? factory(parent) : nullptr;
    // A factory may decline by returning null; the caller still gets a working timer.
    return timer ? timer : new TMediaStepTimer(parent);
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
