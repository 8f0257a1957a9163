/*
 * Shows a slide page in an embedded browser under a whiteboard canvas and keeps the two on the
 * same page and step. The page is started once it has loaded and the bridge object is registered;
 * its didLoadFinish report sets m_ready, before which navigation is ignored. Local moves run
 * scripts with true, and the page's report then updates the whiteboard. Remote moves run scripts
 * with false, and the report only continues the walk towards m_expectedStep. Pages and steps count
 * from 0 in the scripts and from 1 in this class.
 */
#include "view/courseware/dynamic_ppt/kivo_dynamic_ppt_view.h"

#include <QEvent>
#include <QScrollBar>
#include <QStackedLayout>
#include <QUrlQuery>
#include <QtGlobal>

#include "log/kivo_whiteboard_log.h"
#include "model/kivo_file_model.h"
#include "model/kivo_file_model_p.h"
#include "model/whiteboard/canvas/kivo_whiteboard_canvas.h"
#include "model/whiteboard/kivo_whiteboard.h"
#include "model/whiteboard/kivo_whiteboard_model.h"
#include "model/whiteboard/kivo_whiteboard_model_p.h"
#include "service/whiteboard/kivo_whiteboard_content.h"
#include "view/courseware/dynamic_ppt/kivo_dynamic_ppt_page_bridge.h"
#include "view/courseware/kivo_courseware_base_ui_data.h"
#include "view/courseware/kivo_courseware_scale_area.h"
#include "view/kivo_fixed_ratio_layout.h"
#include "view/kivo_qcef_osr_view.h"
#include "view/whiteboard/kivo_whiteboard_canvas_view.h"

