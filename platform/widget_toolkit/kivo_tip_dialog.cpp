/*
 * Stacks fixed-width labels above a row of buttons and turns a button click into one callback
 * followed by closing. The constructor builds the empty column; setButtonList() and init() then
 * fill the button row and the detail lines, and clear the earlier contents first, so both can be
 * called again. The button list and the checked flag meet in markDefaultButton(), which both of
 * their setters run, so the two can be set in either order. Showing the dialog arranges where the
 * focus returns, then picks the screen, then sizes and centres the window.
 */
#include "platform/widget_toolkit/kivo_tip_dialog.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>

#include "platform/widget_toolkit/kivo_escape_key.h"
#include "platform/widget_toolkit/kivo_focus_return.h"
#include "platform/widget_toolkit/kivo_focus_ring.h"
#include "platform/widget_toolkit/kivo_owned_dialog.h"
#include "platform/widget_toolkit/kivo_return_key.h"
#include "platform/widget_toolkit/kivo_themer.h"
#include "platform/widget_toolkit/kivo_unblended_rounding.h"

namespace {

// All labels share this width, so a longer text wraps and makes the dialog taller, not wider.
constexpr int kTextWidth = 300;
// The frame's border radius (tip_dialog.qss).
constexpr int kCornerRadius = 6;
// Dynamic property that tells the highlighted button (1) from the others (0), for a style sheet to
// select on.
constexpr char kWeight[] = "button_weight";

// Plain text format shows markup in a caller's string as it is written instead of interpreting it.
QLabel* makeLabel(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    label->setFixedWidth(kTextWidth);
    return label;
}

}  // namespace

KivoTipDialog::KivoTipDialog(const QString& name, QWidget* parent) : KivoWindow(name, 0, parent) {
    setDeleteOnClose(true);
    setDragable(true);
    auto* central = new QFrame(this);
    central->setObjectName(QStringLiteral("tip_dialog_frame"));
    setupCentralWidget(central, true);
    // The frame's corners where nothing blends them.
    kivo_rounding::roundWhileUnblended(this, kCornerRadius);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(32, 24, 32, 24);
    column->setSpacing(12);
    m_headLabel = makeLabel("head_label", central);
    // A hidden widget takes no room in a box layout, so the column starts without a gap for the
    // head line.
    m_headLabel->hide();
    m_textLabel = makeLabel("text_label", central);
    m_detailLayout = new QVBoxLayout;
    m_detailLayout->setSpacing(4);
    m_buttonRow = new QHBoxLayout;
    m_buttonRow->setSpacing(8);
    column->addWidget(m_headLabel, 0, Qt::AlignHCenter);
    column->addWidget(m_textLabel, 0, Qt::AlignHCenter);
    column->addLayout(m_detailLayout);
    column->addSpacing(8);
    column->addLayout(m_buttonRow);
    QString sheet;
    if (KivoThemer::instance()->queryStyleSheet(QStringLiteral("tip_dialog"), sheet))
        setStyleSheet(sheet);
}

KivoTipDialog::~KivoTipDialog() = default;

void KivoTipDialog::setText(const QString& text) {
    m_textLabel->setText(text);
    updateTitle();
}

QString KivoTipDialog::text() const {
    return m_textLabel->text();
}

void KivoTipDialog::setHeadText(const QString& text) {
    m_headLabel->setText(text);
    m_headLabel->setVisible(!text.isEmpty());
    updateTitle();
}

// A task bar or window list names the dialog by what it asks.
void KivoTipDialog::updateTitle() {
    setWindowTitle(m_headLabel->text().isEmpty() ? m_textLabel->text() : m_headLabel->text());
}

