// The widget that shows an HTML plug-in page over the room window (the chat
// pages and the teaching-tool plug-ins): one off-screen browser view with its
// load signals passed on and a remembered loaded flag, a nearly transparent
// mask that blocks the page while shown, and dragging of the whole view by a
// grip rectangle, kept inside its parent (or its screen without one).
//
// Once an object is registered for the page's calls, the view loads only
// pages that may call it: the program's resources ("qrc"), schemes the
// program declared for the browser, https pages of the runtime's plug-in
// hosts and the one trusted origin; any other address goes to the desktop
// browser instead. Main thread only.
#pragma once

#include <QRect>
#include <QUrl>
#include <QWidget>

#include "kivo_qcef_global.h"

class KivoQCefAbstractView;

class TeachingToolView : public QWidget {
    Q_OBJECT

  public:
    explicit TeachingToolView(QWidget* parent = nullptr);

    // An invalid URL is ignored; the browser is made at the first load.
    void load(const QUrl& url);
    QUrl url() const;
    // 0 while no browser exists.
    int id() const;
    void registerObject(const QString& name, QObject* object);
    // The origin (besides the program's own pages and the plug-in hosts)
    // whose pages may call the registered objects.
    void setTrustedOrigin(const QUrl& origin);
    // False while no browser exists yet.
    bool runJavaScript(const QString& script);
    void setMaskVisible(bool visible);
    void setMovableRegion(const QRect& region);
    void setMovable(bool movable);
    void setmouseTransparent(bool transparent);
    bool isLoad() const { return m_loaded; }
    void enableMenu(bool enable);
    void enableFullUpdate(bool enable);
    // Called after presses and releases while mouse-transparent; does nothing
    // here.
    virtual void mouseTransparent(QMouseEvent* event);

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
    bool mayCallObjects(const QUrl& url) const;
    QRect dragArea() const;

    KivoQCefAbstractView* m_view;
    QWidget* m_mask;
    QRect m_movableRegion;
    bool m_dragging = false;
    QPoint m_dragOffset;
    bool m_movable = true;
    bool m_loaded = false;
    bool m_mouseTransparent = false;
    bool m_hasObjects = false;
    QUrl m_trustedOrigin;
};
