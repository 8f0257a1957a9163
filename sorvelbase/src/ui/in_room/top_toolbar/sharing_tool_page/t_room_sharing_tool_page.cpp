/*
 * Lays out the toolbar row that names the current share and holds its page tools. A share update
 * arrives at onCurrentShareModelUpdated, which either empties the row or has
 * onTitleStackChangeRequest choose between the page's own title (stack index 0) and the
 * controller's list of shares (index 1). Widths are fixed by hand: the stack takes the width of
 * the title or list, and the container adds the label if it is wanted. The local member's share
 * permission, the list's last reported width and the label's custom_visible property feed these
 * sums. init has to run before the row follows shares and permissions.
 */
#include "ui/in_room/top_toolbar/sharing_tool_page/t_room_sharing_tool_page.h"

#include <QAbstractItemModel>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/log/preformatted_line.h"
#include "common/widgets/caption_fit.h"
#include "common/wordings/kivo_wordings.h"
#include "entry/entry_neighbours.h"
#include "entry/installed_neighbours.h"
#include "interfaces/managers/it_share_mgr.h"
#include "interfaces/managers/it_share_screen_mgr.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "interfaces/widgets/ikivo_current_sharing_module_controller.h"
#include "ui/in_room/top_toolbar/pagination/t_courseware_page_toolbar.h"
#include "ui/in_room/top_toolbar/pagination/t_courseware_pagination_model.h"
#include "ui/in_room/top_toolbar/sharing_tool_page/t_scree_share_title.h"

namespace sorvel::inroom::ui {

namespace {

constexpr char kLogTag[] = "Sharing Toolbar";

// Null both when there is no share manager and when nothing is shared; callers treat the two
// alike.
TShareModelSharedPointer currentShare() {
    const auto* shares = context_helper::inMeetingInstance<ITShareMgr>();
    return shares ? shares->currentShareModel() : TShareModelSharedPointer();
}

// The list of open shares names the current one by its title.
bool listNames(const TShareModelSharedPointer& share) {
    return share && !share->getTitle().trimmed().isEmpty();
}

// What the row names a share by: its title, else who shares it; a blank
// whiteboard as the sharer's. A screen share's title is worded in its
// sharer's language: the viewer words it in its own from who shares it.
QString nameOf(const TShareModelSharedPointer& share) {
    if (!share)
        return QString();
    const QString sharer = share->getCreatorName().trimmed();
    // Without a sharer's name the wording would name nobody, so such a screen share falls through
    // to its title.
    if (share->getContentType() == kShareContentScreen && !sharer.isEmpty())
        return KivoWordings::m_someone_sharing_screen.arg(sharer);
    const QString title = share->getTitle().trimmed();
    if (!title.isEmpty())
        return title;
    // With a blank title, a whiteboard gets the worded form and other kinds the bare sharer's
    // name. If the sharer is blank too, the result is empty, which callers take as nothing to
    // show.
    if (sharer.isEmpty() || share->getContentType() != kShareContentWhiteboard)
        return sharer;
    return KivoWordings::m_someone_sharing_whiteboard_p.arg(sharer);
}

}  // namespace

TRoomSharingToolPage::TRoomSharingToolPage(QWidget* parent) : QWidget(parent) {
    // Both setup steps create the widgets that the layout below takes, so they come first.
    setupSharingListView();
    setupFileSharingTool();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch();
    row->addWidget(m_container);
    row->addSpacing(12);
    row->addWidget(m_separator);
    row->addSpacing(6);
    row->addWidget(m_pageToolBar, 1, Qt::AlignVCenter);
    row->addStretch();
    setFixedHeight(32);
}

// Builds the label and the two-page stack. The title is added first and so has index 0; the list,
// if the controller provides one, gets index 1. Other methods rely on these numbers.
void TRoomSharingToolPage::setupSharingListView() {
    m_container = new QWidget(this);
    m_sharingLabel =
        new QLabel(KivoWordings::m_is_sharing_module_label, m_container);
    m_sharingLabel->setObjectName(QStringLiteral("label_sharing_title"));
    m_sharingLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_sharingLabel->setTextFormat(Qt::PlainText);
    m_sharingLabel->setFixedWidth(sharingLabelWidth());
    // Records whether the label is wanted. isVisible() cannot tell that, as it is false for every
    // child while the page itself is hidden.
    m_sharingLabel->setProperty("custom_visible", false);
    m_titleStack = new QWidget(m_container);
    m_titleLayout = new QStackedLayout(m_titleStack);
    m_titleLayout->setSpacing(0);
    m_titleLayout->setContentsMargins(0, 0, 0, 0);
    m_title = new TScreeShareTitle(m_titleStack);
    m_title->setObjectName(QStringLiteral("screen_share_title"));
    m_title->setMaxWidth(kTitleRowWidth - m_sharingLabel->width());
    m_titleLayout->addWidget(m_title);
    // The page measures its texts before the room window's sheet gives them
    // their fonts.
    caption_fit::onFontOrPaddingChange(m_sharingLabel, [this] { fitTitleRow(); });
    caption_fit::onFontOrPaddingChange(m_title->titleLabel(), [this] { fitTitleRow(); });
    auto* row = new QHBoxLayout(m_container);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_sharingLabel);
    row->addWidget(m_titleStack);

