// The screens of the desktop: geometry, available geometry (without panels),
// pixel ratio and which is primary, and the screen at a point or holding a
// rectangle. The answers come from a back-end: Qt's screens by default, or a
// test back-end with screens the test describes. Main thread only; the Qt
// back-end needs a QGuiApplication.
#pragma once

#include <memory>

#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>

struct ScreenDescription {
    QString name;
    QRect geometry;
    QRect availableGeometry;
    qreal devicePixelRatio = 1.0;
    bool primary = false;
};

class ScreenInfoBackend {
  public:
    virtual ~ScreenInfoBackend() = default;
    virtual QList<ScreenDescription> screens() const = 0;
};

// Tells when the screens changed (added, removed, resized).
class ScreenInfoNotifier : public QObject {
    Q_OBJECT
  signals:
    void screensChanged();
};

class ScreenInfo {
  public:
    static QList<ScreenDescription> screens();
    static int screenCount();
    // Index of the primary screen, 0 when none is marked, -1 without screens.
    static int primaryScreen();
    // -1 when no screen holds the point.
    static int screenAt(const QPoint& globalPoint);
    // The screen sharing most area with `rect`; the primary when none does.
    static int screenFor(const QRect& rect);
    // Empty rectangles for an index out of range.
    static QRect geometry(int index);
    static QRect availableGeometry(int index);

    static ScreenInfoNotifier* notifier();
    // Null restores Qt's screens.
    static void setBackend(std::unique_ptr<ScreenInfoBackend> backend);
};

// Screens described by a test; setScreens announces the change.
class TestScreenBackend : public ScreenInfoBackend {
  public:
    explicit TestScreenBackend(QList<ScreenDescription> screens = {})
        : m_screens(std::move(screens)) {}
    QList<ScreenDescription> screens() const override { return m_screens; }
    void setScreens(QList<ScreenDescription> screens);

  private:
    QList<ScreenDescription> m_screens;
};