namespace KIVOWHITEBOARDVIEW {

namespace {

// The browser's zoom level while a slide page is shown, whatever the scale.
constexpr double kPageZoomLevel = 10.0;

const char kStartPage[] = "initPlatform(%1);";
// The page answers through the bridge with two values, width and height, which land in the
// aspectRatio branch of onJSCallback. The object name in the script has to match kPageObjectName.
const char kAskPageSize[] = "QWhiteboardView.onJSCallback('%1',pageWidth(), pageHeight());";
const char kNextPageLocal[] = "gotoPage(currentPage() + 1, true);";
const char kPrevPageLocal[] = "gotoPage(currentPage() - 1, true);";
const char kGotoPageLocal[] = "gotoPage(%1, true)";
const char kGotoPageFollowing[] = "gotoPage(%1, false);";
const char kNextStepLocal[] = "nextStep(true);";
// Advances only inside the current page. With 3 steps on it, step 1 passes (1 + 1 < 3) and step 2
// does not; then the page merely logs, sends no report, and the walk in gotoStepOnce ends there.
const char kNextStepFollowing[] =
    "{   let allPageStepCountJson = JSON.parse(getAllPageStepCount());   if(currentStep() + 1 < "
    "allPageStepCountJson[currentPage().toString()]) {     nextStep(false);   }    else {     "
    "console.log('qt: next step no local failure, current step is max...');   } }";
// Blocked only at the first step of the first page; at step 0 of a later page the call still goes
// to the page's own previousStep.
const char kPrevStepLocal[] =
    "if(currentStep() != 0 || currentPage() != 0) {   previousStep(true);}";
// Unlike the local script, this does nothing at step 0 of any page, so following a remote step
// back cannot leave the page.
const char kPrevStepFollowing[] =
    "if(currentStep() > 0) {   previousStep(false);}else {   console.log('qt: prev step no local "
    "failure, current step is 0...');}";
const char kStopPlay[] = "stopPlay();";

const char* flagText(bool on) {
    return on ? "true" : "false";
}

// Needed because QVariant::toInt returns 0 for text that is not a number, which would otherwise
// pass as the first page or step.
bool isNumber(const QVariant& value) {
    bool ok = false;
    value.toDouble(&ok);
    return ok;
}

}  // namespace

const char KivoDynamicPPTView::kPageObjectName[] = "QWhiteboardView";

KivoDynamicPPTView::KivoDynamicPPTView(bool useOpenGL, QWidget* parent)
    : KivoCoursewareView(parent), m_ui(new KivoCoursewareBaseUIData(this)) {
    m_browserView = new KivoQCefOsrView(useOpenGL ? KivoQCefOsrView::kOpenGLRender
                                                  : KivoQCefOsrView::kSoftwareRender);
    m_ui->stackedLayout->addWidget(m_browserView);

    // This signal and loadEnd may come in either order; each sets its flag and tries to start the
    // page, and the later one succeeds. Both are connected before registerObject is called below,
    // so the signal cannot be missed.
    connect(m_browserView, &KivoQCefAbstractView::registerObjectFinished, this, [this] {
        m_objectRegistered = true;
        KIVO_WB_INFO(Log::DynamicPPTView()) << "id:" << whiteboardId() << "registerObjectFinished";
        evaluateIfNeedInitH5();
    });
    connect(m_browserView, &KivoQCefAbstractView::loadEnd, this, [this] {
        m_loadEnded = true;
        KIVO_WB_INFO(Log::DynamicPPTView()) << "id:" << whiteboardId() << "loadEnd";
        evaluateIfNeedInitH5();
    });
    connect(m_browserView, &KivoQCefAbstractView::consoleMessageGenerated, this,
            &KivoDynamicPPTView::onConsoleMessageGenerated);

    m_browserView->show();
    m_browserView->resize(400, 400);
    m_browserView->setAutoOutputConsoleMessage(false);
    m_browserView->enableMenu(false);
    // Lets eventFilter see the browser's input events before the browser does.
    m_browserView->viewport()->installEventFilter(this);
    // The handler captures this view; the bridge is made its child, so it is deleted with the view
    // at the latest.
    m_pageBridge = new KivoDynamicPPTPageBridge(
        [this](const QString& name, const QVariantList& values) { onJSCallback(name, values); },
        this);
    m_browserView->registerObject(QString::fromLatin1(kPageObjectName), m_pageBridge);
}

KivoDynamicPPTView::~KivoDynamicPPTView() {
    // Sent first, while the browser view is still there to run it.
    runScript(QString::fromLatin1(kStopPlay));
    delete m_ui;
    m_ui = nullptr;
}

bool KivoDynamicPPTView::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // The canvas view is resized and its graphics reloaded only while it is visible; showEvent
    // does the same work for a resize that happened while it was hidden.
    if (m_ui->canvasView && watched == m_ui->canvasView && type == QEvent::Resize &&
        m_ui->canvasView->isVisible()) {
        m_ui->adjustCanvasViewSize();
        loadGraphicsWithCurrentScroll();
    } else if (watched == m_browserView->viewport() &&
               (type == QEvent::KeyPress || type == QEvent::KeyRelease)) {
        // Swallows key presses and releases, so the keyboard cannot turn slides inside the page
        // without going through the methods here.
        return true;
    }
    return KivoCoursewareView::eventFilter(watched, event);
}

// Takes the count from the file model when there is one, with negative counts turned into 0;
// otherwise the base class decides.
unsigned KivoDynamicPPTView::pageCount() {
    if (m_fileModel) {
        const int count = m_fileModel->d_func()->pageCount(QString());
        return count > 0 ? unsigned(count) : 0u;
    }
    return KivoCoursewareView::pageCount();
}

// The page the slide browser last reported, counted from 1. It can differ from whiteboardPage()
// while a move is still on its way to either side.
int KivoDynamicPPTView::currentPage() {
    return int(m_currentPage);
}

void KivoDynamicPPTView::nextPage() {
    if (!m_ready) {
        return;
    }
    // A local move gives up the remote step being followed; otherwise the next report would make
    // gotoStepOnce walk back towards it.
    m_expectedStep = -1;
    runScript(QString::fromLatin1(kNextPageLocal));
    clearH5ExtraOnLocalPageChanged();
}

void KivoDynamicPPTView::prevPage() {
    if (!m_ready) {
        return;
    }
    m_expectedStep = -1;
    runScript(QString::fromLatin1(kPrevPageLocal));
    clearH5ExtraOnLocalPageChanged();
}