    m_controller = installed_neighbours::current()->currentSharingModuleController(true);
    // The page works on without a controller: the stack then holds only the title, which names
    // every share.
    if (!m_controller) {
        HALLA_ERROR_LINE(kLogTag, "current sharing controller is nullptr");
        return;
    }
    m_controllerObject = m_controller->asObject();
    if (QWidget* list = m_controller->mainView(true))
        m_titleLayout->addWidget(list);
    connectListSize(true);
}

// Gives out the interface pointer only while m_controllerObject is set. Callers go through here
// and test for null instead of using m_controller directly.
IKivoCurrentSharingModuleController* TRoomSharingToolPage::controller() const {
    return m_controllerObject ? m_controller : nullptr;
}

// The signal is connected by its text because the controller is known here only as a plain
// QObject. Both signatures are therefore matched at run time, and a changed parameter list would
// not fail to compile.
void TRoomSharingToolPage::connectListSize(bool connected) {
    if (!controller())
        return;
    if (connected)
        connect(m_controllerObject, SIGNAL(customSizeChanged(bool, int)), this,
                SLOT(onCurrentSharingModuleCustomSizeChanged(bool, int)), Qt::UniqueConnection);
    else
        disconnect(m_controllerObject, SIGNAL(customSizeChanged(bool, int)), this,
                   SLOT(onCurrentSharingModuleCustomSizeChanged(bool, int)));
}

int TRoomSharingToolPage::titleStackIndex() const {
    return m_titleLayout->currentIndex();
}

void TRoomSharingToolPage::setupFileSharingTool() {
    m_separator = new QFrame(this);
    m_separator->setObjectName(QStringLiteral("list_view_line"));
    m_separator->setFrameShadow(QFrame::Plain);
    m_separator->setFrameShape(QFrame::VLine);
    m_separator->setFixedSize(1, 14);
    m_pageToolBar = new TCoursewarePageToolBar(this);
    m_pageToolBar->adjustWidthByPageCount();
    connect(m_pageToolBar, &TCoursewarePageToolBar::pageToolBarSizeChanged, this,
            &TRoomSharingToolPage::onPageToolBarSizeChanged, Qt::UniqueConnection);
}

// Reads the current state by direct calls, since the signals report only later changes. Unique
// connections keep a repeated call from doubling them. Without a local member the permission is
// not followed and m_shareEnabled stays as it was.
void TRoomSharingToolPage::init() {
    onCurrentShareModelUpdated(currentShare());
    context_helper::tconnect(
        TContextEngine::kContextTypeServices, QStringLiteral("Sorvel.ITShareService"),
        SIGNAL(currentShareModelUpdated(TShareModelSharedPointer)), this,
        SLOT(onCurrentShareModelUpdated(TShareModelSharedPointer)), Qt::UniqueConnection);
    const auto* members = context_helper::servicesInstance<ITMemberListService>();
    const TMemberModelSharedPointer me =
        members ? members->currentMember() : TMemberModelSharedPointer();
    if (!me)
        return;
    onSelfPermissionsChanged(me, me->shareEnabled());
    connect(me.data(), &TMemberModel::shareEnabledChanged, this,
            &TRoomSharingToolPage::onSelfPermissionsChanged, Qt::UniqueConnection);
}

