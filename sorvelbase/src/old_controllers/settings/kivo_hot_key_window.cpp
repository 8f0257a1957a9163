#include "old_controllers/settings/kivo_hot_key_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "common/wordings/kivo_wordings.h"
#include "old_controllers/settings/kivo_hot_key_label.h"
#include "old_controllers/settings/kivo_settings_window_frame.h"
#include "platform/widget_toolkit/kivo_themer.h"
#include "platform/widget_toolkit/kivo_tool_button.h"

namespace {

constexpr int kColumnSpacing = 8;
constexpr int kKeySpacing = 4;

// Keys as this platform's keyboards label them.
const QString kCtrlC = QStringLiteral("Ctrl+C");
const QString kCtrlV = QStringLiteral("Ctrl+V");
const QString kCtrlX = QStringLiteral("Ctrl+X");
const QString kCtrlZ = QStringLiteral("Ctrl+Z");
const QString kPageUp = QStringLiteral("Page up");
const QString kPageDown = QStringLiteral("Page down");
const QString kHome = QStringLiteral("Home");
const QString kEnd = QStringLiteral("End");

}  // namespace

KivoHotKeyWindow::KivoHotKeyWindow(QObject* parent, KivoWindow::Flags flags)
    : KivoWindow(QStringLiteral("hotkey_window"), flags, nullptr, 1) {
    if (parent != nullptr)
        connect(parent, &QObject::destroyed, this, &QObject::deleteLater);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(kWidth, kHeight);
    setDragable(true);
    setDeleteOnClose(true);
    setBoundingRect(QRect());
    setWindowModality(Qt::WindowModal);
    QString sheet;
    if (KivoThemer::instance()->queryStyleSheet(QStringLiteral("hotkey_window"), sheet))
        setStyleSheet(sheet);

    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("hotkey_body"));
    body->setAttribute(Qt::WA_StyledBackground);
    auto* titleBar = new QWidget(body);
    titleBar->setAttribute(Qt::WA_TranslucentBackground);
    titleBar->setFixedHeight(30);
    m_closeButton = setupSettingsTitleBar(titleBar, KivoWordings::m_shortcut_info);
    setWindowTitle(KivoWordings::m_shortcut_info);
    connect(m_closeButton, &KivoToolButton::clicked, this, &QWidget::close);

    auto* content = new QHBoxLayout;
    content->setSpacing(20);
    content->setContentsMargins(14, 14, 14, 14);
    content->addLayout(createLeftLayout());
    content->addLayout(createMidLayout());
    content->addLayout(createRightLayout());

    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setSpacing(0);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->addWidget(titleBar);
    bodyColumn->addLayout(content);

    setupShadowedBody(this, body);
}

KivoHotKeyWindow::~KivoHotKeyWindow() = default;

QWidget* KivoHotKeyWindow::createSeparator() {
    auto* separator = new QLabel;
    separator->setFrameShape(QFrame::HLine);
    separator->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    separator->setProperty("isSeparator", true);
    separator->setFixedHeight(12);
    return separator;
}

QVBoxLayout* KivoHotKeyWindow::createLeftLayout() {
    auto* column = new QVBoxLayout;
    column->setSpacing(kColumnSpacing);
    column->addLayout(createLeftVLayout1());
    column->addWidget(createSeparator());
    column->addLayout(createLeftVLayout2());
    column->addWidget(createSeparator());
    column->addLayout(createLeftVLayout3());
    return column;
}

QVBoxLayout* KivoHotKeyWindow::createMidLayout() {
    auto* column = new QVBoxLayout;
    column->setSpacing(kColumnSpacing);
    column->addLayout(createMidVLayout1());
    column->addWidget(createSeparator());
    column->addLayout(createMidVLayout2());
    column->addStretch();
    return column;
}

QVBoxLayout* KivoHotKeyWindow::createRightLayout() {
    auto* column = new QVBoxLayout;
    column->setSpacing(kColumnSpacing);
    column->addLayout(createRightVLayout1());
    column->addWidget(createSeparator());
    column->addLayout(createRightVLayout2());
    column->addWidget(createSeparator());
    column->addLayout(createRightVLayout3());
    column->addWidget(createSeparator());
    column->addLayout(createRightVLayout4());
    column->addStretch();
    return column;
}

QVBoxLayout* KivoHotKeyWindow::createLeftVLayout1() {
    // Paging has three keys on each of its first two rows.
    const QStringList keys = {kPageUp,   KivoWordings::m_text_up,   KivoWordings::m_text_left,
                              kPageDown, KivoWordings::m_text_down, KivoWordings::m_text_right,
                              kHome,     kEnd};
    QList<KivoHotKeyLabel*> labels;
    initLabelList(labels, keys);
    QList<QHBoxLayout*> keyLayouts;
    for (int row = 0; row < 2; ++row) {
        auto* keyRow = new QHBoxLayout;
        keyRow->setSpacing(kKeySpacing);
        keyRow->addStretch();
        for (int i = 0; i < 3; ++i)
            keyRow->addWidget(labels[row * 3 + i]);
        keyLayouts << keyRow;
    }
    for (int i = 6; i < 8; ++i) {
        auto* keyRow = new QHBoxLayout;
        keyRow->addStretch();
        keyRow->addWidget(labels[i]);
        keyLayouts << keyRow;
    }
    auto* group = new QVBoxLayout;
    initVBoxLayout(group, keyLayouts,
                   {addColon(KivoWordings::m_previous_page), addColon(KivoWordings::m_next_page),
                    KivoWordings::m_first_page, KivoWordings::m_last_page});
    return group;
}

