/*
 * Shows page numbers, a sheet box, zoom controls and the canvas tool button, and keeps them in
 * step with an attached pagination model. The model's actions are attached to the buttons; its
 * refreshUI signal runs refresh(), which picks the page of the stack, shows parts by feature bits
 * and lays out the widths. adjustSize() then fixes the bar's own width and reports it. Zoom takes
 * a separate path: steps and list clicks meet in chooseZoomRow() and go on to a manager, while
 * factors reported by managers change only the display. Both directions share the list view's
 * current row as the zoom state.
 */
#include "ui/in_room/top_toolbar/pagination/t_courseware_page_toolbar.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/log/preformatted_line.h"
#include "common/widgets/caption_fit.h"
#include "common/widgets/style_property.h"
#include "common/wordings/kivo_wordings.h"
#include "interfaces/managers/it_share_courseware_mgr.h"
#include "interfaces/managers/it_share_mgr.h"
#include "interfaces/managers/it_sharing_screen_ui_mgr.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "platform/widget_toolkit/kivo_editable_tool_button.h"
#include "platform/widget_toolkit/kivo_float_scroll_bar.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_themer.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "platform/widget_toolkit/kivo_window_shadow_effect.h"
#include "ui/in_room/top_toolbar/pagination/t_courseware_pagination_model.h"
#include "ui/in_room/top_toolbar/pagination/t_courseware_pagination_model_p.h"
#include "ui/in_room/top_toolbar/pagination/t_courseware_sheet_combox.h"

namespace sorvel::inroom::ui {

namespace {

constexpr char kLogTag[] = "Page Toolbar";
constexpr int kFlipButtonWidth = 20;
// The least width; separatorWidth() returns more when the slash needs it in its font.
constexpr int kSeparatorWidth = 4;
// The numbers row's two spacings of 4 before the separator.
constexpr int kNumbersGaps = 8;
constexpr int kSheetPageWidth = 102;

// Widths for one range of page counts. The current page and the count each get field; label is for
// the read-only text, before 6 more pixels are added. reference is not applied to a widget:
// layoutByPageCount() compares the numbers frame's former width with it.
struct DigitWidths {
    int field;
    int reference;
    int label;
};

// Goes by the digits of the count: 9 pages give fields of 18, 10 pages give 26. Zero falls in the
// first range, and everything from 1000 on shares the last.
DigitWidths widthsFor(int count) {
    if (count < 10)
        return {18, 48, 44};
    if (count < 100)
        return {26, 62, 58};
    if (count < 1000)
        return {34, 80, 70};
    return {42, 96, 84};
}

// A share without sheet names, or no share at all, is treated as paged content.
bool isSpreadsheet(const TShareModel* share) {
    return share && share->getContentType() == kShareContentFile &&
           !share->getFileMetaData().sheetNameList.isEmpty();
}

// The zoom text of a factor: 2.3 reads "230%", not a truncated "229%".
QString zoomText(double factor) {
    return QStringLiteral("%1%").arg(qRound(factor * 100));
}

// "230%" gives 2.3. Without a percent sign indexOf() returns -1 and left(-1) keeps the whole text,
// so "150" gives 1.5; text that is no number gives 0.
double zoomFactor(const QString& text) {
    return text.left(text.indexOf(QLatin1Char('%'))).toDouble() / 100.0;
}

// The bar keeps no pointer to its lines: later code finds them by this name through findChild(),
// and a renamed line would silently stop being shown and hidden.
QFrame* verticalLine(QWidget* parent, const QString& name) {
    auto* line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShadow(QFrame::Plain);
    line->setFrameShape(QFrame::VLine);
    line->setFixedSize(1, 14);
    return line;
}

KivoToolButton* iconButton(const char* icon, QWidget* parent, const QString& name) {
    auto* button = new KivoToolButton(name, parent);
    button->setIconName(QString::fromLatin1(icon));
    // The flip buttons' width is also a term of the sum in layoutByPageCount(), so the two must
    // change together.
    button->setFixedSize(kFlipButtonWidth, 32);
    return button;
}

}  // namespace

// Centres the entries in the zoom list; all other roles come from the string list.
QVariant TZoomValuesModel::data(const QModelIndex& index, int role) const {
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignHCenter | Qt::AlignVCenter);
    return QStringListModel::data(index, role);
}

// The widgets and state behind the bar. Without a model, features() is 0 and operate() is false,
// so code that asks them needs no null check of its own; modelPrivate() however returns null then.
class TCoursewarePageToolBarPrivate {
  public:
    explicit TCoursewarePageToolBarPrivate(TCoursewarePageToolBar* bar);
    ~TCoursewarePageToolBarPrivate() {
        // The list is a window of its own without a parent, so the bar's child cleanup would not
        // reach it.
        if (zoomList)
            zoomList->deleteLater();
    }

    TCoursewarePaginationModelPrivate* modelPrivate() const {
        return model ? model->d_func() : nullptr;
    }
    int features() const { return model ? model->features() : 0; }
    bool operate() const {
        return features() & TCoursewarePaginationModel::kPaginationFeaturePageOperate;
    }
    void refresh();
    void reset();
    bool layoutByPageCount(int count);
    // The separator's width: at least its text in the font it shows it in.
    int separatorWidth() const;
    void adjustWidthByPageCount();
    void adjustSize();
    void setCanvasToolAction(QAction* action);
    void chooseZoomRow(const QModelIndex& index);
    // The row one zoom step takes from the shown value; -1 when none.
    int zoomStepRow(bool in) const;
    void stepZoom(bool in);
    // Shows the zoom and greys a step button that has no further value.
    void showZoom(const QString& text);
    void toggleZoomList();

