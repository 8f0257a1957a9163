// The courseware view of a dynamic presentation: the converted slide page in
// an off-screen browser view, the whiteboard's canvas view over it. The page
// is driven by JavaScript texts (page, step, click replay, media stop) and
// reports through the "QWhiteboardView" bridge; page, step and clicked
// elements are shared through the whiteboard (vertical fraction, step, h5
// extra), local changes published, other members' replayed. Pages and steps
// count from 1 here and from 0 in the page. Until the page reports
// "didLoadFinish" page and step actions are dropped. Main thread.
#pragma once

#include <QPointer>
#include <QUrl>
#include <QVariantList>

#include "view/courseware/kivo_courseware_view.h"

class KivoQCefOsrView;

namespace KIVOWHITEBOARDVIEW {

struct KivoCoursewareBaseUIData;
class KivoDynamicPPTPageBridge;

class KIVOWHITEBOARDVIEW_EXPORT KivoDynamicPPTView : public KivoCoursewareView {
    Q_OBJECT
  public:
    // The name the page calls the host by, and the platform it is started for.
    static const char kPageObjectName[];
    static constexpr int kPagePlatform = 5;

    explicit KivoDynamicPPTView(bool useOpenGL, QWidget* parent = nullptr);
    ~KivoDynamicPPTView() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

    unsigned pageCount() override;
    int currentPage() override;
    void nextPage() override;
    void prevPage() override;
    // From 1; 0 does nothing.
    void flipPage(unsigned page) override;
    void nextStep() override;
    void prevStep() override;
    void stopPlay() override;
    void setScaleFactor(double factor) override;
    bool whiteboardIsHorizontal() override { return false; }
    bool syncWhiteboardScrollValueToView(float horizontal,
                                         float vertical,
                                         bool changedByRemote) override;
    void initFromModel(KivoWhiteboardModel* model) override;
    KivoFileModel* fileModel() override;

    // The page's reports, as the bridge delivers them; unknown names and
    // other value counts are ignored.
    void onJSCallback(const QString& functionName, const QVariantList& values);

    // The URL loaded for a converted page: its query replaced by q=5.
    static QUrl getTargetUrl(const QUrl& url);
    // A JavaScript string literal of `text` that nothing in it can end or
    // break (quotes, backslashes, line breaks, U+2028, U+2029).
    static QString javaScriptStringLiteral(const QString& text);

    KivoQCefOsrView* browserView() const { return m_browserView; }
    bool isReady() const { return m_ready; }
    int currentStep() const { return m_currentStep; }
    KivoCoursewareBaseUIData* uiData() const { return m_ui; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void nextStep(bool published);
    void prevStep(bool published);
    void onConsoleMessageGenerated(const QString& message, const QString& source, int line);
    void onJSLoadFinished();
    void onJSCurrentElementChanged(const QString& text);
    void onJSPageChanged(unsigned page, bool published);
    void onJSStepChanged(unsigned step, bool published);
    void onJSSyncCurrentStep(int page, int step, bool published);
    void onWhiteboardStepChanged(unsigned step, bool changedByRemote);
    void onWhiteboardH5ExtraChanged(const QString& text);
    void onCanvasClickedModeChanged(bool clicked);
    void initWebView();
    void initCanvas();
    void initH5ExtraAnimation();
    void gotoStepOnce();
    void syncRemotePageAndStep();
    void evaluateIfNeedInitH5();
    void clearH5ExtraOnLocalPageChanged();
    void loadConvertedPage();
    void runScript(const QString& script);
    void triggerElementsClick(const QString& text);
    // The page the whiteboard's vertical fraction stands for.
    int whiteboardPage();
    quint64 whiteboardId();

    KivoCoursewareBaseUIData* m_ui = nullptr;
    KivoQCefOsrView* m_browserView = nullptr;
    KivoDynamicPPTPageBridge* m_pageBridge = nullptr;
    QPointer<KivoFileModel> m_fileModel;
    QPointer<KivoWhiteboardCanvas> m_canvas;
    QPointer<KivoWhiteboard> m_whiteboard;
    bool m_loadEnded = false;
    bool m_objectRegistered = false;
    bool m_ready = false;
    int m_currentStep = 1;
    unsigned m_currentPage = 1;
    int m_expectedStep = -1;
    bool m_animationReplayed = false;
};

}  // namespace KIVOWHITEBOARDVIEW
