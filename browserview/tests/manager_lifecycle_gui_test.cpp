// The runtime's whole life in one process: start with a cache folder, later
// starts ignored, shutdown with browsers open (windowed and off screen), no
// restart afterwards.
#include <gtest/gtest.h>

#include <memory>

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEngineProfile>

#include "manager/kivo_qcef_manager_p.h"
#include "support/captured_warnings.h"
#include "support/view_fixture.h"
#include "runtime/kivo_qcef_browser.h"
#include "view/kivo_qcef_osr_view.h"
#include "view/kivo_qcef_std_view.h"

using browserview_testing::kPageTimeoutMs;
using kivo_testing::waitUntil;

namespace {

// Lists the folders directly below the given one whose names begin with cef_cache_. An empty list
// shows that none was made, or that shutdown removed it.
QStringList cacheFolders(const QString& under) {
    return QDir(under).entryList({"cef_cache_*"}, QDir::Dirs | QDir::NoDotAndDotDot);
}

// The steps share the process's one manager and a shutdown cannot be taken back, so they stand in
// one test and their order matters.
TEST(ManagerLifecycleTest, StartsOnceAndShutsDownForGood) {
    auto* manager = KivoQCefManager::instance();
    auto* d = KivoQCefManagerPrivate::get();
    QTemporaryDir root;
    QTemporaryDir other;
    ASSERT_TRUE(root.isValid() && other.isValid());

    KivoQCefManager::InitSettings settings;
    settings.cachePath = root.path();
    manager->initCef(settings);
    ASSERT_TRUE(d->initialized());
    EXPECT_FALSE(d->runtimeStarted()) << "no page yet: no profile, no browser process";
    const QStringList made = cacheFolders(root.path());
    ASSERT_EQ(made.size(), 1);
    // Only the length is compared, 16 characters, since the places marked X are filled at run
    // time.
    EXPECT_EQ(made.first().size(), QString("cef_cache_XXXXXX").size());
    EXPECT_EQ(d->cacheFolder(), root.path() + "/" + made.first());
    EXPECT_TRUE(d->appliedSwitches().contains("disable-gpu"));
    EXPECT_EQ(d->profile()->httpAcceptLanguage(), "zh-CN,en");
    EXPECT_FALSE(d->profile()->isOffTheRecord());

    // A second start, with other settings, changes nothing.
    KivoQCefManager::InitSettings later;
    // Both values differ from the first start: had the second one taken effect, a folder would
    // appear under other or the disable-gpu switch would be gone.
    later.cachePath = other.path();
    later.disableGpu = false;
    manager->initCef(later);
    EXPECT_TRUE(cacheFolders(other.path()).isEmpty());
    EXPECT_TRUE(d->appliedSwitches().contains("disable-gpu"));

    auto view = std::make_unique<KivoQCefStdView>();
    QSignalSpy ended(view.get(), &KivoQCefAbstractView::loadEnd);
    view->load(QUrl("qrc:///index.html"));
    // The first load starts the runtime; the same flag was still false after initCef.
    EXPECT_TRUE(d->runtimeStarted());
    ASSERT_TRUE(waitUntil([&] { return ended.count() > 0; }, kPageTimeoutMs));
    ASSERT_FALSE(manager->canSafeShutdown());
    auto offscreen = std::make_unique<KivoQCefOsrView>(KivoQCefOsrView::kSoftwareRender);
    offscreen->show();
    QSignalSpy offscreenEnded(offscreen.get(), &KivoQCefAbstractView::loadEnd);
    offscreen->load(QUrl("qrc:///index.html"));
    ASSERT_TRUE(waitUntil([&] { return offscreenEnded.count() > 0; }, kPageTimeoutMs));
    // A QPointer turns null when its widget is destroyed, which is how the end of the hidden page
    // is seen after shutdown.
    QPointer<QWidget> hiddenPage =
        KivoQCefAbstractViewPrivate::get(offscreen.get())->handler->browser()->widget();
    ASSERT_TRUE(hiddenPage);

    // The spies have to exist before shutdownCef, and the handler is reached through the view
    // while it still has its browser.
    QSignalSpy closed(KivoQCefAbstractViewPrivate::get(view.get())->handler.get(),
                      &KivoQCefHandler::browserClose);
    QSignalSpy begin(manager, &KivoQCefManager::cefBeginShutdown);
    QSignalSpy message(manager, &KivoQCefManager::sendMessage);
    manager->shutdownCef();
    // One message, although two browsers are open.
    ASSERT_EQ(message.count(), 1);
    EXPECT_EQ(message.first().at(0).toString(),
              "There are CEF browsers that have not been closed. Shutdown may now be an issue!");
    EXPECT_EQ(begin.count(), 1);
    EXPECT_EQ(view->borwserId(), 0);  // the handler dropped its browser
    EXPECT_EQ(closed.count(), 0);     // ...before the runtime closed it
    EXPECT_TRUE(cacheFolders(root.path()).isEmpty());
    EXPECT_TRUE(d->shutDown());
    EXPECT_FALSE(hiddenPage);
    EXPECT_EQ(offscreen->borwserId(), 0);
    // A view may outlive the runtime and be destroyed after it.
    offscreen.reset();

    // A repeated shutdown announces nothing: the count stays at the one signal of the first.
    manager->shutdownCef();
    EXPECT_EQ(begin.count(), 1);

    manager->initCef(KivoQCefManager::InitSettings());
    EXPECT_FALSE(d->initialized());
    browserview_testing::CapturedMessages messages;
    view->load(QUrl("qrc:///index.html"));
    EXPECT_TRUE(messages.contains("create browser error!!!!"));
    // Work still queued runs before the last check, so a browser created late would be noticed.
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_EQ(view->borwserId(), 0);
}

}  // namespace