void TRoomSharingToolPage::onCurrentShareModelUpdated(TShareModelSharedPointer share) {
    if (share)
        onTitleStackChangeRequest(share->getContentType() == kShareContentScreen);
    else
        showNothingShared();
}

// A room can stay in share mode with no share current (a large class waits
// for the next one): the row names no share and says none is on, and no page
// count or zoom is left from the last share.
void TRoomSharingToolPage::showNothingShared() {
    // Disconnected first, because a size report from the list would show the separator and page
    // tools again.
    connectListSize(false);
    m_title->setDisplayTitle(QString());
    adjustSharingTitleSize(false);
    m_separator->hide();
    m_pageToolBar->hide();
    // The zero widths come after adjustSharingTitleSize, which fixes both widths anew when the
    // label's visibility changes.
    m_titleLayout->setCurrentIndex(0);
    m_titleStack->setFixedWidth(0);
    m_container->setFixedWidth(0);
    adjustSize();
}

// As wide as its text in the font it is shown in; a full-width colon holds
// its own blank.
int TRoomSharingToolPage::sharingLabelWidth() const {
    const QString text = m_sharingLabel->text();
    const int blank = text.endsWith(QChar(0xFF1A))
                          ? 0
                          : m_sharingLabel->fontMetrics().horizontalAdvance(QLatin1Char(' '));
    return caption_fit::labelWidth(m_sharingLabel, text) + blank;
}

void TRoomSharingToolPage::fitTitleRow() {
    // The order matters: the title's limit is what the label leaves of the row, and refit needs
    // that limit.
    m_sharingLabel->setFixedWidth(sharingLabelWidth());
    m_title->setMaxWidth(kTitleRowWidth - m_sharingLabel->width());
    m_title->refit();
    // A row already fixed around its parts keeps holding them.
    if (m_container->minimumWidth() != m_container->maximumWidth())
        return;
    // The list page keeps the width the list reported; only the title page follows the title's
    // text.
    if (m_titleLayout->currentIndex() == 0)
        m_titleStack->setFixedWidth(m_title->width());
    m_container->setFixedWidth(m_titleStack->width() + labelWidthIfShown());
    adjustSize();
}

// Uses the recorded wish, not isVisible(), so that widths worked out while the page is hidden
// already leave room for the label.
int TRoomSharingToolPage::labelWidthIfShown() const {
    return m_sharingLabel->property("custom_visible").toBool() ? m_sharingLabel->width() : 0;
}

// Title text and label state must be set before this call, as both widths are read from them. A
// title of 180 px with a 60 px label gives a stack of 180 and a container of 240.
void TRoomSharingToolPage::layoutTitle() {
    m_titleStack->setFixedWidth(m_title->width());
    m_container->setFixedWidth(m_title->width() + labelWidthIfShown());
    adjustSize();
    m_titleLayout->setCurrentIndex(0);
}

