// The scripted user's whiteboard steps, over the whiteboard library that
// the room starts at its attend with the reply's token (the document
// service of the local services as the settings file names it): its
// outcome is written as "whiteboard_init <code>". "whiteboard" (host) makes
// a plain whiteboard once the library is up and shows its view
// ("whiteboard_shown <id>"); the student shows the view of the first
// whiteboard the manager reports added. "whiteboard_stroke" (host) drags stroke() across its view's canvas
// ("whiteboard_stroke <item id>"); the student writes "whiteboard_ink
// <samples of stroke() without the stroke's colour> <samples of the same
// path moved clear of it with that colour>" whenever that changes once an
// item is on its canvas. Main thread.
#pragma once

#include <QApplication>
#include <QMouseEvent>

#include <memory>

#include "e2e_driver/result_file.h"
#include "engine/kivo_whiteboard_view_engine.h"
#include "manager/kivo_whiteboard_create_config.h"
#include "manager/kivo_whiteboard_manager.h"
#include "model/whiteboard/canvas/kivo_whiteboard_canvas.h"
#include "model/whiteboard/canvas/kivo_whiteboard_canvas_p.h"
#include "platform/strata_engine/kivo_whiteboard.h"
#include "settings/kivo_whiteboard_settings.h"
#include "testing/stroke_pixels.h"
#include "view/courseware/kivo_courseware_base_ui_data.h"
#include "view/courseware/standard/kivo_standard_course_view.h"
#include "view/kivo_whiteboard_view.h"
#include "view/whiteboard/kivo_whiteboard_canvas_view.h"

class WhiteboardSteps : public QObject {
    Q_OBJECT

  public:
    // `shot`: where the student's view is saved each time its ink changes.
    WhiteboardSteps(bool host, ResultFile* out, const QString& shot)
        : m_host(host), m_out(out), m_ink(out, QStringLiteral("whiteboard_ink")), m_shot(shot) {}

    // The canvas viewport's points of the host's stroke: the same on both
    // clients, whose views have one size.
    static QVector<QPoint> stroke() {
        return {QPoint(200, 200), QPoint(400, 320), QPoint(600, 200), QPoint(800, 320)};
    }

    // Follows the library the room starts at its attend; the host's
    // whiteboard waits for it.
    void watch() {
        using namespace KIVOWHITEBOARDVIEW;
        KivoWhiteboardViewEngine* engine = KivoWhiteboardViewEngine::instance();
        connect(engine, &KivoWhiteboardViewEngine::initFinished, this,
                &WhiteboardSteps::onInitFinished, Qt::UniqueConnection);
        KivoWhiteboardManager* manager = engine->whiteboardMananger();
        connect(manager, &KivoWhiteboardManager::createWhiteboardFinished, this,
                [this](KivoSeq, KivoWhiteboardError error, qulonglong id) {
                    if (error == kWhiteboardNoError)
                        show(id);
                    else
                        m_out->write(QStringLiteral("whiteboard_created %1").arg(error));
                });
        connect(manager, &KivoWhiteboardManager::whiteboardAddedFromRemote, this,
                [this](qulonglong id) {
                    if (!m_host)
                        show(id);
                });
    }

    // The view is drawn and grabbed but never put on the screen, where it
    // would lie over the client's own windows (a walk over a desktop).
    void keepViewOffScreen() { m_offScreen = true; }

    // The host makes its whiteboard once the room's library is up.
    void start() {
        if (!m_host)
            return;
        m_wanted = true;
        if (KIVOWHITEBOARDVIEW::KivoWhiteboardViewEngine::instance()->isInit())
            create();
    }

    void drawStroke() {
        QWidget* viewport = canvasViewport();
        if (viewport == nullptr) {
            m_out->write(QStringLiteral("whiteboard_stroke none"));
            return;
        }
        const QVector<QPoint> points = stroke();
        const auto send = [viewport](QEvent::Type type, QPoint at, Qt::MouseButton button,
                                     Qt::MouseButtons buttons) {
            QMouseEvent event(type, at, viewport->mapToGlobal(at), button, buttons, Qt::NoModifier);
            QApplication::sendEvent(viewport, &event);
        };
        send(QEvent::MouseButtonPress, points.first(), Qt::LeftButton, Qt::LeftButton);
        for (const QPoint& point : points.mid(1))
            send(QEvent::MouseMove, point, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, points.last(), Qt::LeftButton, Qt::NoButton);
        const QList<quint64> items = canvasItems();
        m_out->write(QStringLiteral("whiteboard_stroke %1")
                         .arg(items.isEmpty() ? 0 : items.last()));
    }