// Takes a page counted from 1: flipPage(3) runs gotoPage(2, true). Page 0 is refused because page
// - 1 is unsigned and would wrap to 4294967295.
void KivoDynamicPPTView::flipPage(unsigned page) {
    if (!m_ready || page == 0) {
        return;
    }
    m_expectedStep = -1;
    runScript(QString::fromLatin1(kGotoPageLocal).arg(page - 1));
}

void KivoDynamicPPTView::nextStep() {
    m_expectedStep = -1;
    nextStep(true);
}

void KivoDynamicPPTView::prevStep() {
    m_expectedStep = -1;
    prevStep(true);
}

// True is for a local step, which the whiteboard has to learn about; false is for a step that
// follows the whiteboard. The step members change only when the page reports back.
void KivoDynamicPPTView::nextStep(bool published) {
    if (!m_ready) {
        return;
    }
    KIVO_WB_INFO(Log::DynamicPPTView())
        << "id:" << whiteboardId() << "nextStep" << flagText(published);
    runScript(QString::fromLatin1(published ? kNextStepLocal : kNextStepFollowing));
}

void KivoDynamicPPTView::prevStep(bool published) {
    if (!m_ready) {
        return;
    }
    KIVO_WB_INFO(Log::DynamicPPTView())
        << "id:" << whiteboardId() << "prevStep" << flagText(published);
    runScript(QString::fromLatin1(published ? kPrevStepLocal : kPrevStepFollowing));
}

void KivoDynamicPPTView::stopPlay() {
    runScript(QString::fromLatin1(kStopPlay));
}

void KivoDynamicPPTView::setScaleFactor(double factor) {
    KivoCoursewareView::setScaleFactor(factor);
    m_browserView->setZoomLevel(kPageZoomLevel);
}

// Moves the canvas to the whiteboard's scroll position and, for a remote change, sends the slide
// page after it. Without a canvas view it does nothing and returns false.
bool KivoDynamicPPTView::syncWhiteboardScrollValueToView(float horizontal,
                                                         float vertical,
                                                         bool changedByRemote) {
    KIVO_WB_INFO(Log::DynamicPPTView())
        << "entry"
        << "id: " << whiteboardId() << "hor:" << horizontal << "ver:" << vertical
        << "remote:" << flagText(changedByRemote);
    QScrollBar* bar = m_ui->canvasView ? m_ui->canvasView->verticalScrollBar() : nullptr;
    if (!bar) {
        return false;
    }
    m_syncingScrollToView = true;
    // A scroll bar's maximum plus its page step is the full content height. With maximum 3000 and
    // page step 1000, vertical 0.25 gives 1000, the top of the second of four pages.
    bar->setValue(int(float(bar->maximum() + bar->pageStep()) * vertical));
    m_syncingScrollToView = false;
    loadGraphicsWithCurrentScroll();
    if (changedByRemote && m_ready) {
        // The whiteboard page counts from 1 and the script from 0; qMax keeps page 0 from turning
        // into -1.
        const int page = qMax(0, whiteboardPage() - 1);
        KIVO_WB_INFO(Log::DynamicPPTView()) << "id:" << whiteboardId() << "gotoPage" << page;
        runScript(QString::fromLatin1(kGotoPageFollowing).arg(unsigned(page)));
    }
    return true;
}

