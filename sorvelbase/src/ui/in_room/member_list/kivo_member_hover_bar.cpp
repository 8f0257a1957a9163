#include "ui/in_room/member_list/kivo_member_hover_bar.h"

#include <algorithm>

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStyle>
#include <QTimerEvent>
#include <QWheelEvent>

#include "common/context/context_helper.h"
#include "common/models/member_model.h"
#include "common/wordings/kivo_wordings.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "platform/widget_toolkit/kivo_line_edit_room.h"
#include "platform/widget_toolkit/kivo_name_fit.h"
#include "platform/widget_toolkit/kivo_owned_float.h"
#include "platform/widget_toolkit/kivo_task_list.h"
#include "platform/widget_toolkit/kivo_themer.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "ui/in_room/member_list/kivo_member_row_map.h"

namespace {

KivoToolButton* makeButton(const char* name, QWidget* parent) {
    auto* button = new KivoToolButton(QLatin1String(name), parent);
    button->setText(QString());
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setFixedHeight(22);
    return button;
}

int textWidth(const QWidget* widget, const QString& text) {
    return QFontMetrics(widget->font()).horizontalAdvance(text);
}

}  // namespace

KivoMemberHoverBar::KivoMemberHoverBar(QWidget* parent)
    : QWidget(parent) {
    // A float of the list's window, not a pop-up: a pop-up takes the pointer,
    // and the press that closes it would never reach the button it was meant
    // for. Nor a tool tip's window, which would lie over another program's
    // window raised over the list, under the pointer, for as long as the
    // pointer rests there.
    kivo_owned_float::own(this);
    kivo_task_list::keepOut(this);
    setObjectName(QStringLiteral("memberlist_tableview_hoverview"));

    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setObjectName(QStringLiteral("hover_view_name_eidt"));
    m_nameEdit->setFixedWidth(124);
    m_nameEdit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_nameEdit->setContextMenuPolicy(Qt::NoContextMenu);
    m_nameEdit->setReadOnly(true);

    m_permissionButton = makeButton("hover_view_permission_btn", this);
    m_microphoneButton = makeButton("hover_view_microphone_btn", this);
    m_moreButton = makeButton("hover_view_more_btn", this);
    m_moreButton->setText(KivoWordings::m_more);
    connect(m_moreButton, &QToolButton::clicked, this, &KivoMemberHoverBar::menuRequest);

    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(22, 6, 16, 6);
    layout->addWidget(m_nameEdit);
    layout->addStretch();
    layout->addWidget(m_permissionButton);
    layout->addSpacing(kButtonGap);
    layout->addWidget(m_microphoneButton);
    layout->addSpacing(kButtonGap);
    layout->addWidget(m_moreButton);

    installEventFilter(this);

    QString sheet;
    if (KivoThemer::instance()->queryStyleSheet(QStringLiteral("member_list"), sheet)) {
        setStyleSheet(sheet);
        style()->unpolish(this);
        style()->polish(this);
        update();
    }
    m_timerId = startTimer(kHideCheckMs, Qt::CoarseTimer);
}

KivoMemberHoverBar::~KivoMemberHoverBar() {
    if (m_timerId != 0)
        killTimer(m_timerId);
}

void KivoMemberHoverBar::updateUserData(QVariantMap data, QModelIndex index) {
    m_userData = std::move(data);
    m_currentIndex = index;
    updateView();
}

void KivoMemberHoverBar::updateView() {
    if (m_userData.isEmpty())
        return;
    const bool control = !m_userData.value(member_row::kIsWaiting).toBool() &&
                         localRole() != kMemberRoleAttendee && controlsAllowedOn(m_userData);
    m_permissionButton->setVisible(control && m_userData.value(member_row::kRole).toInt() == kMemberRoleAttendee);
    m_microphoneButton->setVisible(control);
    setCaptions(m_userData.value(member_row::kPermission).toUInt() != 0,
                m_userData.value(member_row::kMicrophone).toBool());
    setNameWidth(kContentWidth - placeMoreAndMeasureButtons());
}

bool KivoMemberHoverBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched != this && (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
                            event->type() == QEvent::Hide)) {
        if (isVisible())
            hide();
    } else if (watched == this) {
        switch (event->type()) {
            case QEvent::Wheel: {
                const QPoint delta = static_cast<QWheelEvent*>(event)->angleDelta();
                const int steps = delta.y() != 0 ? delta.y() : delta.x();
                if (steps != 0)
                    emit wheelRequest(steps > 0 ? 1 : -1);
                break;
            }
            case QEvent::Enter:
                m_pointerLeft = false;
                break;
            case QEvent::Leave:
                m_pointerLeft = true;
                emit mouseLeave();
                break;
            case QEvent::WindowDeactivate:
                if (isVisible() && activationLeftTheList())
                    hide();
                break;
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void KivoMemberHoverBar::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_timerId) {
        QWidget::timerEvent(event);
        return;
    }
    ++m_hideChecks;
    if (isVisible() && ((m_pointerLeft && !menuHoldsPointer()) || !geometry().contains(QCursor::pos())))
        hide();
}

