// The scripted user's whiteboard steps, over the whiteboard library itself:
// the in-room code does not start it yet, so the driver does what it will
// do. The attend reply's "docs_init_token" is kept from the join;
// "whiteboard <preference path>" inits the library's engine with it (the
// document service's preference at that path of the local services, their
// authority trusted) and writes "whiteboard_init <code>". The host then
// makes a plain whiteboard and shows its view ("whiteboard_shown <id>"),
// the student shows the view of the first whiteboard the manager reports
// added. "whiteboard_stroke" (host) drags stroke() across its view's canvas
// ("whiteboard_stroke <item id>"); the student writes "whiteboard_ink
// <samples of stroke() without the stroke's colour> <samples of the same
// path moved clear of it with that colour>" whenever that changes once an
// item is on its canvas. Main thread.
#pragma once

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QPointer>

#include <memory>

#include "common/context/context_helper.h"
#include "datacenter/kernel/exports/halladc_exports_system.h"
#include "docsview/sdk/kivo_docs_api.h"
#include "e2e_driver/result_file.h"
#include "engine/kivo_whiteboard_view_engine.h"
#include "entry/attend_response_reader.h"
#include "entry/in_room_event.h"
#include "entry/in_room_event_capture.h"
#include "interfaces/managers/it_main_window_ui_mgr.h"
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

    void start(const QString& preferencePath) {
        using namespace KIVOWHITEBOARDVIEW;
        if (m_token.isEmpty() || m_started) {
            m_out->write(m_started ? QStringLiteral("whiteboard_init again")
                                   : QStringLiteral("whiteboard_init no_token"));
            return;
        }
        m_started = true;
        trustLocalDocuments(preferencePath);
        char logFolder[1024] = {};
        d827409d83954a85(logFolder);
        KivoWhiteboardViewEngine* engine = KivoWhiteboardViewEngine::instance();
        engine->setLogFolder(QString::fromUtf8(logFolder));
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
        KivoWhiteboardViewEngine::InitConfigWithToken config;
        config.token = m_token;
        const QString home = QString::fromLocal8Bit(qgetenv("HOME"));
        config.dataFolder = home + QStringLiteral("/whiteboard-data");
        config.cacheFolder = home + QStringLiteral("/whiteboard-cache");
        engine->initWithToken(config, qobject_cast<QApplication*>(QCoreApplication::instance()));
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

    // Before the application goes: the view, then the library.
    void stop() {
        m_view.reset();
        if (m_started)
            KIVOWHITEBOARDVIEW::KivoWhiteboardViewEngine::instance()->unInit();
    }

    void tick() {
        if (m_token.isEmpty())
            watchAttend();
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
    void watchAttend() {
        if (m_capture)
            return;
        auto* windows = dynamic_cast<QObject*>(context_helper::globalInstance<ITMainWindowUIMgr>());
        if (windows == nullptr)
            return;
        m_capture = new TInRoomEventCapture(windows);
        m_capture->attendedHandler = [this](TInRoomEvent* event) {
            const auto response =
                event->queryParam(TInRoomEvent::kParamAttendResponse).value<TAttendResponsePointer>();
            if (event->errorCode() != 0 || response.isNull())
                return;
            m_token = response->params()
                          .value(QStringLiteral("app_info"))
                          .toMap()
                          .value(QStringLiteral("docs_init_token"))
                          .toString();
        };
    }

    // The document service of the local services, as the settings file
    // names it; its authority is the test's own.
    static void trustLocalDocuments(const QString& preferencePath) {
        QFile file(QString::fromLocal8Bit(qgetenv("KIVO_HALLA_SETTINGS")));
        if (!file.open(QIODevice::ReadOnly))
            return;
        const QJsonObject settings = QJsonDocument::fromJson(file.readAll()).object();
        const QByteArray url =
            (settings.value(QStringLiteral("docs_base")).toString() + preferencePath).toUtf8();
        kivo_docs_set_custom_config("preference_url", url.constData());
        QFile ca(settings.value(QStringLiteral("ca_file")).toString());
        if (ca.open(QIODevice::ReadOnly))
            kivo_docs_set_custom_config("root_certificate", ca.readAll().constData());
    }

    void onInitFinished(KIVOWHITEBOARDVIEW::KivoWhiteboardError error) {
        m_out->write(QStringLiteral("whiteboard_init %1").arg(error));
        if (error != KIVOWHITEBOARDVIEW::kWhiteboardNoError || !m_host)
            return;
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
    QString m_token;
    bool m_started = false;
    QPointer<TInRoomEventCapture> m_capture;
    std::unique_ptr<KIVOWHITEBOARDVIEW::KivoWhiteboardView> m_view;
};
