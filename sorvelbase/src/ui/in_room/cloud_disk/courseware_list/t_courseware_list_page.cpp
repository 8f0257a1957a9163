/*
 * Builds the list panel and passes the user's wishes on as signals; it does not itself open,
 * rename, move or delete a document. The constructor only loads a style sheet, so initView must
 * run once before a proxy or actions are attached: the attaching methods do nothing while their
 * widget is missing. updateFileCount then chooses between table and empty picture and ends the
 * loading state. A right click runs through onCustomContextMenuRequested into popupMenu, which
 * asks the getters about the rows concerned. Because the menu's signals carry no index, the target
 * row is handed over beforehand through m_popupMenuIndexSetter.
 */
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_page.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/wordings/kivo_wordings.h"
#include "core_service/kivo_app_misc_service.h"
#include "core_service/kivo_core_service.h"
#include "core_service/kivo_preference.h"
#include "interfaces/managers/it_tooltip_ui_mgr.h"
#include "platform/widget_toolkit/kivo_float_scroll_bar.h"
#include "platform/widget_toolkit/kivo_indicator_wrapper.h"
#include "platform/widget_toolkit/kivo_menu.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_themer.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "platform/widget_toolkit/kivo_window_shadow_effect.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_folder_nav_bar.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_format_tipper.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_header_page.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_item_title_delegate.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_proxy_model.h"

namespace sorvel::inroom::ui {

namespace {

using Model = TCoursewareListModel;

// The texts themselves, not copies: the language may change after first use.
QString areaTitle(int area) {
    static const QString linked = QStringLiteral("关联云盘");
    static const QMap<int, const QString*> titles = {
        {TCoursewareListPage::kAreaPersonal, &KivoWordings::m_file_my_cloud_disk},
        {TCoursewareListPage::kAreaEnterprise, &KivoWordings::m_file_enterprise_cloud_disk},
        {TCoursewareListPage::kAreaGuest, &KivoWordings::m_file_my_cloud_disk},
        {TCoursewareListPage::kAreaLinked, &linked},
    };
    // An area that is not in the map gives a null pointer, which becomes an empty title.
    const QString* title = titles.value(area);
    return title != nullptr ? *title : QString();
}

// The page checks a row on a click in its first two columns; the default
// delegate would flip a click on the check box back at once.
class CheckColumnDelegate : public TCoursewareListCheckDelegate {
  public:
    using TCoursewareListCheckDelegate::TCoursewareListCheckDelegate;
    bool editorEvent(QEvent* event,
                     QAbstractItemModel* model,
                     const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
                // Reported as not handled; the view still emits clicked on the release, and
                // onSingleItemClicked then asks for the toggle. Other events, such as keys, go on
                // to the base delegate.
                return false;
            default:
                return TCoursewareListCheckDelegate::editorEvent(event, model, option, index);
        }
    }
};

// Allowed unless configured otherwise: a missing service, missing preference or unset value gives
// true, and only a value that converts to false denies. popupMenu asks this just for users who are
// not admins.
bool employeesMayDownload() {
    KivoAppMiscService* misc = KivoCoreService::instance()->appMiscService();
    if (misc == nullptr || misc->preference() == nullptr)
        return true;
    const QVariant value =
        misc->preference()->getServerConfig(KivoPreference::EnableEmployeeDownloadCompanyFile);
    return !value.isValid() || value.toBool();
}

int textWidth(const QWidget* widget, const QString& text) {
    return widget->fontMetrics().horizontalAdvance(text);
}

// The top bar's room for the line of a running save-as.
constexpr int kSaveProgressWidth = 200;

}  // namespace

TipLabel::TipLabel(QWidget* parent) : QWidget(parent) {
    // These flags make the label a window of its own although it has a parent, so move takes
    // screen coordinates while the parent still deletes it.
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::Popup);
    resize(100, 30);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_text = new QLabel(this);
    layout->addWidget(m_text);
    setStyleSheet(QStringLiteral(
        "QWidget#CToolTip {border: 2px solid green; background-color: skyblue;}"));
    setAttribute(Qt::WA_TranslucentBackground);
    m_text->setFixedHeight(30);
    m_text->setContentsMargins(10, 9, 10, 9);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setStyleSheet(QStringLiteral(
        "border-radius:4px; background-color:#2e3133; font-size:12px; color: #edf1fa;"));
    auto* shadow = new KivoWindowShadowEffect(this, 4, false, false);
    QColor background(QStringLiteral("#2e3133"));
    background.setAlphaF(0.3);
    shadow->setColor(background);
}