// Moves the view to another model, or clears it for null. Old connections are dropped before the
// pointers change, since afterwards the old objects could no longer be reached here. The file
// model must be stored before initWebView and the canvas before initCanvas, as both read the
// members.
void KivoDynamicPPTView::initFromModel(KivoWhiteboardModel* model) {
    if (m_whiteboard) {
        disconnect(m_whiteboard.data(), nullptr, this, nullptr);
    }
    if (m_canvas) {
        disconnect(m_canvas.data(), nullptr, this, nullptr);
    }
    if (m_fileModel) {
        // This also removes the loadFinished lambda from initWebView. Qt::UniqueConnection does
        // not work for lambdas, so without this line a repeated call with the same file model
        // would add a second one.
        disconnect(m_fileModel->d_func(), nullptr, this, nullptr);
    }
    if (!model) {
        m_ui->removeCanvasView();
        m_whiteboard = nullptr;
        m_canvas = nullptr;
        m_fileModel = nullptr;
        return;
    }
    KivoWhiteboardModelPrivate* d = KivoWhiteboardModelPrivate::get(model);
    m_whiteboard = d->getWhiteboard(QString());
    if (m_whiteboard) {
        connect(m_whiteboard.data(), &KivoWhiteboard::scrolledNotify, this,
                &KivoCoursewareView::onWhiteboardScrollValueChanged, Qt::UniqueConnection);
        connect(m_whiteboard.data(), &KivoWhiteboard::stepChanged, this,
                &KivoDynamicPPTView::onWhiteboardStepChanged, Qt::UniqueConnection);
        connect(m_whiteboard.data(), &KivoWhiteboard::h5ExtraChanged, this,
                &KivoDynamicPPTView::onWhiteboardH5ExtraChanged, Qt::UniqueConnection);
    }
    m_canvas = d->getWhiteboardCanvas(QString());
    if (m_canvas) {
        // Covers a canvas view that already exists; initCanvas applies the mode to one it has just
        // put in place.
        if (m_ui->canvasView) {
            onCanvasClickedModeChanged(m_canvas->isClickedMode());
        }
        connect(m_canvas.data(), &KivoWhiteboardCanvas::clickedModeChanged, this,
                &KivoDynamicPPTView::onCanvasClickedModeChanged, Qt::UniqueConnection);
        m_canvas->setContentDirection(Qt::Vertical);
    }
    m_fileModel = model->fileModel();
    initWebView();
    initCanvas();
}

KivoFileModel* KivoDynamicPPTView::fileModel() {
    return m_fileModel.data();
}

// Entry point for the page's reports. A report is accepted only if both its name and its number of
// values match; anything else is dropped silently.
void KivoDynamicPPTView::onJSCallback(const QString& functionName, const QVariantList& values) {
    const int count = values.size();
    if (functionName == QLatin1String("didLoadFinish") && count == 1) {
        onJSLoadFinished();
    } else if (functionName == QLatin1String("syncCurrentElement") && count == 1) {
        onJSCurrentElementChanged(values[0].toString());
    } else if (functionName == QLatin1String("aspectRatio") && count == 2) {
        m_ui->aspectLayout->setAspectRatio(QSize(values[0].toInt(), values[1].toInt()));
    } else if (functionName == QLatin1String("syncCurrentPage") && count == 2) {
        const int page = values[0].toInt();
        if (!isNumber(values[0]) || page < 0) {
            return;
        }
        // The page counts from 0, so a reported 2 is stored as 3. It is stored before
        // onJSPageChanged runs because that method compares m_currentPage with the whiteboard
        // page.
        m_currentPage = unsigned(page) + 1;
        const bool published = values[1].toBool();
        KIVO_WB_INFO(Log::DynamicPPTView())
            << "syncCurrentPage"
            << "id:" << whiteboardId() << "page:" << m_currentPage << flagText(published);
        onJSPageChanged(m_currentPage, published);
    } else if (functionName == QLatin1String("syncCurrentStep") && count == 3) {
        if (!isNumber(values[0]) || !isNumber(values[1])) {
            return;
        }
        onJSSyncCurrentStep(values[0].toInt(), values[1].toInt(), values[2].toBool());
    }
}

// Replaces whatever query the URL had with the single platform item; an invalid URL comes back
// unchanged. Loading and the comparison in initWebView both use this form, otherwise the same file
// would look like a different address.
QUrl KivoDynamicPPTView::getTargetUrl(const QUrl& url) {
    if (!url.isValid()) {
        return url;
    }
    QUrl target(url);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("q"), QString::number(kPagePlatform));
    target.setQuery(query);
    return target;
}