void KivoTipDialog::setButtonList(const QStringList& buttons) {
    // The click function may replace the buttons while one of them is still emitting clicked(), so
    // they are deleted later, not at once.
    for (QAbstractButton* old : qAsConst(m_buttons)) {
        m_buttonRow->removeWidget(old);
        old->deleteLater();
    }
    m_buttons.clear();
    // What remains are the stretches of the previous call. takeAt() passes ownership on, hence the
    // delete; left in place, they would pile up with each new list.
    while (QLayoutItem* item = m_buttonRow->takeAt(0))
        delete item;
    m_buttonTexts = buttons;
    m_buttonRow->addStretch();
    for (int i = 0; i < buttons.size(); ++i) {
        auto* button = new QPushButton(buttons.at(i), centralWidget());
        button->setObjectName(QStringLiteral("tip_dialog_button"));
        button->setMinimumSize(90, 30);
        // Reached by Tab alone: a click leaves the focus where it was.
        button->setFocusPolicy(Qt::TabFocus);
        kivo_focus_ring::drawOver(button);
        // The index is captured by value and stays right because the row is only ever rebuilt as a
        // whole.
        connect(button, &QPushButton::clicked, this, [this, i] { onButtonClicked(i); });
        // The first of several buttons is the cancel, Escape's.
        if (i == 0 && buttons.size() > 1)
            kivo_escape_key::clickOnEscape(button);
        m_buttonRow->addWidget(button);
        m_buttons.append(button);
    }
    m_buttonRow->addStretch();
    markDefaultButton();
}

QAbstractButton* KivoTipDialog::button(int index) const {
    // An index out of range, negative ones included, gives null.
    return m_buttons.value(index, nullptr);
}

void KivoTipDialog::setIsChecked(bool checked) {
    m_checked = checked;
    markDefaultButton();
}

void KivoTipDialog::markDefaultButton() {
    // With the buttons "No" and "Yes" and the flag set, index 1 gets the weight 1 and the Return
    // key, and index 0 gets the weight 0. A single button counts as the last one too.
    kivo_return_key::clickOnReturn(this, m_checked && !m_buttons.isEmpty() ? m_buttons.last() : nullptr);
    for (int i = 0; i < m_buttons.size(); ++i) {
        QAbstractButton* button = m_buttons.at(i);
        button->setProperty(kWeight, m_checked && i == m_buttons.size() - 1 ? 1 : 0);
        // A style sheet evaluates property selectors when it polishes a widget, so the new weight
        // shows only after this pair of calls.
        button->style()->unpolish(button);
        button->style()->polish(button);
    }
}

void KivoTipDialog::setScreen(QScreen* screen) {
    m_screen = screen;
}

QScreen* KivoTipDialog::screen() const {
    // The guarded pointer turns null when the screen is removed, which leads back to the primary
    // screen.
    return m_screen ? m_screen.data() : QGuiApplication::primaryScreen();
}

void KivoTipDialog::init(const QList<QStringList>& detailLines) {
    // A layout item does not own its widget, so both are deleted; otherwise the old labels would
    // stay behind as children of the frame.
    while (QLayoutItem* item = m_detailLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const QStringList& line : detailLines) {
        QLabel* label = makeLabel("detail_label", centralWidget());
        label->setText(line.join(QLatin1Char(' ')));
        m_detailLayout->addWidget(label, 0, Qt::AlignHCenter);
    }
    adjustSize();
}

void KivoTipDialog::showEvent(QShowEvent* event) {
    KivoWindow::showEvent(event);
    // A spontaneous show comes from the window system, for example after minimising; the dialog
    // then keeps the place it was dragged to.
    if (event->spontaneous())
        return;
    // Not yet active: the active window is still the one the question was
    // asked over, which gets the keys back (and its focus) when it hides.
    QWidget* owner = kivo_owned_dialog::ownerWindow(this);
    kivo_focus_return::returnFocusOnHide(this, owner != nullptr ? owner : QApplication::activeWindow());
    QScreen* target = screen();
    if (target == nullptr)
        return;
    if (QWindow* handle = windowHandle())
        handle->setScreen(target);
    // The size has to be settled before it is centred: a dialog of 400 by 200 on a 1920 by 1080
    // screen at the origin lands at 760, 440.
    adjustSize();
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), target->geometry()));
}

// The function may close or delete windows of its own; the dialog closes
// after it returns, unless the function already closed it.
void KivoTipDialog::onButtonClicked(int index) {
    // The guard turns null if the function deletes the dialog, so no member is read after the call
    // until it has been checked.
    QPointer<KivoTipDialog> alive(this);
    if (m_clickFunc)
        m_clickFunc(index, m_buttonTexts.value(index));
    if (alive && isVisible())
        close();
}