void TipLabel::showMessage(const QString& text, QPoint pos) {
    m_text->setText(text);
    // The 20 covers the label's left and right margins of 10 each. A text 100 pixels wide gives a
    // width of 120, and with pos.x() at 500 the tip starts at 440, centred on the point.
    const int width = m_text->fontMetrics().horizontalAdvance(text) + 20;
    m_text->setFixedWidth(width);
    setFixedWidth(width);
    move(pos.x() - width / 2, pos.y());
    show();
}

TCoursewareListPage::TCoursewareListPage(CloudDiskZoomType zoomType, QWidget* parent)
    : KivoWidget(QStringLiteral("courseware_list"), parent), m_zoomType(zoomType) {
    QString sheet;
    if (KivoThemer::instance()->queryStyleSheet(QStringLiteral("courseware_list"), sheet))
        setStyleSheet(sheet);
}

TCoursewareListPage::~TCoursewareListPage() = default;

void TCoursewareListPage::initView() {
    // setIsAdmin may be called before this method: the flag is kept and read here and again in
    // initBottomBar. Called later, it adjusts the finished bar itself.
    if (m_isAdmin) {
        HALLA_INFO << "have set accept drag drop";
        setAcceptDrops(true);
    }
    initTopBar();
    initContentView();
    auto* separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("list_view_bottom_separator"));
    separator->setFixedHeight(1);
    initBottomBar();

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_topBar);
    layout->addWidget(m_container);
    layout->addWidget(separator);
    layout->addWidget(m_bottomBar);
}

void TCoursewareListPage::initTopBar() {
    m_formatTipper = new TCoursewareListFormatTipper(this);
    m_formatTipper->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum);
    // The popup flag makes the tipper a separate window, which is why eventFilter places it in
    // screen coordinates.
    m_formatTipper->setWindowFlags(Qt::Popup);
    m_formatTipper->hide();

    m_topBar = new QFrame(this);
    m_topBar->setObjectName(QStringLiteral("list_header_container"));
    m_topBar->setFixedHeight(42);

    m_navBar = new TCoursewareListFolderNavBar(this);
    m_navBar->setTopLevelTitle(areaTitle(m_zoomType));
    connect(m_navBar, &TCoursewareListFolderNavBar::goToFolder, this,
            &TCoursewareListPage::folderOpenByIDRequest);

    m_saveProgress = new QLabel(m_topBar);
    m_saveProgress->setObjectName(QStringLiteral("save_progress_label"));
    m_saveProgress->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_saveProgress->hide();

    m_selectedCount = new QLabel(m_topBar);
    m_selectedCount->setObjectName(QStringLiteral("selected_count_label"));
    m_selectedCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_supportTypes = new QPushButton(KivoWordings::m_file_support_types, m_topBar);
    m_supportTypes->setObjectName(QStringLiteral("support_file_button"));
    m_supportTypes->setFixedHeight(26);
    // Disabled so that it takes no clicks. Enter and Leave still reach a disabled widget, and
    // eventFilter shows and hides the format tipper on them.
    m_supportTypes->setEnabled(false);
    m_supportTypes->installEventFilter(this);

    auto* layout = new QHBoxLayout(m_topBar);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_navBar);
    layout->addStretch();
    layout->addWidget(m_saveProgress);
    layout->addSpacing(12);
    layout->addWidget(m_selectedCount);
    layout->addSpacing(12);
    layout->addWidget(m_supportTypes);
    layout->addSpacing(20);
}