    QPointer<TCoursewarePaginationModel> model;
    QFrame* pageContainer = nullptr;
    QStackedLayout* pageStack = nullptr;
    // The width for page 0 of the stack, kept even while another page is showing so that switching
    // back can apply it.
    int pageContainerWidth = 0;
    // The page count of the last layout, for a layout again in a new font.
    int laidOutPages = 1;
    QLabel* displayLabel = nullptr;
    TCoursewareSheetCombox* sheets = nullptr;
    KivoToolButton* previous = nullptr;
    KivoToolButton* next = nullptr;
    QFrame* numbers = nullptr;
    KivoEditableToolButton* currentPage = nullptr;
    QIntValidator* validator = nullptr;
    KivoToolButton* separator = nullptr;
    KivoToolButton* count = nullptr;
    TCoursewarePageToolBar::ViewMode viewMode = TCoursewarePageToolBar::kViewModeCourseware;
    KivoToolButton* canvasTool = nullptr;
    QFrame* zoomContainer = nullptr;
    KivoToolButton* zoomOut = nullptr;
    KivoToolButton* zoomIn = nullptr;
    KivoToolButton* zoomSelector = nullptr;
    // Not owned: the caller may delete the list of values at any time, and the pointer then turns
    // null.
    QPointer<QStringListModel> zoomValues;
    QPointer<QWidget> zoomList;
    QListView* zoomView = nullptr;
    TCoursewarePageToolBar* q;
};

TCoursewarePageToolBarPrivate::TCoursewarePageToolBarPrivate(TCoursewarePageToolBar* bar)
    : q(bar) {}