// Sets the row up for one of three cases: screen share, auxiliary camera, or anything else, which
// prefers the list. The size signals of the list and the page tools are cut first and restored
// only in the last case, so neither resizes a title row.
void TRoomSharingToolPage::onTitleStackChangeRequest(bool isScreenSharing) {
    HALLA_LINE(kLogTag, "isScreenSharing:%d", isScreenSharing ? 1 : 0);
    // Connected again only for the list, so no switch ever doubles them.
    connectListSize(false);
    disconnect(m_pageToolBar, &TCoursewarePageToolBar::pageToolBarSizeChanged, this,
               &TRoomSharingToolPage::onPageToolBarSizeChanged);
    const TShareModelSharedPointer share = currentShare();
    // A media file has no pages or zoom; every other share brings the tools
    // back that no share had hidden.
    m_pageToolBar->setVisible(!share || share->getContentType() != kShareContentMediaFile);
    if (isScreenSharing) {
        m_separator->show();
        // The flag may come from the screen-share manager while the current share is null or of
        // another kind. The name is then left empty and the title shown before stays, rather than
        // taking the name of a different share.
        const QString name =
            share && share->getContentType() == kShareContentScreen ? nameOf(share) : QString();
        if (!name.isEmpty())
            m_title->setDisplayTitle(name);
        adjustSharingTitleSize(!m_title->displayTitle().isEmpty());
        m_title->showTitle(true);
        m_pageToolBar->changeViewMode(TCoursewarePageToolBar::kViewModeScreen);
        layoutTitle();
    } else if (share && share->getContentType() == kShareContentAuxiliaryCamera) {
        m_separator->show();
        m_title->setDisplayTitle(nameOf(share));
        // Here, unlike for a screen share, a member who may share gets no label.
        adjustSharingTitleSize(!m_shareEnabled && !m_title->displayTitle().isEmpty());
        m_title->showTitle(true);
        m_pageToolBar->changeViewMode(TCoursewarePageToolBar::kViewModeAuxiliaryCamera);
        layoutTitle();
    } else {
        IKivoCurrentSharingModuleController* list = controller();
        if (list) {
            // Connected before the refresh, so that a width reported during it reaches m_listWidth
            // in time for the layout below.
            connectListSize(true);
            QAbstractItemModel* shares = list->currentSharingListModel();
            // The refresh is called by name because only the abstract model type is known here; a
            // model without that signal is left alone.
            if (shares && shares->metaObject()->indexOfSignal("refreshRequest()") >= 0)
                QMetaObject::invokeMethod(shares, "refreshRequest");
        }
        connect(m_pageToolBar, &TCoursewarePageToolBar::pageToolBarSizeChanged, this,
                &TRoomSharingToolPage::onPageToolBarSizeChanged, Qt::UniqueConnection);
        // isVisibleTo ignores whether the page itself is shown. For a media file the tools were
        // hidden above, so the separator goes too; isVisible() would hide it for every share while
        // the page is hidden.
        m_separator->setVisible(m_pageToolBar->isVisibleTo(this));
        m_pageToolBar->changeViewMode(TCoursewarePageToolBar::kViewModeCourseware);
        const QString name = nameOf(share);
        // The list can name the share only if the controller is there, its view is in the stack
        // and the share has a title. An untitled whiteboard thus goes to the title row, worded
        // with its sharer.
        const bool listed = list && m_titleLayout->count() > 1 && listNames(share);
        adjustSharingTitleSize(!m_shareEnabled && !name.isEmpty());
        if (listed) {
            // A negative m_listWidth is no usable width, so the stack is then fixed at the width
            // it has.
            m_titleStack->setFixedWidth(m_listWidth >= 0 ? m_listWidth : m_titleStack->width());
            m_container->setFixedWidth(m_titleStack->width() + labelWidthIfShown());
            m_titleLayout->setCurrentIndex(1);
        } else if (!name.isEmpty()) {
            // No list to name it: the title row does.
            m_title->setDisplayTitle(name);
            m_title->showTitle(true);
            layoutTitle();
        } else {
            // Nothing names the share: the row is empty, with no label.
            m_title->setDisplayTitle(QString());
            m_title->showTitle(false);
            m_titleLayout->setCurrentIndex(0);
            m_titleStack->setFixedWidth(0);
            m_container->setFixedWidth(0);
        }
    }
    adjustSize();
}