void TCoursewareListPage::initContentView() {
    m_container = new QFrame(this);
    m_container->setObjectName(QStringLiteral("list_container"));
    m_container->setAttribute(Qt::WA_TranslucentBackground);
    m_container->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_container, &QWidget::customContextMenuRequested, this,
            &TCoursewareListPage::onCustomContextMenuRequested);

    m_tableView = new QTableView(m_container);
    // No click or key opens an editor; renaming starts only from the direct edit call in onRename,
    // which leaves presses on a title free to mean open.
    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without tracking, pointer moves with no button held would not reach the delegates, and those
    // moves are how a delegate can notice a pointer over a cell.
    m_tableView->setMouseTracking(true);
    m_tableView->setShowGrid(false);
    m_tableView->setSortingEnabled(true);
    m_tableView->setCornerButtonEnabled(false);
    m_tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tableView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_tableView->setAlternatingRowColors(true);
    m_tableView->setCursor(Qt::PointingHandCursor);
    m_tableView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tableView, &QWidget::customContextMenuRequested, this,
            &TCoursewareListPage::onCustomContextMenuRequested);
    connect(m_tableView, &QAbstractItemView::clicked, this,
            &TCoursewareListPage::onSingleItemClicked);
    // Mouse events of a table arrive at its viewport, so the filter has to sit there and not on
    // the table. The filter installed last runs first, so the page sees a double click before the
    // view acts on it.
    m_tableView->viewport()->installEventFilter(this);

    m_header = new TCoursewareListHeaderPage(Qt::Horizontal, m_tableView);
    m_tableView->setHorizontalHeader(m_header);
    connect(m_header, &TCoursewareListHeaderPage::checkStateChanged, this,
            &TCoursewareListPage::allCheckStateChanged);
    m_header->setHighlightSections(false);
    // The last visible column takes whatever width is left, so the widths set in attachTableModel
    // need not add up to the table's own.
    m_header->setStretchLastSection(true);
    m_header->setSectionResizeMode(QHeaderView::Fixed);
    m_header->setTabKeyNavigation(false);
    QHeaderView* vertical = m_tableView->verticalHeader();
    vertical->hide();
    vertical->setSectionResizeMode(QHeaderView::Fixed);
    vertical->setDefaultSectionSize(40);
    vertical->setTabKeyNavigation(false);

    // Must exist before the delegate is connected, because hideTip is wired straight to this
    // widget.
    m_tipLabel = new TipLabel(this);
    // Both column delegates get the page as parent, since a view does not take ownership of the
    // delegates it is given.
    m_titleDelegate = new TCoursewareListItemTitleDelegate(this);
    m_tableView->setItemDelegateForColumn(Model::kTitleColumn, m_titleDelegate);
    m_tableView->setItemDelegateForColumn(Model::kCheckColumn, new CheckColumnDelegate(this));
    connect(m_titleDelegate, &TCoursewareListItemTitleDelegate::itemOpenRequest, this,
            [this](const QModelIndex& index) {
                // The index is handed over before the signal, which carries none: its receiver has
                // to find the target already set. The argument is true from here and false from
                // the context menu.
                if (m_popupMenuIndexSetter)
                    m_popupMenuIndexSetter(index);
                emit itemOpenRequest(true);
            });
    connect(m_titleDelegate, &TCoursewareListItemTitleDelegate::popupTip, this,
            &TCoursewareListPage::showFailureTip);
    connect(m_titleDelegate, &TCoursewareListItemTitleDelegate::hideTip, m_tipLabel,
            &QWidget::hide);
    connect(m_titleDelegate, &TCoursewareListItemTitleDelegate::cancelCacheRequest, this,
            &TCoursewareListPage::cancelCacheRequest);
    connect(m_titleDelegate, &TCoursewareListItemTitleDelegate::reUploadRequest, this,
            &TCoursewareListPage::reUploadRequest);
    connect(m_titleDelegate, &TCoursewareListItemTitleDelegate::cancelUploadRequest, this,
            &TCoursewareListPage::cancelUploadRequest);
    connect(m_titleDelegate, &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                // The standard delegate closes with this hint on Escape and with other hints after
                // committing, so a finished rename is not reported as cancelled.
                if (hint == QAbstractItemDelegate::RevertModelCache)
                    emit titleEditCancelled();
            });

    auto* scrollBar = new KivoFloatScrollBar(Qt::Vertical, m_tableView);
    scrollBar->setObjectName(QStringLiteral("floatscrollbar_room"));
    scrollBar->setFixedWidth(6);

    m_emptyFrame = new QFrame(m_container);
    m_emptyFrame->setAttribute(Qt::WA_TranslucentBackground);
    // This frame covers the table when the folder is empty. A right click on it brings no row,
    // which can lead popupMenu to its new-folder entry.
    m_emptyFrame->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_emptyFrame, &QWidget::customContextMenuRequested, this,
            &TCoursewareListPage::onCustomContextMenuRequested);
    auto* emptyLayout = new QVBoxLayout(m_emptyFrame);
    emptyLayout->setSpacing(0);
    emptyLayout->setContentsMargins(0, 0, 0, 0);
    emptyLayout->addSpacing(76);
    auto* image = new QLabel(m_emptyFrame);
    image->setObjectName(QStringLiteral("list_placeholder_image_label"));
    image->setAlignment(Qt::AlignCenter);
    image->setPixmap(KivoThemer::instance()->truncateIcon(Theme::Icon::kDocumentEmpty));
    image->setFixedHeight(110);
    image->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    emptyLayout->addWidget(image);
    emptyLayout->addSpacing(10);
    auto* text = new QLabel(KivoWordings::m_file_my_file_empty, m_emptyFrame);
    text->setObjectName(QStringLiteral("list_placeholder_text_label"));
    text->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(text);
    emptyLayout->addStretch();

    m_contentStack = new QStackedLayout(m_container);
    m_contentStack->setSpacing(0);
    m_contentStack->setContentsMargins(0, 0, 0, 0);
    m_contentStack->addWidget(m_tableView);
    m_contentStack->addWidget(m_emptyFrame);
    // The empty picture stays in front until updateFileCount finds rows in the attached model.
    m_contentStack->setCurrentWidget(m_emptyFrame);
}

