// TPluginPageHost: one HTML plug-in page in its own TeachingToolView, for a
// manager that publishes itself to the page as `hallaNative`. The view is
// made on first use (never by the constructor) without parent, and loads
// the host's URL when asked; scripts run only while it shows that page
// loaded. A callback counts only while the view still shows the page the
// host loaded, so another page in the view reaches no manager. A view still
// alive when the host ends deletes itself later. Main thread.
#pragma once

#include <functional>

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>

class TeachingToolView;

namespace sorvel {
namespace inroom {
namespace mgr {

class TPluginPageHost : public QObject {
    Q_OBJECT

  public:
    using ViewFactory = std::function<TeachingToolView*()>;
    // Tests make recording views; null restores plain views.
    static void setViewFactory(ViewFactory factory);

    // `tag` names the manager in log lines (a literal).
    TPluginPageHost(const char* tag, const QUrl& url, QObject* parent);
    ~TPluginPageHost() override;

    QUrl url() const { return m_url; }
    TeachingToolView* view() const;
    // Makes the view once, with `bridge` published as `hallaNative` and the
    // load signals logged; the caller sets sizes and flags, then loads.
    TeachingToolView* createView(QObject* bridge);
    // A page whose address is known only after its view was made.
    void setUrl(const QUrl& url) { m_url = url; }
    // At once, or once the user's typing pauses (typing_pause).
    void load();
    // As load, for a start the user did not ask for just now (a send box's
    // face wanted as the pointer passes): the browser view it makes would
    // close a pop-up open under the pointer, so it starts once none is open.
    void loadClearOfPopUps();
    // Loads when the view first shows (at once if it shows now): a page the
    // user never opens starts no browser. The manager's load end brings the
    // page up to date, whatever happened before it.
    void loadWhenShown();
    // Loaded and still showing the host's page.
    bool isLoaded() const;
    // Runs `script` while loaded; false (nothing run) otherwise.
    bool run(const QString& script);
    // The page callback's envelope when it comes from the host's page, fits
    // the size limit and is one JSON object; logged and refused otherwise.
    bool readCallback(const QString& webJson, QVariantMap* envelope) const;

  signals:
    // The view finished loading the host's page.
    void loadEnd();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool showsOwnPage() const;
    void start(bool clearOfPopUps);

    const char* m_tag;
    QUrl m_url;
    QPointer<TeachingToolView> m_view;
    bool m_loadOnShow = false;
    // From the first show to the page's load end: what the user waits.
    QElapsedTimer m_sinceShown;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