QVBoxLayout* KivoHotKeyWindow::createLeftVLayout2() {
    return createGroup({KivoWordings::m_switch_files, KivoWordings::m_pre_file,
                        KivoWordings::m_next_file, KivoWordings::m_selected_file},
                       {QStringLiteral("Tab"), KivoWordings::m_text_up, KivoWordings::m_text_down,
                        QStringLiteral("Enter")});
}

QVBoxLayout* KivoHotKeyWindow::createLeftVLayout3() {
    return createGroup({addColon(KivoWordings::m_copy), addColon(KivoWordings::m_paste),
                        addColon(KivoWordings::m_cut), addColon(KivoWordings::m_revoke_2),
                        addColon(KivoWordings::m_delete)},
                       {kCtrlC, kCtrlV, kCtrlX, kCtrlZ, QStringLiteral("Delete")});
}

QVBoxLayout* KivoHotKeyWindow::createMidVLayout1() {
    return createGroup(
        {addColon(KivoWordings::m_file), addColon(KivoWordings::m_drawing_board),
         addColon(KivoWordings::m_marker), addColon(KivoWordings::m_toolbar_member),
         addColon(KivoWordings::m_screen_share), addColon(KivoWordings::m_audio_share),
         addColon(KivoWordings::m_open_or_close_microphone),
         addColon(KivoWordings::m_open_or_close_camera), addColon(KivoWordings::m_setting)},
        {QStringLiteral("F"), QStringLiteral("B"), QStringLiteral("M"), QStringLiteral("P"),
         QStringLiteral("Ctrl+2"), QStringLiteral("Ctrl+1"), QStringLiteral("Ctrl+."),
         QStringLiteral("Ctrl+,"), QStringLiteral("Q")});
}

QVBoxLayout* KivoHotKeyWindow::createMidVLayout2() {
    return createGroup({addColon(KivoWordings::m_pointer), addColon(KivoWordings::m_brush),
                        addColon(KivoWordings::m_text)},
                       {QStringLiteral("Ctrl+A"), QStringLiteral("Ctrl+P"), QStringLiteral("Ctrl+T")});
}

QVBoxLayout* KivoHotKeyWindow::createRightVLayout1() {
    return createGroup({addColon(KivoWordings::m_rectangle), addColon(KivoWordings::m_ellipse),
                        addColon(KivoWordings::m_eraser), addColon(KivoWordings::m_revoke_1)},
                       {QStringLiteral("Ctrl+U"), QStringLiteral("Ctrl+I"), QStringLiteral("Ctrl+E"),
                        kCtrlZ});
}

QVBoxLayout* KivoHotKeyWindow::createRightVLayout2() {
    return createGroup(
        {addColon(KivoWordings::m_volume_up), addColon(KivoWordings::m_volume_down),
         addColon(KivoWordings::m_forward_for_15_seconds),
         addColon(KivoWordings::m_back_for_15_seconds), addColon(KivoWordings::m_pause_or_play)},
        // Forward is the right arrow, back the left one.
        {KivoWordings::m_text_up, KivoWordings::m_text_down, KivoWordings::m_text_right,
         KivoWordings::m_text_left, QStringLiteral("Space")});
}

QVBoxLayout* KivoHotKeyWindow::createRightVLayout3() {
    return createGroup({addColon(KivoWordings::m_shortcut_info)}, {QStringLiteral("Ctrl+M")});
}

QVBoxLayout* KivoHotKeyWindow::createRightVLayout4() {
    return createGroup({addColon(KivoWordings::m_exit_screen_share_or_room)}, {QStringLiteral("Esc")});
}

QVBoxLayout* KivoHotKeyWindow::createGroup(const QStringList& descriptions, const QStringList& keys) {
    QList<KivoHotKeyLabel*> labels;
    initLabelList(labels, keys);
    QList<QHBoxLayout*> keyLayouts;
    initHBoxLayoutList(keyLayouts, labels);
    auto* group = new QVBoxLayout;
    initVBoxLayout(group, keyLayouts, descriptions);
    return group;
}

void KivoHotKeyWindow::initLabelList(QList<KivoHotKeyLabel*>& labels, const QStringList& keys) {
    for (const QString& key : keys) {
        auto* label = new KivoHotKeyLabel;
        label->setKey(key);
        label->setFrameShape(QFrame::Box);
        labels << label;
    }
}

void KivoHotKeyWindow::initHBoxLayoutList(QList<QHBoxLayout*>& keyLayouts,
                                          const QList<KivoHotKeyLabel*>& labels) {
    for (KivoHotKeyLabel* label : labels) {
        auto* keyRow = new QHBoxLayout;
        keyRow->addStretch();
        keyRow->addWidget(label);
        keyLayouts << keyRow;
    }
}

void KivoHotKeyWindow::initVBoxLayout(QVBoxLayout* groupLayout,
                                      const QList<QHBoxLayout*>& keyLayouts,
                                      const QStringList& descriptions) {
    for (int i = 0; i < keyLayouts.size() && i < descriptions.size(); ++i) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(descriptions[i]));
        row->addStretch();
        row->addLayout(keyLayouts[i]);
        groupLayout->addLayout(row);
    }
}

QString KivoHotKeyWindow::addColon(const QString& text) {
    return text + KivoWordings::m_symbol_colon;
}
