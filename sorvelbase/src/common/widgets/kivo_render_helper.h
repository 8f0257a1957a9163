// The one repaint timer of the video tiles and graphics scenes: while it
// runs, each tick updates (deferred, so Qt paints them in one pass) every
// registered scene and every registered, visible widget whose
// "render_enable" property is true, except a video tile
// (IKivoVideoSourcePlayer) whose picture has not changed. Each tick also
// tells every registered tile whether it is on screen (visible, in an
// exposed window, not clipped or covered whole). A destroyed entry
// leaves the lists at the next tick; the timer stops after a tick that finds
// both lists empty and starts again with the next registration.
//
// Owned by the application service; main thread only.
#pragma once

#include <QGraphicsScene>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVector>
#include <QWidget>

class KivoRenderHelper : public QObject {
    Q_OBJECT

  public:
    // The classes the tick treats apart, by Qt class name.
    struct ClassNames {
        QByteArray sharingMediaWindow = "KivoSharingMediaWindow";
    };

    // Created without a Qt parent whatever `parent` is: the owner deletes it.
    explicit KivoRenderHelper(QObject* parent);
    ~KivoRenderHelper() override;

    // 11 to 30 frames per second; any other rate becomes 15.
    void setFPS(int fps);
    int fps() const { return m_fps; }
    // A widget or a graphics scene; anything else only starts the timer.
    void addWidget(QObject* object);

    bool isRunning() const { return m_timer.isActive(); }
    int interval() const { return m_timer.interval(); }
    int widgetCount() const { return m_widgets.size(); }
    int sceneCount() const { return m_scenes.size(); }

    // Tests: a stand-in class for the media window.
    static void setClassNames(const ClassNames& names);

  public slots:
    void renderTimeout();

  private:
    void renderWidget(QWidget* widget);

    int m_fps = 12;
    QVector<QPointer<QWidget>> m_widgets;
    QVector<QPointer<QGraphicsScene>> m_scenes;
    QTimer m_timer;
};