TCoursewarePageToolBar::TCoursewarePageToolBar(QWidget* parent)
    : KivoWidget(QStringLiteral("courseware_pagination"), parent),
      d(std::make_unique<TCoursewarePageToolBarPrivate>(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    d->pageContainer = new QFrame(this);
    d->pageContainer->setObjectName(QStringLiteral("pagination_container"));
    d->pageContainer->setFixedHeight(32);
    d->pageContainer->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    d->pageContainer->setContentsMargins(0, 0, 0, 0);

    d->numbers = new QFrame(d->pageContainer);
    d->numbers->setAttribute(Qt::WA_TranslucentBackground);
    d->currentPage = new KivoEditableToolButton(QStringLiteral("page_current"), d->numbers);
    d->currentPage->setEditModeEvent(QEvent::MouseButtonRelease);
    d->currentPage->lineEdit()->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    d->currentPage->setFixedSize(18, 20);
    // Only page 1 is accepted until layoutByPageCount() sets the range to the real count.
    d->validator = new QIntValidator(1, 1, d->currentPage);
    d->currentPage->setValidator(d->validator);
    d->separator = new KivoToolButton(QStringLiteral("page_separator"), d->numbers);
    d->separator->setAttribute(Qt::WA_TranslucentBackground);
    d->separator->setText(QStringLiteral("/"));
    d->separator->setFixedSize(kSeparatorWidth, 20);
    d->separator->setEnabled(false);
    d->count = new KivoToolButton(QStringLiteral("page_count"), d->numbers);
    d->count->setAttribute(Qt::WA_TranslucentBackground);
    d->count->setFixedSize(18, 20);
    d->count->setEnabled(false);
    auto* numbersRow = new QHBoxLayout(d->numbers);
    numbersRow->setContentsMargins(0, 0, 0, 0);
    numbersRow->setSpacing(0);
    numbersRow->addWidget(d->currentPage);
    // These two spacings are what kNumbersGaps adds up; a change here has to be made there too.
    numbersRow->addSpacing(4);
    numbersRow->addSpacing(4);
    numbersRow->addWidget(d->separator);
    numbersRow->addWidget(d->count);

    d->previous = iconButton(Theme::Icon::kDocumentPrevious, d->pageContainer,
                             QStringLiteral("page_previous"));
    d->next = iconButton(Theme::Icon::kDocumentNext, d->pageContainer, QStringLiteral("page_next"));
    auto* flip = new QFrame(this);
    flip->setContentsMargins(0, 0, 0, 0);
    flip->setStyleSheet(QStringLiteral("background:transparent;"));
    flip->setAttribute(Qt::WA_TranslucentBackground);
    auto* flipRow = new QHBoxLayout(flip);
    flipRow->setSpacing(0);
    flipRow->setContentsMargins(0, 0, 0, 0);
    flipRow->addWidget(d->previous);
    flipRow->addSpacing(4);
    flipRow->addWidget(d->numbers);
    flipRow->addSpacing(4);
    flipRow->addWidget(d->next);

    // Made without a parent, like the sheet box; adding them to the stack below gives them one.
    d->displayLabel = new QLabel;
    d->displayLabel->setObjectName(QStringLiteral("label_display_page"));
    d->displayLabel->setAlignment(Qt::AlignCenter);
    d->sheets = new TCoursewareSheetCombox;
    d->sheets->setObjectName(QStringLiteral("courseware_sheet"));
    d->pageStack = new QStackedLayout(d->pageContainer);
    d->pageStack->setSpacing(0);
    d->pageStack->setContentsMargins(0, 0, 6, 0);
    // The order fixes the indexes used as plain numbers throughout: 0 for the flip buttons and
    // numbers, 1 for the read-only label, 2 for the sheet box.
    d->pageStack->addWidget(flip);
    d->pageStack->addWidget(d->displayLabel);
    d->pageStack->addWidget(d->sheets);
    // Connected after the pages are added: the first addWidget() already emits currentChanged, and
    // the handler's adjustSize() uses zoomContainer and canvasTool, which are created further
    // down. For that reason too, setCurrentIndex(0) below must find index 0 already current, so
    // that it emits nothing.
    connect(d->pageStack, &QStackedLayout::currentChanged, this, [this](int index) {
        if (index == 0)
            d->pageContainer->setFixedWidth(d->pageContainerWidth);
        else if (index == 1)
            d->pageContainer->adjustSize();
        else
            d->pageContainer->setFixedWidth(108);
        d->adjustSize();
    });
    d->pageStack->setCurrentIndex(0);

    d->canvasTool = new KivoToolButton(QStringLiteral("canvas_tool_button"), this);
    d->canvasTool->setIconName(QString::fromLatin1(Theme::Icon::kCanvasTool));
    d->canvasTool->setCheckable(true);
    d->canvasTool->setFixedSize(72, 22);
    d->canvasTool->setText(KivoWordings::m_marker);
    d->canvasTool->setProperty("is_checked", false);
    // clicked() is not emitted by setChecked(), so a state taken over from the action does not
    // come out as canvasToolButtonClicked().
    connect(d->canvasTool, &QToolButton::clicked, this, [this](bool checked) {
        sorvel_style::setStyleProperty(d->canvasTool, "is_checked", checked);
        emit canvasToolButtonClicked(checked);
    });

    d->zoomContainer = new QFrame(this);
    d->zoomContainer->setObjectName(QStringLiteral("zoom_container"));
    d->zoomContainer->setMouseTracking(true);
    // The width is the sum of the row inside: margin 6, button 20, selector 58, button 20, margin
    // 6 make 110.
    d->zoomContainer->setFixedSize(110, 32);
    d->zoomContainer->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    d->zoomOut = iconButton(Theme::Icon::kZoomOut, d->zoomContainer, QStringLiteral("zoom_out"));
    connect(d->zoomOut, &QToolButton::clicked, this, [this] { d->stepZoom(false); });
    d->zoomSelector = new KivoToolButton(QStringLiteral("zoom_selector"), d->zoomContainer);
    d->zoomSelector->setFixedSize(58, 32);
    d->zoomSelector->enableMenuArrow(true);
    d->zoomSelector->setMenuArrowSpacing(4);
    d->zoomSelector->setMenuArrowOffset(QPoint(2, 1));
    d->zoomSelector->setMenuArrowIconName(QString::fromLatin1(Theme::Icon::kListShow));

    d->zoomList = new QWidget;
    d->zoomList->setObjectName(QStringLiteral("container_listview_zoom_value"));
    d->zoomList->setFixedSize(110, 156);
    // As a popup it closes by itself on a click outside, without passing through toggleZoomList().
    d->zoomList->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    d->zoomView = new QListView(d->zoomList);
    // eventFilter() recognises the view by this name.
    d->zoomView->setObjectName(QStringLiteral("listview_zoom_value"));
    d->zoomView->setFixedSize(110, 156);
    d->zoomView->setFocusPolicy(Qt::NoFocus);
    d->zoomView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    d->zoomView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* scroll = new KivoFloatScrollBar(Qt::Vertical, d->zoomView);
    scroll->setObjectName(QStringLiteral("floatscrollbar_room"));
    scroll->setFixedWidth(6);
    scroll->move(0, 0);
    // A window without a parent inherits no style sheet from the bar, so the bar's sheet is
    // fetched and set on it directly. If the query fails, the list is left as it is.
    QString sheet;
    if (KivoThemer::instance()->queryStyleSheet(QStringLiteral("courseware_pagination"), sheet)) {
        d->zoomList->setStyleSheet(sheet);
        sorvel_style::repolish(d->zoomList);
    }
    // stepZoom() emits this same signal, so the step buttons and the list share one handler.
    connect(d->zoomView, &QListView::clicked, this,
            [this](const QModelIndex& index) { d->chooseZoomRow(index); });
    auto* zoomListRow = new QHBoxLayout(d->zoomList);
    zoomListRow->setSpacing(0);
    zoomListRow->setContentsMargins(0, 0, 0, 0);
    zoomListRow->addWidget(d->zoomView);
    new KivoWindowShadowEffect(d->zoomList, 8, false, false);
    d->zoomList->hide();

    connect(d->zoomSelector, &QToolButton::clicked, this, [this] { d->toggleZoomList(); });
    d->zoomIn = iconButton(Theme::Icon::kZoomIn, d->zoomContainer, QStringLiteral("zoom_in"));
    connect(d->zoomIn, &QToolButton::clicked, this, [this] { d->stepZoom(true); });
    auto* zoomRow = new QHBoxLayout;
    zoomRow->setSpacing(0);
    zoomRow->setContentsMargins(0, 0, 0, 0);
    zoomRow->addWidget(d->zoomOut);
    zoomRow->addWidget(d->zoomSelector);
    zoomRow->addWidget(d->zoomIn);
    auto* zoomColumn = new QVBoxLayout(d->zoomContainer);
    zoomColumn->setSpacing(0);
    zoomColumn->setContentsMargins(6, 0, 6, 0);
    zoomColumn->addLayout(zoomRow);

    auto* row = new QHBoxLayout(this);
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(d->pageContainer);
    row->addWidget(verticalLine(this, QStringLiteral("line")));
    row->addWidget(d->zoomContainer);
    row->addWidget(verticalLine(this, QStringLiteral("canvas_line")));
    row->addSpacing(12);
    row->addWidget(d->canvasTool);

    setFixedHeight(32);
    // There is no model yet; layoutByPageCount() then takes the branch for operable pages, which
    // gives the numbers and page 0 their first widths.
    d->layoutByPageCount(1);
    // The room's sheet gives the separator its font after this.
    caption_fit::onFontOrPaddingChange(d->separator, [this] {
        d->layoutByPageCount(d->laidOutPages);
        d->adjustSize();
    });
    d->canvasTool->hide();
    // Both managers report to one slot that does not look at the sender, so the factor reported
    // last is the one shown.
    context_helper::tconnect(TContextEngine::kContextTypeInMeeting,
                             QStringLiteral("Sorvel.ITShareCoursewareMgr"),
                             SIGNAL(scaleChanged(qreal)), this,
                             SLOT(updateScaleValueFromRemote(qreal)), Qt::UniqueConnection);
    context_helper::tconnect(TContextEngine::kContextTypeInMeeting,
                             QStringLiteral("Sorvel.ITSharingScreenUIMgr"),
                             SIGNAL(viewScaleFactorChanged(qreal)), this,
                             SLOT(updateScaleValueFromRemote(qreal)), Qt::UniqueConnection);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // eventFilter() acts on zoomView and canvasTool; events of the others go straight on to the
    // base class.
    for (QObject* watched :
         {static_cast<QObject*>(d->zoomView), static_cast<QObject*>(d->canvasTool),
          static_cast<QObject*>(d->pageContainer), static_cast<QObject*>(d->zoomContainer),
          static_cast<QObject*>(d->zoomList.data()), static_cast<QObject*>(this)})
        watched->installEventFilter(this);
}

// Defined here, where TCoursewarePageToolBarPrivate is complete, as its unique_ptr needs the full
// type to delete it.
TCoursewarePageToolBar::~TCoursewarePageToolBar() = default;

int TCoursewarePageToolBar::pageStackIndex() const {
    return d->pageStack->currentIndex();
}

QWidget* TCoursewarePageToolBar::zoomListContainer() const {
    return d->zoomList;
}

// Attaching the current model again does nothing, and null only detaches. The former model is cut
// off before the new one is stored, because detach() works on d->model.
void TCoursewarePageToolBar::attach(TCoursewarePaginationModel* model) {
    if (model == d->model && model)
        return;
    detach();
    if (!model)
        return;
    d->model = model;
    // A QPointer is already null when its object emits destroyed(), which is why a null d->model
    // counts as a match as well.
    connect(model, &QObject::destroyed, this, [this](QObject* gone) {
        if (gone == d->model.data() || d->model.isNull())
            d->reset();
        else
            HALLA_WARN_LINE(kLogTag, "model is not the sender");
    });
    TCoursewarePaginationModelPrivate* p = model->d_func();
    d->next->attachAction(p->nextPageAction());
    d->previous->attachAction(p->prevPageAction());
    d->currentPage->attachAction(p->currentPageAction());
    d->count->attachAction(p->pageCountAction());
    connect(p->pageCountAction(), &QAction::changed, this,
            &TCoursewarePageToolBar::onPageCountChanged);
    // Needs d->model to be set by now: setCanvasToolAction() returns at once without a model.
    d->setCanvasToolAction(p->canvasToolAction());
    connect(p, &TCoursewarePaginationModelPrivate::endCurrentPageEditUI, this,
            [this] { d->currentPage->clearFocus(); });
    connect(p, &TCoursewarePaginationModelPrivate::adjustPageToolbarWidth, this,
            [this](int pageCount, int currentPage, bool) {
                onAdjustPageToolbarWidth(pageCount, currentPage);
            });
    connect(p, &TCoursewarePaginationModelPrivate::excelSheetSwitchFromRemote, this,
            &TCoursewarePageToolBar::onExcelSheetSwitchFromRemote);
    connect(p, &TCoursewarePaginationModelPrivate::refreshUI, this, [this] { d->refresh(); });
    // The way back from the sheet box to the model. refresh() blocks the box's signals so that
    // filling it does not ask the model for a sheet.
    connect(d->sheets, &TCoursewareSheetCombox::currentSheetChanged, model,
            &TCoursewarePaginationModel::switchExcelSheet);
    // Last, so that the bar takes over the model's present state and not only its later changes.
    d->refresh();
}

// Does nothing for a model that was destroyed, since the QPointer is null by then; the destroyed
// handler has called reset() in that case.
void TCoursewarePageToolBar::detach() {
    if (!d->model)
        return;
    disconnect(d->model, nullptr, this, nullptr);
    disconnect(d->model->d_func(), nullptr, this, nullptr);
    // The actions are senders of their own, so the two calls above do not cover them.
    for (QAction* action :
         {d->model->d_func()->pageCountAction(), d->model->d_func()->canvasToolAction()})
        disconnect(action, nullptr, this, nullptr);
    // Here the model is the receiver and the sheet box the sender, hence the other order of
    // arguments.
    disconnect(d->sheets, nullptr, d->model, nullptr);
    d->reset();
}

void TCoursewarePageToolBarPrivate::reset() {
    next->hide();
    previous->hide();
    currentPage->attachAction(nullptr);
    currentPage->setText(QStringLiteral("-"));
    currentPage->setReadOnly(true);
    count->setText(QStringLiteral("-"));
    displayLabel->setText(QStringLiteral("-"));
    canvasTool->hide();
    // Cleared before adjustSize(), which then leaves the canvas tool button out of the width.
    model = nullptr;
    adjustSize();
}

void TCoursewarePageToolBarPrivate::setCanvasToolAction(QAction* action) {
    if (!canvasTool || !model || canvasTool->attachedAction() == action)
        return;
    // The old action would otherwise go on setting the button's state after it was replaced.
    if (QAction* old = canvasTool->attachedAction())
        QObject::disconnect(old, nullptr, q, nullptr);
    if (action) {
        QObject::connect(action, &QAction::changed, q, [this, action] {
            if (action->isChecked() != canvasTool->isChecked()) {
                // The button only follows the action here. With its signals blocked, the change is
                // not reported as a toggle of its own.
                const bool blocked = canvasTool->blockSignals(true);
                canvasTool->setChecked(action->isChecked());
                canvasTool->blockSignals(blocked);
            }
        });
    }
    canvasTool->attachAction(action);
    canvasTool->setText(KivoWordings::m_marker);
    // Needs both the feature bit and an action. This ignores the view mode, which refresh() and
    // changeViewMode() take into account.
    const bool visible =
        (features() & TCoursewarePaginationModel::kPaginationFeatureCanvasTool) && action;
    canvasTool->setVisible(visible);
    if (auto* line = q->findChild<QFrame*>(QStringLiteral("canvas_line")))
        line->setVisible(visible);
}

// Brings the bar in line with the model: first the stack page, then which parts are visible, then
// the widths. changed collects whether a part appeared or vanished and decides at the end whether
// the bar itself is resized.
void TCoursewarePageToolBarPrivate::refresh() {
    if (!model)
        return;
    const int bits = features();
    const bool canOperate = operate();
    bool changed = false;
    // Operable pages get the flip buttons, others the plain label; a spreadsheet overrides both
    // with the sheet box.
    int page = canOperate ? 0 : 1;
    const TShareModelSharedPointer share = modelPrivate()->coursewareShareModel();
    if (isSpreadsheet(share.data())) {
        page = 2;
        const bool blocked = sheets->blockSignals(true);
        sheets->setSheetList(share->getFileMetaData().sheetNameList);
        // The share counts its sheets from 1 and the box from 0: sheet 3 is entry 2.
        sheets->setCurrentSheet(share->getSheetIndex() - 1);
        sheets->blockSignals(blocked);
    }
    HALLA_INFO << "pageStackIndex:" << page;
    // If the index changes, the currentChanged handler sets the container's width and resizes the
    // bar before the visibility below is settled; the end of this method corrects that.
    pageStack->setCurrentIndex(page);

    const bool zoom = bits & TCoursewarePaginationModel::kPaginationFeatureZoom;
    // Compared before setVisible(), or no difference would be left to see. isVisibleTo() gives the
    // part's own state even while the bar itself is hidden, where isVisible() would be false.
    changed = zoomContainer->isVisibleTo(q) != zoom;
    zoomContainer->setVisible(zoom);
    const bool canvas = bits & TCoursewarePaginationModel::kPaginationFeatureCanvasTool;
    changed = changed || canvasTool->isVisibleTo(q) != canvas;
    canvasTool->setVisible(canvas && viewMode == TCoursewarePageToolBar::kViewModeCourseware);
    if (auto* line = q->findChild<QFrame*>(QStringLiteral("canvas_line")))
        line->setVisible(canvasTool->isVisibleTo(q));
    changed =
        changed || next->isVisibleTo(q) != canOperate || previous->isVisibleTo(q) != canOperate;
    const bool display = bits & TCoursewarePaginationModel::kPaginationFeaturePageDisplay;
    HALLA_INFO << "features:" << bits;
    HALLA_INFO << "pageContainerPtr:" << display << canOperate << viewMode;
    pageContainer->setVisible((display || canOperate) &&
                              viewMode == TCoursewarePageToolBar::kViewModeCourseware);

    // The number is taken from the action's data; its text is used for display.
    const int pages = modelPrivate()->pageCountAction()->data().toInt();
    sheets->setReadOnly(!canOperate);
    if (canOperate) {
        next->show();
        previous->show();
        currentPage->clearFocus();
        currentPage->setVisible(display);
        currentPage->setReadOnly(false);
        sorvel_style::setStyleProperty(currentPage->lineEdit(), "enable_border", "true");
        sorvel_style::setStyleProperty(currentPage, "enable_border", "true");
        count->setEnabled(false);
    } else {
        next->hide();
        previous->hide();
        currentPage->setReadOnly(true);
    }
    // Has an effect on the label page alone. A current page text that is no number, such as "-",
    // counts as 0.
    q->onAdjustPageToolbarWidth(pages, currentPage->text().toInt());
    // A count of 0 keeps the last layout. The result is needed only while changed is false; the
    // call that follows lays out in either case.
    if (pages != 0 && !changed)
        changed = layoutByPageCount(pages);
    adjustWidthByPageCount();
    if (changed)
        adjustSize();
}

// Sets the widths that depend on the number of digits and returns whether the caller should resize
// the bar. It does not call adjustSize() itself.
bool TCoursewarePageToolBarPrivate::layoutByPageCount(int pages) {
    const DigitWidths widths = widthsFor(pages);
    // Stored even when the sheet page returns early below, so that a font change lays out with the
    // latest count.
    laidOutPages = pages;
    if (operate() || !model) {
        if (pageStack->currentIndex() == 2)
            return false;
        const int before = numbers->width();
        // With 0 pages the range stays 1 to 1, since a range of 1 to 0 would accept nothing.
        validator->setRange(1, qMax(1, pages));
        currentPage->setFixedWidth(widths.field);
        count->setFixedWidth(widths.field);
        const int slash = separatorWidth();
        separator->setFixedWidth(slash);
        // The frame holds its row's gaps too, or the count is cut.
        const int numbersWidth = widths.field + kNumbersGaps + slash + widths.field;
        numbers->setFixedWidth(numbersWidth);
        // The flip row from left to right, then the stack's right margin of 6. For 5 pages and a
        // slash of 4 the numbers take 18 + 8 + 4 + 18 = 48 and the container 20 + 4 + 48 + 4 + 20
        // + 6 = 102; for 250 pages they take 80 and 134.
        pageContainerWidth = kFlipButtonWidth + 4 + numbersWidth + 4 + kFlipButtonWidth + 6;
        // While another page is showing, its width must stay; the currentChanged handler applies
        // the stored value on the way back to page 0.
        if (pageStack->currentIndex() == 0)
            pageContainer->setFixedWidth(pageContainerWidth);
        return before != widths.reference;
    }
    if (pageStack->currentIndex() == 2) {
        pageContainer->setFixedWidth(kSheetPageWidth);
    } else {
        // For 12 pages the label and its container are 58 + 6 = 64 wide.
        displayLabel->setFixedWidth(widths.label + 6);
        pageContainer->setFixedWidth(widths.label + 6);
    }
    return true;
}

int TCoursewarePageToolBarPrivate::separatorWidth() const {
    const QMargins margins = separator->contentsMargins();
    // The size Qt lays the text out in, as the button draws it.
    const QFontMetrics metrics(separator->font());
    const int text = metrics.size(Qt::TextShowMnemonic, separator->text()).width();
    // Text 7 wide with margins of 1 on both sides gives 9; text 2 wide without margins stays at
    // the least width of 4.
    return qMax(kSeparatorWidth, text + margins.left() + margins.right());
}

void TCoursewarePageToolBarPrivate::adjustWidthByPageCount() {
    if (!model)
        return;
    const int pages = modelPrivate()->pageCountAction()->data().toInt();
    if (pages != 0)
        layoutByPageCount(pages);
}

// Sets the inner widths only; the bar's own width follows at the next adjustSize().
void TCoursewarePageToolBar::adjustWidthByPageCount() {
    d->adjustWidthByPageCount();
}

// The bar has a fixed width, so it has to be summed up again after any part changed. The signal
// goes out at every call, even if the width stayed the same.
void TCoursewarePageToolBarPrivate::adjustSize() {
    zoomContainer->adjustSize();
    canvasTool->adjustSize();
    const int bits = features();
    const bool extra = model && (bits & (TCoursewarePaginationModel::kPaginationFeaturePageOperate |
                                         TCoursewarePaginationModel::kPaginationFeatureCanvasTool));
    int width = 0;
    switch (viewMode) {
        case TCoursewarePageToolBar::kViewModeCourseware:
            // With a page container of 102, a zoom container of 110 and a canvas tool of 72, the
            // bar is 102 + 110 + 2 = 214 wide, or 214 + 2 + 12 + 72 = 300 with the extra part. The
            // 12 is the row's spacing before the canvas tool and must match it.
            width = pageContainer->width() + zoomContainer->width() + 2 +
                    (extra ? 2 + 12 + canvasTool->width() : 0);
            break;
        case TCoursewarePageToolBar::kViewModeScreen:
        case TCoursewarePageToolBar::kViewModeAuxiliaryCamera:
            width = zoomContainer->width();
            break;
    }
    q->setFixedWidth(width);
    emit q->pageToolBarSizeChanged();
}

void TCoursewarePageToolBar::shrinkView() {
    d->sheets->closeListView();
}

// Writes the label whichever stack page is showing, so its text is already there when page 1 comes
// up.
void TCoursewarePageToolBar::onPageCountChanged() {
    if (!d->model)
        return;
    TCoursewarePaginationModelPrivate* p = d->modelPrivate();
    d->displayLabel->setText(
        QStringLiteral("%1/%2").arg(p->currentPageAction()->text(), p->pageCountAction()->text()));
}

void TCoursewarePageToolBar::onAdjustPageToolbarWidth(int pageCount, int currentPage) {
    if (d->pageStack->currentIndex() == 1)
        d->displayLabel->setText(QStringLiteral("%1/%2").arg(currentPage).arg(pageCount));
}

void TCoursewarePageToolBar::onExcelSheetSwitchFromRemote(TShareModelSharedPointer,
                                                          int excelIndex) {
    // The index counts from 1, as in refresh().
    d->sheets->setCurrentSheet(excelIndex - 1);
}

// The values must fall from top to bottom and end with 100%: zooming in goes to the row above, and
// the last row is made current while the text is set to 100%.
void TCoursewarePageToolBar::attachZoomValuesModel(QStringListModel* list) {
    if (list == d->zoomValues && list)
        return;
    detachZoomValuesModel();
    if (!list)
        return;
    d->zoomValues = list;
    connect(list, &QObject::destroyed, this, [this](QObject* gone) {
        if (gone == d->zoomValues.data() || d->zoomValues.isNull())
            detachZoomValuesModel();
    });
    if (!d->zoomList)
        return;
    d->zoomView->setModel(list);
    if (list->rowCount() > 0) {
        // The row is selected before showZoom(), which reads it to enable the step buttons. On the
        // last row there is nothing below, so zooming out is greyed.
        const bool blocked = d->zoomView->blockSignals(true);
        d->zoomView->setCurrentIndex(list->index(list->rowCount() - 1));
        d->zoomView->blockSignals(blocked);
    }
    d->showZoom(QStringLiteral("100%"));
}

void TCoursewarePageToolBar::detachZoomValuesModel() {
    if (!d->zoomValues)
        return;
    disconnect(d->zoomValues, nullptr, this, nullptr);
    // zoomStepRow() returns -1 from here on and chooseZoomRow() does nothing but log, until
    // another list is attached.
    d->zoomValues = nullptr;
}

void TCoursewarePageToolBarPrivate::toggleZoomList() {
    if (!zoomList)
        return;
    if (zoomList->isVisible()) {
        zoomList->hide();
        return;
    }
    // The container's position is relative to the bar, so the bar does the mapping. The list is
    // centred under the container; with both 110 wide, their left edges meet.
    const QPoint corner = q->mapToGlobal(zoomContainer->pos());
    zoomList->move(corner.x() + zoomContainer->width() / 2 - zoomList->width() / 2,
                   corner.y() + zoomContainer->height());
    zoomList->show();
}

void TCoursewarePageToolBarPrivate::chooseZoomRow(const QModelIndex& index) {
    if (!zoomValues) {
        HALLA_LINE(kLogTag, "model is nullptr, zoom fail");
        return;
    }
    const QString text = zoomValues->stringList().value(index.row());
    HALLA_LINE(kLogTag, "index:(%d,%d), zoomValue:%s", index.row(), index.column(),
               text.toUtf8().constData());
    // Relies on the view's current row being the chosen one already, as showZoom() judges the step
    // buttons by it.
    showZoom(text);
    q->onLocalZoomValueChanged(zoomFactor(text));
    if (zoomList)
        zoomList->hide();
}

int TCoursewarePageToolBarPrivate::zoomStepRow(bool in) const {
    if (!zoomList || !zoomValues)
        return -1;
    const QStringList values = zoomValues->stringList();
    const int row = zoomView->currentIndex().isValid() ? zoomView->currentIndex().row() : -1;
    if (row >= 0) {
        // Rows further up hold larger factors. At either end of the list the answer is -1, which
        // showZoom() turns into a disabled button.
        if (in)
            return row > 0 ? row - 1 : -1;
        return row < values.size() - 1 ? row + 1 : -1;
    }
    // No row (a remote value not in the list): the nearest entry in the
    // asked direction from the shown value.
    const double shown = zoomFactor(zoomSelector->text());
    // Shown 230% with the list 400%, 300%, 200%, 100%: zooming in finds 300% in row 1, zooming out
    // 200% in row 2. An entry equal to the shown value is passed over, as the step would change
    // nothing.
    int best = -1;
    for (int i = 0; i < values.size(); ++i) {
        const double value = zoomFactor(values.at(i));
        const bool wanted = in ? value > shown : value < shown;
        if (!wanted)
            continue;
        if (best < 0 ||
            (in ? value < zoomFactor(values.at(best)) : value > zoomFactor(values.at(best))))
            best = i;
    }
    return best;
}

void TCoursewarePageToolBarPrivate::stepZoom(bool in) {
    const int row = zoomStepRow(in);
    if (row < 0)
        return;
    const QModelIndex index = zoomValues->index(row);
    // Before the signal, because its handler reads the current row.
    zoomView->setCurrentIndex(index);
    // Sent as if the row had been clicked, so that a step shows, applies and logs the zoom just as
    // a choice from the list does.
    emit zoomView->clicked(index);
}

void TCoursewarePageToolBarPrivate::showZoom(const QString& text) {
    // The text comes first: when no row is current, zoomStepRow() starts from the text on the
    // selector.
    zoomSelector->setText(text);
    zoomOut->setEnabled(zoomStepRow(false) >= 0);
    zoomIn->setEnabled(zoomStepRow(true) >= 0);
}

// Hands a factor chosen in this bar to the manager responsible for the current share. Without a
// share, or without that manager, nothing is applied.
void TCoursewarePageToolBar::onLocalZoomValueChanged(double value) {
    const auto* shares = context_helper::inMeetingInstance<ITShareMgr>();
    const TShareModelSharedPointer share =
        shares ? shares->currentShareModel() : TShareModelSharedPointer();
    if (!share) {
        HALLA_INFO << "share model is null";
        return;
    }
    const auto* members = context_helper::servicesInstance<ITMemberListService>();
    const TMemberModelSharedPointer me =
        members ? members->currentMember() : TMemberModelSharedPointer();
    // If the current member is not known, the share counts as someone else's.
    const bool others = !me || share->getCreatorID() != me->id();
    // The viewer's managers are used only for a screen or camera that someone else shares. One's
    // own screen or camera falls through to the courseware manager, together with all other
    // content.
    if (share->getContentType() == kShareContentScreen && others) {
        if (auto* screen = context_helper::inMeetingInstance<ITSharingScreenUIMgr>())
            screen->setScaleFactor(value);
    } else if (share->getContentType() == kShareContentAuxiliaryCamera && others) {
        if (auto* camera = context_helper::inMeetingInstance<ITAuxiliaryCameraUIMgr>())
            camera->setScaleFactor(value);
    } else if (auto* courseware = context_helper::inMeetingInstance<ITShareCoursewareMgr>()) {
        courseware->setScaleFactor(value);
        courseware->setScaleXOffset(0.5);
        courseware->setScaleYOffset(0.5);
    }
}

// Takes over a factor reported by a manager. It changes the display and sends nothing back, so
// local and reported changes cannot chase each other.
void TCoursewarePageToolBar::updateScaleValueFromRemote(qreal value) {
    HALLA_LINE(kLogTag, "value:%f", value);
    if (!d->zoomList || !d->zoomValues)
        return;
    const QStringList values = d->zoomValues->stringList();
    const QModelIndex current = d->zoomView->currentIndex();
    // Without a current row this is empty, so the text differs and the display is updated.
    const QString shown = current.isValid() ? values.value(current.row()) : QString();
    const QString text = zoomText(value);
    // A factor that was just chosen here and is then reported back ends at this point.
    if (text == shown)
        return;
    const int row = values.indexOf(text);
    const bool blocked = d->zoomView->blockSignals(true);
    // A factor that is not in the list, such as 230% between 200% and 300%, leaves no row current;
    // zoomStepRow() then searches by value.
    d->zoomView->setCurrentIndex(row >= 0 ? d->zoomValues->index(row) : QModelIndex());
    d->zoomView->blockSignals(blocked);
    d->showZoom(text);
}

// Switches between the full courseware bar and the bare zoom controls used for a screen or camera.
void TCoursewarePageToolBar::changeViewMode(ViewMode mode) {
    d->viewMode = mode;
    const bool canOperate = d->model && d->operate();
    HALLA_INFO << "pageContainerPtr mode: " << mode;
    d->pageContainer->setVisible(mode == kViewModeCourseware);
    if (auto* line = findChild<QFrame*>(QStringLiteral("line")))
        line->setVisible(mode == kViewModeCourseware);
    d->zoomContainer->show();
    d->canvasTool->setVisible(mode == kViewModeCourseware && canOperate);
    if (auto* line = findChild<QFrame*>(QStringLiteral("canvas_line")))
        line->setVisible(mode == kViewModeCourseware && canOperate);
    // Each mode has its factor in a manager of its own, so the text and row of the former mode no
    // longer apply. If the manager is not there, the bar shows 100%.
    double scale = 1;
    if (mode == kViewModeCourseware) {
        if (auto* courseware = context_helper::inMeetingInstance<ITShareCoursewareMgr>())
            scale = courseware->scaleFactor();
    } else if (mode == kViewModeAuxiliaryCamera) {
        if (auto* camera = context_helper::inMeetingInstance<ITAuxiliaryCameraUIMgr>())
            scale = camera->scaleFactor();
    } else if (auto* screen = context_helper::inMeetingInstance<ITSharingScreenUIMgr>()) {
        scale = screen->scaleFactor();
    }
    updateScaleValueFromRemote(scale);
    // After the parts have been shown or hidden, since the width depends on the mode stored above.
    d->adjustSize();
}

bool TCoursewarePageToolBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched->objectName() == QLatin1String("listview_zoom_value")) {
        // The arrow follows the list's own show and hide events and not toggleZoomList(), so it
        // also turns back when the popup closes by itself.
        if (event->type() == QEvent::Show)
            d->zoomSelector->setMenuArrowIconName(QString::fromLatin1(Theme::Icon::kListHide));
        else if (event->type() == QEvent::Hide)
            d->zoomSelector->setMenuArrowIconName(QString::fromLatin1(Theme::Icon::kListShow));
    } else if (watched == d->canvasTool) {
        // Keeps the line beside the canvas tool from standing alone, whichever code hides the
        // button.
        if (auto* line = findChild<QFrame*>(QStringLiteral("canvas_line"))) {
            if (event->type() == QEvent::Show)
                line->show();
            else if (event->type() == QEvent::Hide)
                line->hide();
        }
    }
    // No event is swallowed here; the base class decides.
    return KivoWidget::eventFilter(watched, event);
}

}  // namespace sorvel::inroom::ui