KivoToolButton* TCoursewareListPage::makeBottomButton(const char* icon, const char* name) {
    auto* button = new KivoToolButton(QString::fromLatin1(icon), m_bottomBar);
    button->setIconName(QString::fromLatin1(icon));
    button->setObjectName(QString::fromLatin1(name));
    button->setContentsMargins(12, 0, 12, 0);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setFixedHeight(30);
    QFont font = button->font();
    font.setPixelSize(14);
    button->setFont(font);
    return button;
}

void TCoursewareListPage::initBottomBar() {
    m_bottomBar = new QFrame(this);
    m_bottomBar->setFixedHeight(59);
    m_uploadMenu = new KivoMenu(this);
    m_uploadMenu->setFixedWidth(140);

    // A guest disk gets no new-folder and no move button. Those pointers stay null, so code that
    // uses them has to test first, as bindAction and popupMenu do.
    const bool folders = m_zoomType != kAreaGuest;
    m_uploadButton = makeBottomButton(Theme::Icon::kDiskUpload, "list_upload_button");
    // The table's log-upload text would name the wrong thing here.
    m_uploadButton->setText(KivoWordings::m_upload_file);
    m_uploadButton->setFixedWidth(textWidth(m_uploadButton, KivoWordings::m_upload_file) + 40);
    connect(m_uploadButton, &QToolButton::clicked, this,
            &TCoursewareListPage::onUploadButtonClicked);
    if (folders) {
        m_newDirButton =
            makeBottomButton(Theme::Icon::kCloudDiskFolderCreate, "list_new_dir_button");
        m_moveToButton =
            makeBottomButton(Theme::Icon::kCloudDiskFolderMoveTo, "list_move_to_dir_button");
    }
    m_deleteButton = makeBottomButton(Theme::Icon::kCloudDiskDeleteAll, "list_delete_button");

    auto* layout = new QHBoxLayout(m_bottomBar);
    layout->setAlignment(Qt::AlignVCenter);
    layout->setContentsMargins(16, 0, 0, 0);
    layout->setSpacing(14);
    // The list sets the order from left to right; null entries are the buttons a guest disk lacks.
    for (KivoToolButton* button : {m_uploadButton, m_newDirButton, m_moveToButton, m_deleteButton})
        if (button != nullptr)
            layout->addWidget(button);
    layout->addStretch();
    // A height of 0 takes the bar out of sight but keeps its buttons, so actions can be attached
    // for any user and setIsAdmin can bring the bar back.
    m_bottomBar->setFixedHeight(m_isAdmin ? 59 : 0);
}

void TCoursewareListPage::onUploadButtonClicked() {
    const QList<QAction*> actions = m_uploadMenu->actions();
    // With a single action there is nothing to choose, so it runs at once without a menu.
    if (actions.size() == 1) {
        actions.first()->trigger();
        return;
    }
    const QPoint corner = m_uploadButton->mapToGlobal(QPoint(0, 0));
    // popup places the menu's top left corner, so the menu is lifted by a height worked out from
    // its entries: 3 actions give 84 + 28 = 112 pixels above the button's top, and 8 to its left.
    // The menu's real size is not asked, so a change to the look of its entries has to be matched
    // here.
    m_uploadMenu->popup(corner - QPoint(8, 28 * actions.size() + 10 + 10 + 8));
}

void TCoursewareListPage::attachTableModel(TCoursewareListProxyModel* proxy) {
    // Attaching the same proxy again changes nothing, which keeps the current sort order and
    // column widths.
    if (m_tableView == nullptr || proxy == nullptr || m_tableView->model() == proxy)
        return;
    m_tableView->setModel(proxy);
    if (auto* source = qobject_cast<TCoursewareListModel*>(proxy->sourceModel())) {
        source->setTitleMaxLen(272);
        source->setFont(font());
    }
    // setModel installs a new selection model, so the connection can only be made after it. The
    // previous one is not deleted by setModel, and without the disconnect its changes would be
    // reported as well.
    disconnect(m_selectionConnection);
    m_selectionConnection =
        connect(m_tableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this](const QItemSelection& selected, const QItemSelection&) {
                    // A change that only deselects has an empty selected part and sends nothing.
                    // When several cells are added at once, just the first index is reported.
                    if (!selected.indexes().isEmpty())
                        emit selectionChanged(selected.indexes().first());
                });
    // The header's own lower limit has to go first, or it could refuse the 10 pixels of the spacer
    // column.
    m_header->setMinimumSectionSize(0);
    // Widths of columns 0 to 4, set after setModel because the header has no sections before it.
    // The title's 272 is also the number given to setTitleMaxLen above, so the two should change
    // together.
    const int widths[] = {10, 26, 272, 84, 148};
    for (int column = 0; column < 5; ++column)
        m_tableView->setColumnWidth(column, widths[column]);
    m_tableView->setColumnHidden(Model::kIdColumn, true);
    m_tableView->setColumnHidden(Model::kRawSizeColumn, true);
    m_tableView->sortByColumn(Model::kSizeColumn, Qt::AscendingOrder);
}