// Quotes text for insertion into a script. One pass handles each character once, so an added
// backslash is not escaped again: a"b becomes "a\"b" with the outer quotes included.
QString KivoDynamicPPTView::javaScriptStringLiteral(const QString& text) {
    QString literal;
    literal.reserve(text.size() + 2);
    literal += QLatin1Char('"');
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const ushort code = c.unicode();
        if (c == QLatin1Char('"') || c == QLatin1Char('\\')) {
            literal += QLatin1Char('\\');
            literal += c;
        } else if (code == '\n') {
            literal += QLatin1String("\\n");
        } else if (code == '\r') {
            literal += QLatin1String("\\r");
        } else if (code == '\t') {
            literal += QLatin1String("\\t");
        } else if (code < 0x20 || code == 0x2028 || code == 0x2029 || code == 0x7f) {
            literal += QStringLiteral("\\u%1").arg(code, 4, 16, QLatin1Char('0'));
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            literal += c;
            literal += text.at(++i);
        } else if (c.isSurrogate()) {
            // A lone half would not survive the trip to the page as UTF-8.
            literal += QStringLiteral("\\u%1").arg(code, 4, 16, QLatin1Char('0'));
        } else {
            literal += c;
        }
    }
    literal += QLatin1Char('"');
    return literal;
}

void KivoDynamicPPTView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_ui->updateScale();
}

void KivoDynamicPPTView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Catches up on sizing that eventFilter skipped while the canvas view was hidden.
    m_ui->adjustCanvasViewSize();
    loadGraphicsWithCurrentScroll();
}

void KivoDynamicPPTView::onConsoleMessageGenerated(const QString& message,
                                                   const QString& source,
                                                   int line) {
    KIVO_WB_INFO(Log::DynamicPPTView()) << "id:" << whiteboardId() << "网页消息:" << message
                                        << "文件:" << source << "行号:" << line;
}

void KivoDynamicPPTView::onJSLoadFinished() {
    KIVO_WB_INFO(Log::DynamicPPTView()) << "entry"
                                        << "id:" << whiteboardId();
    // Has to be set before the sync below, whose page and step scripts are skipped while the view
    // is not ready.
    m_ready = true;
    runScript(QString::fromLatin1(kAskPageSize).arg(QLatin1String("aspectRatio")));
    syncRemotePageAndStep();
}

// Brings a freshly started page to where the whiteboard already is. Passing true makes both calls
// act as for a remote change; the page goes first because the step belongs to it.
void KivoDynamicPPTView::syncRemotePageAndStep() {
    if (KivoWhiteboard* board = m_whiteboard.data()) {
        syncWhiteboardScrollValueToView(board->horizontal, board->vertical, true);
        onWhiteboardStepChanged(board->step, true);
    }
}

void KivoDynamicPPTView::onJSCurrentElementChanged(const QString& text) {
    KivoWhiteboard* board = m_whiteboard.data();
    if (!board) {
        return;
    }
    KIVO_WB_INFO(Log::DynamicPPTView()) << "id:" << whiteboardId() << "h5发来：" << text;
    board->onWebSyncCurrentElement(text);
}

// Handles a page the slides have moved to; pages outside 1..pageCount() are ignored. A published
// move is written to the whiteboard as scroll position and step 1. An unpublished one came from
// the whiteboard, so nothing is written back and the step walk goes on if the pages now agree.
void KivoDynamicPPTView::onJSPageChanged(unsigned page, bool published) {
    if (page == 0 || pageCount() < page) {
        return;
    }
    // A newly shown page starts from its first step, so an expected step of 3 on it still needs
    // two moves.
    m_currentStep = 1;
    if (published) {
        if (KivoWhiteboard* board = m_whiteboard.data()) {
            const float pages = float(board->pageCount);
            // Also protects the division below from a page count of 0.
            if (pages > 0) {
                // Page 3 of 4 gives 0.5, the top of that page as a share of the whole height, the
                // same measure syncWhiteboardScrollValueToView applies.
                const float fraction = float(page - 1) / pages;
                scrollWhiteboardToModel([fraction](float) { return fraction; });
            }
            board->setStep(1);
        }
    } else if (int(m_currentPage) == whiteboardPage()) {
        initH5ExtraAnimation();
        gotoStepOnce();
    }
    emit currentPageChanged(int(page));
}

