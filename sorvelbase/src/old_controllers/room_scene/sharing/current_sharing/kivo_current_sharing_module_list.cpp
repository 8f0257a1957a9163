/*
 * Shows the open shares as a one-column table and turns mouse and keyboard input into signals of
 * the bound model, which the controller answers. Mouse moves update the hover row and restart a
 * timer that later asks for the tool tip. A button release stores its position before the click is
 * handled, and that position decides between pausing a media file and activating the share. Clicks
 * and the Return key both pass through writableModel, so a read-only list ignores them.
 */
#include "old_controllers/room_scene/sharing/current_sharing/kivo_current_sharing_module_list.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include "common/log/preformatted_line.h"
#include "common/models/share_model.h"
#include "old_controllers/room_scene/sharing/current_sharing/kivo_current_sharing_module_list_delegate.h"
#include "old_controllers/room_scene/sharing/current_sharing/kivo_current_sharing_module_list_model.h"
#include "platform/widget_toolkit/kivo_float_scroll_bar.h"

namespace {
constexpr char kTag[] = "CurrentSharingList";
}

KivoCurrentSharingModuleList::KivoCurrentSharingModuleList(QWidget* parent) : QTableView(parent) {
    setObjectName(QStringLiteral("table_opened_courseware"));
    setShowGrid(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    horizontalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The one column is the row: its hover bar reaches the list's edge.
    horizontalHeader()->setStretchLastSection(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* floating = new KivoFloatScrollBar(Qt::Vertical, this);
    floating->setObjectName(QStringLiteral("floatscrollbar_room"));
    floating->setFixedWidth(6);
    connect(this, &QAbstractItemView::clicked, this, &KivoCurrentSharingModuleList::onClicked);
    // Without tracking, move events arrive only while a button is held, and neither the hover row
    // nor the tip would follow the mouse.
    setMouseTracking(true);
    m_tipWake.setSingleShot(true);
    connect(&m_tipWake, &QTimer::timeout, this, &KivoCurrentSharingModuleList::askForTip);
}

// Null when no model is set or when it is of another class, so callers must test the result.
KivoCurrentSharingModuleListModel* KivoCurrentSharingModuleList::sharingModel() const {
    return qobject_cast<KivoCurrentSharingModuleListModel*>(model());
}

void KivoCurrentSharingModuleList::mouseMoveEvent(QMouseEvent* event) {
    QTableView::mouseMoveEvent(event);
    // rowAt gives -1 below the last row, which clears the hover.
    setHoverRow(rowAt(event->pos().y()));
    if (event->buttons() == Qt::NoButton) {
        m_tipAt = event->pos();
        // Starting a running timer restarts it, so the tip is asked for only once the mouse has
        // rested for the style's delay.
        m_tipWake.start(style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, this));
    }
}

bool KivoCurrentSharingModuleList::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Leave || event->type() == QEvent::Hide) {
        // A pending tip would otherwise be asked for after the mouse has left or the list was
        // hidden.
        m_tipWake.stop();
        setHoverRow(-1);
    }
    return QTableView::viewportEvent(event);
}

void KivoCurrentSharingModuleList::setHoverRow(int row) {
    // The model is told even when the row is unchanged, so a model set later also learns it; the
    // check below saves only the repaint.
    if (KivoCurrentSharingModuleListModel* shares = sharingModel())
        shares->setHoverRow(row);
    if (row == m_hoverRow)
        return;
    // Repaints the row left and the row entered. Going from 2 to 3 updates both, while going from
    // 3 to -1 updates only row 3.
    for (const int changed : {m_hoverRow, row}) {
        if (changed >= 0)
            viewport()->update(
                QRect(0, rowViewportPosition(changed), viewport()->width(), rowHeight(changed)));
    }
    m_hoverRow = row;
}

void KivoCurrentSharingModuleList::askForTip() {
    if (!viewport()->underMouse())
        return;
    // sendEvent delivers before it returns, so the event can live on the stack; a posted event
    // could not.
    QHelpEvent request(QEvent::ToolTip, m_tipAt, viewport()->mapToGlobal(m_tipAt));
    QCoreApplication::sendEvent(viewport(), &request);
}

void KivoCurrentSharingModuleList::mouseReleaseEvent(QMouseEvent* event) {
    // Must be stored before the base call, because that call emits clicked and onClicked reads the
    // position.
    m_releasePos = event->pos();
    QTableView::mouseReleaseEvent(event);
}

KivoCurrentSharingModuleListModel* KivoCurrentSharingModuleList::writableModel() const {
    KivoCurrentSharingModuleListModel* shares = sharingModel();
    if (shares == nullptr) {
        HALLA_ERROR_LINE(kTag, "invalid list model = null");
        return nullptr;
    }
    if (shares->isReadOnly()) {
        HALLA_WARN_LINE(kTag, "list is read only now");
        return nullptr;
    }
    return shares;
}

void KivoCurrentSharingModuleList::onClicked(const QModelIndex& index) {
    KivoCurrentSharingModuleListModel* shares = writableModel();
    if (shares == nullptr)
        return;
    const int row = index.row();
    const QSharedPointer<TShareModel> share = shares->at(row);
    if (share.isNull()) {
        HALLA_ERROR_LINE(kTag, "invalid sharing module from list, row: %d", row);
        return;
    }
    auto* delegate = qobject_cast<KivoCurrentSharingModuleListDelegate*>(itemDelegate());
    // The pause signal needs a media file and a release that the delegate counts as on the pause
    // control of this row; any other click activates the share.
    if (share->getContentType() == kShareContentMediaFile && delegate != nullptr &&
        delegate->isMediaFilePauseClicked(m_releasePos, row)) {
        HALLA_LINE(kTag, "row: %d, mediaFilePauseTriggered", row);
        emit shares->mediaFilePauseTriggered(row);
        return;
    }
    HALLA_LINE(kTag, "row: %d, activateTriggered", row);
    emit shares->activateTriggered(row);
    m_releasePos = QPoint(0, 0);
}

void KivoCurrentSharingModuleList::keyReleaseEvent(QKeyEvent* event) {
    QTableView::keyReleaseEvent(event);
    if (!isEnabled())
        return;
    KivoCurrentSharingModuleListModel* shares = writableModel();
    if (shares == nullptr)
        return;
    // Takes only a plain Return. The keypad's Enter is a different key in Qt and does nothing
    // here.
    if (event->key() != Qt::Key_Return || event->modifiers() != Qt::NoModifier ||
        selectionModel() == nullptr || !selectionModel()->hasSelection())
        return;
    // selectedRows lists only fully selected rows, so the first selected cell serves as fallback;
    // hasSelection above ensures that there is one.
    const QModelIndexList selected = selectionModel()->selectedRows();
    const int row = selected.isEmpty() ? selectionModel()->selectedIndexes().first().row()
                                       : selected.first().row();
    HALLA_LINE(kTag, "key return on row: %d, emit doubleClicked for active", row);
    emit shares->activateTriggered(row);
}

bool KivoCurrentSharingModuleList::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const QScrollBar* bar = verticalScrollBar();
        const bool up = wheel->angleDelta().y() >= 0;
        // Swallows the wheel at the end of the range so that it goes no further. With a range of 0
        // to 10, wheel down is taken at 10 but passes at 9. When all rows fit, both ends are equal
        // and every wheel event is taken. A vertical delta of 0 counts as up.
        if ((up && bar->value() <= bar->minimum()) || (!up && bar->value() >= bar->maximum())) {
            wheel->accept();
            return true;
        }
    }
    return QTableView::eventFilter(watched, event);
}