void TCoursewareListPage::updateFileCount(int total, int checked) {
    if (m_tableView == nullptr)
        return;
    // Counted on the attached model and not taken from total, so the choice of page follows what
    // the table can really show, even if the proxy holds rows back.
    const int rows = m_tableView->model() != nullptr ? m_tableView->model()->rowCount() : 0;
    HALLA_INFO << "courseware count:" << rows;
    // Each count update also ends the state begun by showLoadingTip and enables the page again.
    hideLoadingTip();
    m_contentStack->setCurrentWidget(rows != 0 ? static_cast<QWidget*>(m_tableView)
                                               : m_emptyFrame);
    m_selectedCount->setVisible(checked > 0);
    const QString text = KivoWordings::m_file_select_count_p.arg(checked);
    m_selectedCount->setText(text);
    if (!text.isEmpty())
        m_selectedCount->setFixedWidth(textWidth(m_selectedCount, text));
    // The header's box is set when the two counts agree: 3 of 3 sets it, 2 of 3 clears it.
    m_header->setCheckState(total == checked);
}

void TCoursewareListPage::setIsAdmin(bool isAdmin) {
    m_isAdmin = isAdmin;
    setAcceptDrops(isAdmin);
    if (m_bottomBar != nullptr)
        m_bottomBar->setFixedHeight(isAdmin ? 60 : 0);
}

void TCoursewareListPage::setUploadButtonVisible(bool visible) {
    if (m_uploadButton != nullptr)
        m_uploadButton->setVisible(visible);
}

bool TCoursewareListPage::uploadButtonVisible() const {
    // isHidden tells whether the button itself was hidden. isVisible would also turn false
    // whenever the page around it is not on screen.
    return m_uploadButton != nullptr && !m_uploadButton->isHidden();
}

// A menu does not take ownership of an added action, so whoever passes it must keep it alive. The
// number of actions added here decides whether a click on the upload button runs one directly or
// opens the menu.
void TCoursewareListPage::attachUploadAction(QAction* action) {
    if (m_uploadMenu != nullptr && action != nullptr)
        m_uploadMenu->addAction(action);
}

// The width is measured once, from the action's text at this moment plus 40 pixels, so a later
// change of that text does not widen the button.
void TCoursewareListPage::bindAction(KivoToolButton* button, QAction* action) {
    if (button == nullptr || action == nullptr)
        return;
    button->attachAction(action, nullptr);
    button->setFixedWidth(textWidth(button, action->text()) + 40);
}

void TCoursewareListPage::attachNewDirAction(QAction* action) {
    bindAction(m_newDirButton, action);
}

void TCoursewareListPage::attachMoveToDirAction(QAction* action) {
    bindAction(m_moveToButton, action);
}

void TCoursewareListPage::attachDeleteAction(QAction* action) {
    bindAction(m_deleteButton, action);
}

void TCoursewareListPage::setSelectionInfoGetter(SelectionInfoGetter getter) {
    HALLA_INFO << "ENTRY";
    // popupMenu calls this for each menu, so it must stay callable as long as the page lives.
    // While it is unset, the menu behaves as if nothing were checked.
    m_selectionInfoGetter = std::move(getter);
}

void TCoursewareListPage::setIndexInfoGetter(IndexInfoGetter getter) {
    HALLA_INFO << "ENTRY";
    m_indexInfoGetter = std::move(getter);
}

void TCoursewareListPage::setPopupMenuIndexSetter(PopupMenuIndexSetter setter) {
    HALLA_INFO << "ENTRY";
    // Told which row the next request is about; an invalid index means that no single row is
    // meant.
    m_popupMenuIndexSetter = std::move(setter);
}

void TCoursewareListPage::showLoadingTip(const QString& text) {
    // The whole page is disabled, not just the table, so no further request can start from it
    // meanwhile. This state is not counted: one hideLoadingTip enables the page again after any
    // number of calls.
    setEnabled(false);
    KivoIndicatorWrapper::showProgressHUD(this, text, QString());
}