void KivoDynamicPPTView::onJSSyncCurrentStep(int page, int step, bool published) {
    KIVO_WB_INFO(Log::DynamicPPTView())
        << "syncCurrentStep"
        << "id:" << whiteboardId() << "page:" << page + 1 << "step:" << step + 1;
    // A step counts only for the page the whiteboard shows. A late report from the page just left
    // would otherwise set the wrong step; a reported page 2 is accepted only while
    // whiteboardPage() is 3.
    if (page + 1 != whiteboardPage()) {
        KIVO_WB_WARNING(Log::DynamicPPTView())
            << "syncCurrentStep"
            << "id:" << whiteboardId() << "current whiteboard page no equal js page...";
        return;
    }
    if (step < 0) {
        KIVO_WB_WARNING(Log::DynamicPPTView()) << "syncCurrentStep"
                                               << "id:" << whiteboardId() << "step is -1!!!!!";
        return;
    }
    onJSStepChanged(unsigned(step) + 1, published);
}

// A published step is written to the whiteboard and ends any following. An unpublished one is the
// answer to a script sent from gotoStepOnce or a remote page move, so it triggers the next move
// instead.
void KivoDynamicPPTView::onJSStepChanged(unsigned step, bool published) {
    KIVO_WB_INFO(Log::DynamicPPTView()) << whiteboardId() << step << flagText(published);
    m_currentStep = int(step);
    if (published) {
        if (KivoWhiteboard* board = m_whiteboard.data()) {
            board->setStep(step);
            m_expectedStep = -1;
        }
        return;
    }
    initH5ExtraAnimation();
    gotoStepOnce();
}

void KivoDynamicPPTView::onWhiteboardStepChanged(unsigned step, bool changedByRemote) {
    KIVO_WB_INFO(Log::DynamicPPTView())
        << "entry"
        << "id: " << whiteboardId() << "step:" << step << "remote:" << flagText(changedByRemote);
    // Changes made on this side are skipped: the page reported them itself and is already there.
    if (!m_ready || !changedByRemote) {
        return;
    }
    m_expectedStep = int(step);
    KIVO_WB_INFO(Log::DynamicPPTView()) << "expectedStep: " << m_expectedStep;
    const int page = whiteboardPage();
    KIVO_WB_INFO(Log::DynamicPPTView())
        << "id:" << whiteboardId() << "onWhiteboardStepChanged" << step;
    // On the right page the walk starts at once. Otherwise only the page is requested, and the
    // unpublished page report resumes the walk through onJSPageChanged, with m_expectedStep still
    // set.
    if (page == int(m_currentPage)) {
        gotoStepOnce();
    } else {
        runScript(QString::fromLatin1(kGotoPageFollowing).arg(unsigned(qMax(0, page - 1))));
    }
}

void KivoDynamicPPTView::onWhiteboardH5ExtraChanged(const QString& text) {
    if (!m_ready || text.isEmpty()) {
        return;
    }
    KIVO_WB_INFO(Log::DynamicPPTView()) << "id:" << whiteboardId() << "远端发来：" << text;
    triggerElementsClick(text);
}

// In click mode the canvas view lets mouse events through to the slide page beneath it, and
// dragging of the scale area is switched off so that it does not compete for them.
void KivoDynamicPPTView::onCanvasClickedModeChanged(bool clicked) {
    if (!m_ui->canvasView) {
        return;
    }
    m_ui->canvasView->setAttribute(Qt::WA_TransparentForMouseEvents, clicked);
    m_ui->scaleArea->setDragEnabled(!clicked);
    update();
}

void KivoDynamicPPTView::initWebView() {
    if (!m_fileModel) {
        return;
    }
    // Loads at once if the model already has a URL; if not, loadConvertedPage returns and the
    // loadFinished handler below loads it later.
    loadConvertedPage();
    connect(m_fileModel->d_func(), &KivoFileModelPrivate::loadFinished, this, [this] {
        if (!m_fileModel) {
            return;
        }
        const QUrl target = getTargetUrl(QUrl(m_fileModel->d_func()->getCurrentFileUrl()));
        // An unchanged address is not loaded again, as a reload would restart the slides from the
        // beginning.
        if (target != m_browserView->url()) {
            loadConvertedPage();
        }
    });
}

