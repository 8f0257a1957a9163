// The widget that shows an HTML plug-in page over the room window (chat
// boxes, teaching tools): one off-screen browser view with its load signals
// and a remembered loaded flag, a nearly transparent mask that blocks the
// page, and dragging by a grip region, kept inside the parent (or the
// screen). Given the focus, it passes it to its page, which then takes the
// keys. A view that publishes objects to its page loads only pages it
// trusts (qrc, the application's own schemes, https pages of the runtime's
// plug-in hosts, its trusted origin); other addresses go to the desktop
// browser. Main thread.
#pragma once

#include <QPoint>
#include <QRect>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include "kivo_qcef_global.h"

class KivoQCefOsrView;

class TeachingToolView : public QWidget {
    Q_OBJECT

  public:
    explicit TeachingToolView(QWidget* parent = nullptr);

    // Virtual so that a recording view can watch what a manager does.
    virtual void load(const QUrl& url);
    QUrl url() const;
    int id() const;
    virtual void registerObject(const QString& name, QObject* object);
    // Pages of this origin may call the published objects too.
    void setTrustedOrigin(const QUrl& origin);
    // Schemes of the application's own pages (besides qrc).
    static void setApplicationSchemes(const QStringList& schemes);
    virtual bool runJavaScript(const QString& script);
    void setMaskVisible(bool visible);
    void setMovableRegion(const QRect& region) { m_movableRegion = region; }
    void setMovable(bool movable) { m_movable = movable; }
    // A transparent view lets every press through to what lies under it, in
    // its window and (a window of its own) on the screen.
    void setmouseTransparent(bool transparent);
    bool isLoad() const { return m_loaded; }
    void enableMenu(bool enable);
    void enableFullUpdate(bool enable);
    virtual void mouseTransparent(QMouseEvent* event);

    QWidget* mask() const { return m_mask; }
    bool isDragging() const { return m_dragging; }

  signals:
    void browserCreated();
    void loadStart();
    void loadEnd();
    void loadError(KivoQCef::CefErrorCode errorCode, const QString& errorText);

  protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    bool trusts(const QUrl& url) const;

    KivoQCefOsrView* m_view;
    QWidget* m_mask;
    QRect m_movableRegion;
    bool m_dragging = false;
    QPoint m_dragOffset;
    bool m_movable = true;
    bool m_loaded = false;
    bool m_mouseTransparent = false;
    bool m_bridged = false;
    QUrl m_trustedOrigin;
};
