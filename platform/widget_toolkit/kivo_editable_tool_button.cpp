/*
 * Lays a hidden line edit over the button and shows it when the chosen event arrives. The field's
 * Return signal and its focus loss, seen through the event filter, both end in commit(), while
 * Escape and read-only mode end in cancel(). Whether the field is visible is the only editing
 * state, and both endings rely on that.
 */
#include "platform/widget_toolkit/kivo_editable_tool_button.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>

KivoEditableToolButton::KivoEditableToolButton(const QString& name, QWidget* parent)
    : KivoToolButton(name, parent) {
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("editable_tool_button_edit"));
    m_edit->hide();
    m_edit->installEventFilter(this);
    connect(m_edit, &QLineEdit::returnPressed, this, &KivoEditableToolButton::commit);
}

KivoEditableToolButton::~KivoEditableToolButton() = default;

void KivoEditableToolButton::setValidator(QValidator* validator) {
    if (validator != nullptr)
        validator->setParent(m_edit);
    m_edit->setValidator(validator);
}

void KivoEditableToolButton::setReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    if (readOnly)
        cancel();
}

bool KivoEditableToolButton::isEditing() const {
    // Also false while the button itself is hidden, since a child is visible only along with its
    // ancestors.
    return m_edit->isVisible();
}

void KivoEditableToolButton::startEditing() {
    if (m_readOnly || isEditing())
        return;
    m_edit->setGeometry(rect());
    m_edit->setText(text());
    m_edit->show();
    m_edit->setFocus();
    m_edit->selectAll();
}

void KivoEditableToolButton::commit() {
    // Hiding a focused field moves the focus away, which leads the event filter back here. This
    // test ends that second call, so an entry is committed once and a cancelled one not at all.
    if (!isEditing())
        return;
    const QString entry = m_edit->text();
    m_edit->hide();
    // A refused or empty entry is dropped after the field has closed, leaving the old text.
    if (!m_edit->hasAcceptableInput() || entry.isEmpty())
        return;
    if (QAction* action = attachedAction()) {
        action->setText(entry);
        action->trigger();
    } else {
        setText(entry);
    }
    emit entryCommitted(entry);
}

void KivoEditableToolButton::cancel() {
    m_edit->hide();
}

bool KivoEditableToolButton::event(QEvent* event) {
    // The base class handles the event first, so the field opens after the button's own reaction.
    const bool handled = KivoToolButton::event(event);
    if (event->type() == m_editEvent && isEnabled())
        startEditing();
    return handled;
}

bool KivoEditableToolButton::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit) {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            cancel();
            return true;
        }
        if (event->type() == QEvent::FocusOut)
            commit();
    }
    return KivoToolButton::eventFilter(watched, event);
}