void KivoMemberHoverBar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_pointerLeft = false;
    watchRowPlace();
}

void KivoMemberHoverBar::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    unwatchRowPlace();
}

void KivoMemberHoverBar::watchRowPlace() {
    unwatchRowPlace();
    for (QWidget* widget = parentWidget(); widget != nullptr; widget = widget->parentWidget()) {
        widget->installEventFilter(this);
        m_rowPlace.append(widget);
        if (widget->isWindow())
            break;
    }
}

void KivoMemberHoverBar::unwatchRowPlace() {
    for (const QPointer<QWidget>& widget : qAsConst(m_rowPlace)) {
        if (!widget.isNull())
            widget->removeEventFilter(this);
    }
    m_rowPlace.clear();
}

// A menu opened from the bar holds the pointer (and, on some platforms, the
// activation): the bar stays beside it.
bool KivoMemberHoverBar::menuHoldsPointer() {
    return QApplication::activePopupWidget() != nullptr;
}

// It shares its list's window's activation (a tool window). Where the
// platform activates the bar itself, or a menu opened from it (also once
// that menu is closing), the activation has not left the list.
bool KivoMemberHoverBar::activationLeftTheList() const {
    const QWidget* active = QApplication::activeWindow();
    const QWidget* list = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    const bool ownMenu = active != nullptr && active->windowType() == Qt::Popup;
    return !menuHoldsPointer() && !ownMenu && active != this && (list == nullptr || active != list);
}

int KivoMemberHoverBar::localRole() {
    auto* members = context_helper::servicesInstance<ITMemberListService>();
    const TMemberModelSharedPointer self = members ? members->currentMember() : nullptr;
    return self ? static_cast<int>(self->role()) : static_cast<int>(kMemberRoleAttendee);
}

int KivoMemberHoverBar::spanOf(const KivoToolButton* button) {
    return button->isHidden() ? 0 : button->width() + kButtonGap;
}

void KivoMemberHoverBar::setCaptions(bool permissionOn, bool microphoneOn) {
    const QString name = m_userData.value(member_row::kName).toString();
    struct Caption {
        KivoToolButton* button;
        QString text;
        QString tip;
    };
    const Caption captions[] = {
        {m_permissionButton,
         permissionOn ? KivoWordings::m_grant_cancel_authorization : KivoWordings::m_authorize,
         permissionOn ? KivoWordings::m_member_list_unset_member_permission_p
                      : KivoWordings::m_member_list_set_member_permission_p},
        {m_microphoneButton, microphoneOn ? KivoWordings::m_close_microphone : KivoWordings::m_cancel_mute,
         microphoneOn ? KivoWordings::m_member_list_close_microphone_p
                      : KivoWordings::m_member_list_open_microphone_p},
        {m_moreButton, KivoWordings::m_more, KivoWordings::m_member_list_more_p},
    };
    for (const Caption& c : captions) {
        // A hidden button may not have its sheet's font yet.
        c.button->ensurePolished();
        c.button->setText(c.text);
        c.button->setToolTip(c.tip.arg(name));
        c.button->setFixedWidth(textWidth(c.button, c.text) + kButtonPadding);
    }
}

void KivoMemberHoverBar::setNameWidth(int width) {
    const int fixed = std::max(0, width);
    m_nameEdit->ensurePolished();
    m_nameEdit->setFixedWidth(fixed);
    // The row's own caption under the pointer: its name, shortened only
    // where the buttons take its room, and its role kept whole.
    const QString name = m_userData.value(member_row::kName).toString();
    const QString role = member_row::roleTitle(m_userData.value(member_row::kIsSelf).toBool(),
                                               m_userData.value(member_row::kRole).toInt());
    const QString spacedRole = role.isEmpty() ? QString() : QLatin1Char(' ') + role;
    // Fitted to the field's room for its text, inside its edges: a text as
    // wide as the field itself would lose its end.
    const int room = fixed - (m_nameEdit->width() - kivo_line_edit::textRoom(m_nameEdit).width());
    const QString shown =
        kivo_name_fit::fitted(QFontMetrics(m_nameEdit->font()), name, spacedRole, room);
    m_nameEdit->setText(shown);
    m_nameEdit->setToolTip(shown != name + spacedRole ? name + spacedRole : QString());
    m_nameEdit->setCursorPosition(0);
}