// Dereferences m_fileModel unchecked, so callers must have tested it.
void KivoDynamicPPTView::loadConvertedPage() {
    const QString url = m_fileModel->d_func()->getCurrentFileUrl();
    if (url.isEmpty()) {
        return;
    }
    const QUrl target = getTargetUrl(QUrl(url));
    // The converted page is the one page that may call back into the view.
    m_browserView->setTrustedOrigin(target);
    m_browserView->load(target);
}

void KivoDynamicPPTView::initCanvas() {
    if (m_ui->replaceCanvasView(m_canvas.data(), this)) {
        onCanvasClickedModeChanged(m_canvas->isClickedMode());
    }
}

// Replays the whiteboard's stored animation state once, when the slides have reached exactly the
// page and step it names. The early returns leave m_animationReplayed false, so later page and
// step reports try again until it matches.
void KivoDynamicPPTView::initH5ExtraAnimation() {
    KivoWhiteboard* board = m_whiteboard.data();
    if (!board || m_animationReplayed) {
        return;
    }
    const QString text = board->initH5Extra();
    if (text.isEmpty()) {
        return;
    }
    int page = 0;
    int step = 0;
    if (!readH5Target(text, &page, &step)) {
        return;
    }
    if (page == int(m_currentPage) && step == m_currentStep) {
        KIVO_WB_INFO(Log::DynamicPPTView())
            << "id:" << whiteboardId() << "------------------------触发初始化动画" << text;
        triggerElementsClick(text);
        m_animationReplayed = true;
    }
}

// Makes at most one move towards m_expectedStep; the page's report then calls it again. From step
// 1 with 3 expected it runs nextStep(false), gets a report of 2, runs it once more, gets 3 and
// stops. An expected step of -1 means nothing is being followed.
void KivoDynamicPPTView::gotoStepOnce() {
    KIVO_WB_INFO(Log::DynamicPPTView()) << "entry";
    if (!m_ready || m_expectedStep == -1) {
        return;
    }
    if (m_currentStep < m_expectedStep) {
        nextStep(false);
    } else if (m_currentStep == m_expectedStep) {
        initH5ExtraAnimation();
    } else {
        prevStep(false);
    }
}

void KivoDynamicPPTView::evaluateIfNeedInitH5() {
    // Both flags stay set, so when another URL is loaded later its loadEnd alone is enough to
    // start the new page.
    if (m_loadEnded && m_objectRegistered) {
        KIVO_WB_INFO(Log::DynamicPPTView()) << "id:" << whiteboardId() << "initPlatform";
        runScript(QString::fromLatin1(kStartPage).arg(kPagePlatform));
        m_browserView->setZoomLevel(kPageZoomLevel);
    } else {
        KIVO_WB_WARNING(Log::DynamicPPTView()) << "id: " << whiteboardId() << "h5 not init...";
    }
}

// Sends an empty element text to the whiteboard, since the element last clicked belongs to the
// page being left. onWhiteboardH5ExtraChanged ignores empty text, so clearing replays no click.
void KivoDynamicPPTView::clearH5ExtraOnLocalPageChanged() {
    if (m_ready) {
        onJSCurrentElementChanged(QString());
    }
}

void KivoDynamicPPTView::runScript(const QString& script) {
    m_browserView->runJavaScript(script);
}

// The text goes in as a quoted literal, so quotes or line breaks within it cannot end the argument
// early.
void KivoDynamicPPTView::triggerElementsClick(const QString& text) {
    runScript(QStringLiteral("triggerElementsClick(%1);").arg(javaScriptStringLiteral(text)));
}

// The qualified call is essential: a plain currentPage() would return the slide browser's page,
// and the checks that compare the two would always agree.
int KivoDynamicPPTView::whiteboardPage() {
    return KivoCoursewareView::currentPage();
}

quint64 KivoDynamicPPTView::whiteboardId() {
    KivoWhiteboard* board = m_whiteboard.data();
    return board ? quint64(board->id) : 0;
}

}  // namespace KIVOWHITEBOARDVIEW