    // Before the application goes: the view, then the library if the room
    // left it running.
    void stop() {
        m_view.reset();
        auto* engine = KIVOWHITEBOARDVIEW::KivoWhiteboardViewEngine::instance();
        if (engine->isInit())
            engine->unInit();
    }

    void tick() {
        if (m_host || canvasItems().isEmpty())
            return;
        const QImage picture = canvasViewport()->grab().toImage();
        const QRgb colour = kivo_whiteboard_settings_get_graphic_color(KIVO_WHITEBOARD_GRAPHIC_PATH);
        // Beside the path, clear of the stroke, the colour must not be.
        QVector<QPoint> beside;
        for (const QPoint& point : stroke())
            beside.append(point + QPoint(0, 150));
        const QVector<QPoint> besideMissing =
            kivo_testing::samplesWithoutColour(picture, beside, colour);
        const int besideSamples = kivo_testing::samplesAlong(beside).size();
        const QString ink = QStringLiteral("%1 %2")
                                .arg(kivo_testing::samplesWithoutColour(picture, stroke(), colour).size())
                                .arg(besideSamples - besideMissing.size());
        if (ink != m_lastInk) {
            m_lastInk = ink;
            m_view->grab().save(m_shot);
        }
        m_ink.set(ink);
    }

  private:
    void onInitFinished(KIVOWHITEBOARDVIEW::KivoWhiteboardError error) {
        m_out->write(QStringLiteral("whiteboard_init %1").arg(error));
        if (error == KIVOWHITEBOARDVIEW::kWhiteboardNoError && m_wanted)
            create();
    }

    void create() {
        if (m_created)
            return;
        m_created = true;
        KIVOWHITEBOARDVIEW::KivoWhiteboardCreateConfig config(KIVOWHITEBOARDVIEW::WhiteboardModeNormal);
        config.setWhiteboardRawData({QStringLiteral("board"), 1280, 720, 1});
        KIVOWHITEBOARDVIEW::KivoWhiteboardViewEngine::instance()->whiteboardMananger()->createWhiteboard(
            config);
    }

    void show(quint64 id) {
        using namespace KIVOWHITEBOARDVIEW;
        if (m_view)
            return;
        m_view = std::make_unique<KivoWhiteboardView>();
        m_view->setObjectName(QStringLiteral("whiteboard_view"));
        m_view->setAttribute(Qt::WA_DontShowOnScreen, m_offScreen);
        m_view->resize(1280, 720);
        m_view->setWhiteboardId(id);
        if (m_host)
            m_view->setCanvasEnabled(true);
        KivoWhiteboardSettings::global()->setToolType(KivoWhiteboardSettings::kToolPen);
        m_view->show();
        m_out->write(QStringLiteral("whiteboard_shown %1").arg(m_view->whiteboardId()));
    }

    KIVOWHITEBOARDVIEW::KivoWhiteboardCanvasView* canvasView() const {
        auto* standard = m_view ? m_view->findChild<KIVOWHITEBOARDVIEW::KivoStandardCourseView*>()
                                : nullptr;
        return standard ? standard->uiData()->canvasView : nullptr;
    }
    QWidget* canvasViewport() const {
        auto* view = canvasView();
        return view ? view->viewport() : nullptr;
    }
    QList<quint64> canvasItems() const {
        auto* view = canvasView();
        auto* canvas = view ? qobject_cast<KIVOWHITEBOARDVIEW::KivoWhiteboardCanvas*>(view->scene())
                            : nullptr;
        return canvas ? canvas->d_func()->items.keys() : QList<quint64>();
    }

    bool m_host;
    ResultFile* m_out;
    ChangeLine m_ink;
    QString m_shot;
    QString m_lastInk;
    bool m_wanted = false;
    bool m_created = false;
    bool m_offScreen = false;
    std::unique_ptr<KIVOWHITEBOARDVIEW::KivoWhiteboardView> m_view;
};