void TCoursewareListPage::hideLoadingTip() {
    setEnabled(true);
    KivoIndicatorWrapper::hideHUD(this);
}

void TCoursewareListPage::showTextHUD(const QString& text, bool refusal) {
    HALLA_INFO << text;
    auto* tooltips = context_helper::globalInstance<ITTooltipUIMgr>();
    if (tooltips == nullptr)
        return;
    ITTooltipUIMgr::TooltipParam param;
    param.windowName = ITTooltipUIMgr::kWindowCloudDisk;
    param.position = 1;
    param.text = text;
    // A refusal gets its own duration and takes the place of a tip still on screen; other texts
    // keep the defaults of TooltipParam.
    if (refusal) {
        param.durationMs = kRefusalTipMs;
        param.replacesShown = true;
    }
    tooltips->showTooltip(param);
}

void TCoursewareListPage::showSaveProgress(const QString& name, float percent) {
    if (m_saveProgress == nullptr)
        return;
    // Cut and not rounded: 99.9 shows as 99, so 100 appears only when it is reached. Values
    // outside 0 to 100 are held at the limits.
    const int shown = qBound(0, static_cast<int>(percent), 100);
    // The name gives way, never the percentage.
    const QString whole = KivoWordings::m_file_save_as_progress_p.arg(name).arg(shown);
    // The room left for the name once the words and the percentage are paid for. If the whole line
    // is 260 wide and the name 180, the rest takes 80 and 200 - 260 + 180 = 120 remain. If the
    // rest alone is wider than the limit, the result is negative and qMax below turns it into 0.
    const int spare = kSaveProgressWidth - textWidth(m_saveProgress, whole) +
                      textWidth(m_saveProgress, name);
    // Shortened in the middle, so the start of the name and its extension stay readable; a name
    // that fits comes back unchanged. The tooltip keeps the full line.
    const QString fitted =
        m_saveProgress->fontMetrics().elidedText(name, Qt::ElideMiddle, qMax(spare, 0));
    const QString text = KivoWordings::m_file_save_as_progress_p.arg(fitted).arg(shown);
    m_saveProgress->setText(text);
    // As wide as its line: the bar's other parts never cut it.
    m_saveProgress->setFixedWidth(textWidth(m_saveProgress, text));
    m_saveProgress->setToolTip(whole);
    m_saveProgress->show();
}

void TCoursewareListPage::hideSaveProgress() {
    if (m_saveProgress != nullptr)
        m_saveProgress->hide();
}

void TCoursewareListPage::uploadFinished() {
    HALLA_INFO << "ENTRY";
}

// Clears the rows highlighted in the view; the check flags live in the list model and stay as they
// are.
void TCoursewareListPage::clearSelection() {
    if (m_tableView != nullptr)
        m_tableView->clearSelection();
}

bool TCoursewareListPage::tableViewHasFocus() const {
    // False while a rename editor is in use, because the focus then lies in the editor, a child of
    // the table.
    return m_tableView != nullptr && m_tableView->hasFocus();
}

void TCoursewareListPage::sortTableByColumn(int column, Qt::SortOrder order) {
    if (m_tableView != nullptr)
        m_tableView->sortByColumn(column, order);
}

// The index is one of the view's model, not of the source model behind it, and must lie in the
// title column, the only one the list model marks as editable.
void TCoursewareListPage::onRename(const QModelIndex& index) {
    if (!index.isValid() || m_tableView == nullptr)
        return;
    m_tableView->selectRow(index.row());
    m_tableView->edit(index);
}

void TCoursewareListPage::editTitleAgain(const QModelIndex& index, const QString& typed) {
    onRename(index);
    // indexWidget returns the open editor of a cell being edited. If editing did not start there
    // is none, and the typed text is dropped.
    auto* editor = m_tableView != nullptr
                       ? qobject_cast<QLineEdit*>(m_tableView->indexWidget(index))
                       : nullptr;
    if (editor == nullptr)
        return;
    // The editor opened with the stored title, which is replaced here by what was typed. setText
    // clears the modified flag, so setModified has to come after it.
    editor->setText(typed);
    editor->selectAll();
    // Kept when the row repaints under the editor.
    editor->setModified(true);
}

// Triggers the action attached to the delete button, so the menu entry and the button share one
// path. With the button hidden or no action attached the call does nothing.
void TCoursewareListPage::onDeleteSelectedFilesActionTriggered() {
    if (m_deleteButton != nullptr && !m_deleteButton->isHidden() &&
        KivoToolButton::actionOf(m_deleteButton) != nullptr)
        KivoToolButton::actionOf(m_deleteButton)->trigger();
}