void TRoomSharingToolPage::onSelfPermissionsChanged(TMemberModelSharedPointer, bool shareEnabled) {
    m_shareEnabled = shareEnabled;
    // No name means no label. Otherwise a member who may not share gets it beside either page, and
    // one who may share only beside the list.
    adjustSharingTitleSize(!nameOf(currentShare()).isEmpty() &&
                           (!shareEnabled || m_titleLayout->currentIndex() == 1));
    m_title->titleLabel()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

// Records the wish first, then corrects widths only if the label really appeared or vanished.
// While the page is hidden isVisible() is false before and after, so this returns early and the
// widths are left to the callers.
void TRoomSharingToolPage::adjustSharingTitleSize(bool show) {
    const bool before = m_sharingLabel->isVisible();
    m_sharingLabel->setProperty("custom_visible", show);
    m_sharingLabel->setVisible(show);
    if (m_sharingLabel->isVisible() == before)
        return;
    // Fixing the stack at its present width makes the container grow or shrink by the label alone:
    // with a stack of 180 px, a 60 px label takes it from 180 to 240.
    m_titleStack->setFixedWidth(m_titleStack->width());
    m_container->setFixedWidth(m_titleStack->width() + labelWidthIfShown());
    m_container->adjustSize();
    adjustSize();
}

void TRoomSharingToolPage::onCurrentSharingModuleCustomSizeChanged(bool isMedia, int width) {
    // A media file has no pages to turn, so both go, matching what onTitleStackChangeRequest does
    // for that kind.
    m_separator->setVisible(!isMedia);
    m_pageToolBar->setVisible(!isMedia);
    // The list's width is the row's only while the list names the share; the
    // title row that names it instead keeps its own, or its name is cut.
    m_listWidth = width;
    if (m_titleLayout->currentIndex() != 1)
        return;
    m_titleStack->setFixedWidth(width);
    m_container->setFixedWidth(width + labelWidthIfShown());
    adjustSize();
}

void TRoomSharingToolPage::onPageToolBarSizeChanged() {
    adjustSize();
}

void TRoomSharingToolPage::onRoomSharingChanged(bool isSharing) {
    if (!isSharing)
        return;
    m_container->adjustSize();
    adjustSize();
}

void TRoomSharingToolPage::setToolbarSharingModel(TCoursewarePaginationModel* model) {
    if (model == m_model)
        return;
    m_model = model;
    m_pageToolBar->attach(model);
    // The zoom texts do not depend on the model, so they are built once and attached again for
    // each new model. Counting i from 8 down to 0 gives nine entries from 300% to 100% in steps of
    // 25.
    if (!m_zoomValues) {
        QStringList texts;
        for (int i = 8; i >= 0; --i)
            texts << QStringLiteral("%1%").arg(100 + 25 * i);
        m_zoomValues = new TZoomValuesModel(texts, this);
    }
    m_pageToolBar->attachZoomValuesModel(m_zoomValues);
}

// The argument is not used: the row is set up again from whether the screen-share manager reports
// a screen being shared. Without that manager nothing changes.
void TRoomSharingToolPage::setIsMultiScreen(bool) {
    if (const auto* screens = context_helper::inMeetingInstance<ITShareScreenMgr>())
        onTitleStackChangeRequest(screens->isSharingScreen());
}

// Puts the list back and picks the stack page before the widget is shown, so the right page is
// there from the start. Hiding skips all this.
void TRoomSharingToolPage::setVisible(bool visible) {
    IKivoCurrentSharingModuleController* list = controller();
    if (visible && list && list->mainView(false) && m_titleLayout) {
        QWidget* view = list->mainView(true);
        // Another container may have taken it meanwhile.
        if (m_titleLayout->indexOf(view) < 0)
            m_titleLayout->addWidget(view);
        const TShareModelSharedPointer share = currentShare();
        const int kind = share ? share->getContentType() : kShareContentNone;
        if (!share) {
            // The room can enter share mode before it names the share: the
            // page shows all the same and its title follows the share.
            HALLA_WARNING << "current model is null";
        } else if (kind == kShareContentScreen || kind == kShareContentAuxiliaryCamera ||
                   !listNames(share)) {
            // Screen shares, cameras and untitled shares are named by the title row, the same
            // split as in onTitleStackChangeRequest.
            m_titleLayout->setCurrentIndex(0);
        } else {
            m_titleLayout->setCurrentWidget(view);
            view->show();
        }
    }
    // The base class does the actual showing or hiding; calling this override again would recurse
    // without end.
    QWidget::setVisible(visible);
}

}  // namespace sorvel::inroom::ui
