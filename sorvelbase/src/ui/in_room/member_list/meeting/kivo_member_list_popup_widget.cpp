/*
 * Builds a frameless pop-up whose body holds a button above three check boxes, inside a wrapper
 * for which the shadow is made. No control is connected here: the owner reaches them through the
 * accessors, sets their state and reacts to them. fitToCaptions() belongs before placing, since
 * its answer is the width to align by.
 */
#include "ui/in_room/member_list/meeting/kivo_member_list_popup_widget.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "common/wordings/kivo_wordings.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "platform/widget_toolkit/kivo_window_shadow_effect.h"

KivoMemberListPopupWidget::KivoMemberListPopupWidget(QWidget* parent) : QWidget(parent) {
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::Popup |
                   Qt::NoDropShadowWindowHint);
    // The window itself takes the body's colour: without a compositing
    // manager nothing shows through its corners, which would stay light.
    setObjectName(QStringLiteral("member_list_popup"));
    setAttribute(Qt::WA_StyledBackground);

    auto* main = m_main = new QWidget(this);
    main->setObjectName(QStringLiteral("popwidget_main_container_mac"));
    main->setFixedSize(kWidth, kHeight);
    auto* mainLayout = new QVBoxLayout(main);
    mainLayout->setSpacing(0);
    mainLayout->setContentsMargins(0, 0, 0, 0);

    auto* top = new QWidget(main);
    top->setObjectName(QStringLiteral("popwidget_top_container"));
    // These 51 pixels and the bottom part's 78 add up to kHeight, 129, so the three change
    // together.
    top->setFixedHeight(51);
    m_closeAllVideoBtn = new KivoToolButton(QString(), top);
    m_closeAllVideoBtn->setObjectName(QStringLiteral("close_all_video_btn"));
    m_closeAllVideoBtn->setFixedSize(208, 30);
    m_closeAllVideoBtn->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_closeAllVideoBtn->setText(KivoWordings::m_control_all_camera_off);
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setSpacing(0);
    // 10 above and 11 below leave exactly the button's 30 pixels of the 51.
    topLayout->setContentsMargins(0, 10, 0, 11);
    topLayout->addStretch();
    topLayout->addWidget(m_closeAllVideoBtn);
    topLayout->addStretch();

    auto* bottom = new QWidget(main);
    bottom->setObjectName(QStringLiteral("popwidget_bottom_container"));
    bottom->setFixedHeight(78);
    auto* bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->setSpacing(0);
    bottomLayout->setContentsMargins(16, 6, 16, 0);
    m_allowMicrophone = new QCheckBox(KivoWordings::m_control_allow_on_mic, bottom);
    m_allowCamera = new QCheckBox(KivoWordings::m_control_allow_on_camera, bottom);
    m_allowChat = new QCheckBox(KivoWordings::m_control_allow_on_chat, bottom);
    bottomLayout->addWidget(m_allowMicrophone);
    bottomLayout->addWidget(m_allowCamera);
    bottomLayout->addWidget(m_allowChat);

    mainLayout->addWidget(top);
    mainLayout->addWidget(bottom);

    auto* shadow = m_shadow = new QWidget(this);
    shadow->setFixedSize(kWidth, kHeight);
    const int radius = KivoWindowShadowEffect::toLimitedBlurRadius(8, false);
    auto* shadowLayout = new QHBoxLayout(shadow);
    shadowLayout->setSpacing(0);
    // The shadow is drawn around the content, not inside it: margins the
    // size of the radius would cut the captions.
    shadowLayout->setContentsMargins(0, 0, 0, 0);
    // Adding the body to this layout moves it from the window to the wrapper, so the two form one
    // block.
    shadowLayout->addWidget(main);
    auto* effect = new KivoWindowShadowEffect(shadow, radius, false, false);
    effect->setColor(QColor(0, 0, 0, 77));
    resize(kWidth, kHeight);
}

int KivoMemberListPopupWidget::fitToCaptions() {
    // Starting from kWidth, not from the present width, lets the pop-up shrink again when the
    // captions get shorter.
    int width = kWidth;
    for (QCheckBox* box : {m_allowMicrophone, m_allowCamera, m_allowChat}) {
        // Before the first show the style sheet's font may not be applied yet; polishing applies
        // it, so the hint measures the real caption.
        box->ensurePolished();
        // The 2 * 16 are the bottom layout's side margins: a box 230 wide asks for 262, one of 200
        // stays within 240.
        width = qMax(width, box->sizeHint().width() + 2 * 16);
    }
    // Body and wrapper have fixed widths and would not follow the window's resize, so all three
    // are set alike.
    m_main->setFixedWidth(width);
    m_shadow->setFixedWidth(width);
    resize(width, kHeight);
    return width;
}