void TCoursewareListPage::onSingleItemClicked(const QModelIndex& index) {
    // Spacer and check column form one click area of 10 + 26 = 36 pixels. The index sent on is one
    // of the view's model.
    if (index.column() == Model::kSpacerColumn || index.column() == Model::kCheckColumn)
        emit toggleSelection(index);
}

void TCoursewareListPage::onFileSaveAsTriggered() {
    emit fileSaveAsRequest();
}

void TCoursewareListPage::onMoveToFolderTriggered() {
    if (m_moveToButton != nullptr && !m_moveToButton->isHidden() &&
        KivoToolButton::actionOf(m_moveToButton) != nullptr)
        KivoToolButton::actionOf(m_moveToButton)->trigger();
}

void TCoursewareListPage::onFolderOpened(const QString& dirID, const QString& dirName) {
    if (m_navBar != nullptr)
        m_navBar->goTo(dirID, dirName);
}

void TCoursewareListPage::onCustomContextMenuRequested(const QPoint& pos) {
    // sender() is set only while a signal is being delivered, so calling this slot directly would
    // show no menu.
    QObject* from = sender();
    // Only the table has rows under the pointer. From the empty frame or the container the index
    // is invalid, and any row left from an earlier menu is forgotten.
    m_menuIndex = from == m_tableView ? m_tableView->indexAt(pos) : QModelIndex();
    // A scroll area tells the position in its viewport, below the header.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(from))
        popupMenu(area->viewport()->mapToGlobal(pos));
    else if (auto* widget = qobject_cast<QWidget*>(from))
        popupMenu(widget->mapToGlobal(pos));
}

// Creates all entries first, finds out which rows the menu is about, then takes away what does not
// fit them. Checked rows win; the row under the pointer counts only when nothing is checked.
void TCoursewareListPage::popupMenu(const QPoint& globalPos) {
    m_lastMenu = nullptr;
    // The page's own: it closes with the page's window and goes with the page.
    auto* menu = new KivoMenu(this);
    menu->setFixedWidth(140);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto entry = [this, menu](const QString& text, auto&& slot) {
        // The menu owns each action, so entries that are never added or are removed again still go
        // with it.
        auto* action = new QAction(text, menu);
        QObject::connect(action, &QAction::triggered, this, slot);
        return action;
    };
    QAction* open = entry(KivoWordings::m_file_open, [this] { emit itemOpenRequest(false); });
    QAction* cache = entry(KivoWordings::m_file_cache, [this] { emit downloadCacheRequest(); });
    QAction* saveAs = entry(KivoWordings::m_file_save_as, [this] { onFileSaveAsTriggered(); });
    QAction* moveTo = entry(KivoWordings::m_file_move_to, [this] { onMoveToFolderTriggered(); });
    QAction* rename = entry(KivoWordings::m_file_rename, [this] { emit preRenameRequest(); });
    QAction* remove =
        entry(KivoWordings::m_file_remove, [this] { onDeleteSelectedFilesActionTriggered(); });

    // Reset first, so that a row from an earlier menu does not remain the target when this one is
    // about checked rows.
    if (m_popupMenuIndexSetter)
        m_popupMenuIndexSetter(QModelIndex());
    SelectionInfo info = m_selectionInfoGetter ? m_selectionInfoGetter() : SelectionInfo();
    if (info.count == 0 && m_menuIndex.isValid()) {
        info = m_indexInfoGetter ? m_indexInfoGetter(m_menuIndex) : SelectionInfo();
        if (m_popupMenuIndexSetter)
            m_popupMenuIndexSetter(m_menuIndex);
    }

    if (m_isAdmin) {
        menu->addActions({open, cache, saveAs});
        menu->addSeparator();
        menu->addActions({moveTo, rename});
        menu->addSeparator();
        menu->addAction(remove);
    } else {
        menu->addActions({open, cache});
        if (employeesMayDownload())
            menu->addAction(saveAs);
    }

    if (info.count <= 0) {
        // clear deletes the actions the menu owns, so open, cache and the others must not be
        // touched after it on this path. The new-folder action is the one attached to the bottom
        // button and is offered only to an admin while that button is enabled.
        menu->clear();
        QAction* newDir =
            m_newDirButton != nullptr ? KivoToolButton::actionOf(m_newDirButton) : nullptr;
        if (newDir != nullptr && m_newDirButton->isEnabled() && m_isAdmin)
            menu->addAction(newDir);
    } else {
        auto drop = [menu](std::initializer_list<QAction*> actions) {
            // Removing an action that is not in the menu has no effect, so the cases below need
            // not ask whether the user is an admin.
            for (QAction* action : actions)
                menu->removeAction(action);
        };
        // Saving to a place of the user's choice is offered for exactly one uploaded file, never
        // for a folder or several rows.
        if (!(info.count == 1 && info.noFolder && !info.multiple && !info.anyNotUploaded))
            drop({saveAs});
        if (m_zoomType == kAreaGuest)
            drop({moveTo});
        // A single file. Before it is uploaded an admin can only remove it; while it is caching it
        // can be neither cached again nor moved; once cached, just the cache entry goes.
        if (!info.multiple && info.noFolder) {
            if (info.anyNotUploaded)
                drop({open, cache, moveTo, rename});
            else if (info.anyCaching)
                drop({cache, moveTo});
            else if (!info.anyNotCached)
                drop({cache});
        } else if (info.multiple && info.noFolder) {
            // Several files. One that is not uploaded limits an admin's menu to removing. If all
            // are uploaded and, say, one of two is cached and none is caching, only rename goes,
            // and save-as went above: open, cache, move and remove stay.
            if (info.anyNotUploaded) {
                drop({open, cache, moveTo, rename});
            } else {
                drop({rename});
                if (info.allCached)
                    drop({cache});
                else if (info.anyCaching)
                    drop({moveTo});
            }
        } else if (!info.multiple) {
            // A single folder: an admin keeps open, move, rename and remove.
            drop({cache});
        } else {
            // Several rows with at least one folder leave an admin with move and remove. Move goes
            // too if a file among them is not uploaded, while a pure folder selection ignores the
            // upload state.
            drop({open, cache, rename});
            if (!info.allFolders && info.anyNotUploaded)
                drop({moveTo});
        }
    }

    // Separators do not count as entries. For a user who is not an admin, a file not yet uploaded
    // loses open, cache and save-as, so nothing is left to show.
    bool anyEntry = false;
    for (QAction* action : menu->actions())
        anyEntry = anyEntry || !action->isSeparator();
    if (!anyEntry) {
        // Deleted by hand, because a menu that was never shown never closes and delete-on-close
        // would not take effect.
        delete menu;
        return;
    }
    m_lastMenu = menu;
    // popup returns at once, so the entries' slots run after this method has ended and rely on the
    // target set above.
    menu->popup(globalPos);
}

bool TCoursewareListPage::eventFilter(QObject* watched, QEvent* event) {
    // A row acts on the press of a click. The second press of a double click
    // would act again on whatever lies under the pointer by then (the first
    // file of a folder the first press opened): it and its release are
    // dropped.
    if (m_tableView != nullptr && watched == m_tableView->viewport()) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            m_dropRelease = true;
            return true;
        }
        // Swallows just the release that belongs to the dropped press; the flag is cleared, so the
        // next click comes through whole.
        if (event->type() == QEvent::MouseButtonRelease && m_dropRelease) {
            m_dropRelease = false;
            return true;
        }
    }
    if (watched == m_supportTypes && m_formatTipper != nullptr) {
        if (event->type() == QEvent::Enter) {
            const QPoint corner =
                m_supportTypes->mapToGlobal(m_supportTypes->rect().bottomRight());
            // Lines up the right edges: a button corner at x 800 and a tipper 300 wide give x 500,
            // 8 pixels below the button.
            m_formatTipper->move(corner.x() - m_formatTipper->width(), corner.y() + 8);
            m_formatTipper->show();
        } else if (event->type() == QEvent::Leave) {
            m_formatTipper->hide();
        }
    }
    return KivoWidget::eventFilter(watched, event);
}

QString TCoursewareListPage::fileLimitText() const {
    return KivoWordings::m_file_upload_failed_file_limit.arg(m_maxFileSize);
}

// A code that is not listed gives an empty text. The size limit in case 5 is filled in at the time
// of the call.
QString TCoursewareListPage::failureTipText(int code) const {
    switch (code) {
    case 3:
        return KivoWordings::m_file_upload_failed_file_encrypt;
    case 4:
        return KivoWordings::m_file_upload_failed_txt_limit;
    case 5:
        return fileLimitText();
    case 6:
        return KivoWordings::m_file_upload_failed_sheet_limit;
    case 7:
        return KivoWordings::m_file_upload_failed_file_content_empty;
    case 8:
        return KivoWordings::m_file_excel_size_limit_d;
    default:
        return QString();
    }
}

void TCoursewareListPage::showFailureTip(const QPoint& pos, int code) {
    // The position comes in viewport coordinates and the tip needs screen coordinates. Mapping
    // through the table itself would place it too high by the height of the header.
    m_tipLabel->showMessage(failureTipText(code), m_tableView->viewport()->mapToGlobal(pos));
}

}  // namespace sorvel::inroom::ui
