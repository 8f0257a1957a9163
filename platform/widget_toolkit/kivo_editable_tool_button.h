// A tool button that turns into a line edit on a chosen event (a click by
// default); a committed entry (Return or leaving the field) that the
// validator accepts becomes the attached action's text and triggers the
// action. Escape or a read-only button keeps the text. Main thread only.
#pragma once

#include <QEvent>
#include <QPointer>

#include "platform/widget_toolkit/kivo_tool_button.h"

class QLineEdit;
class QValidator;

class KivoEditableToolButton : public KivoToolButton {
    Q_OBJECT
  public:
    explicit KivoEditableToolButton(const QString& name, QWidget* parent = nullptr);
    ~KivoEditableToolButton() override;

    void setEditModeEvent(QEvent::Type type) { m_editEvent = type; }
    // Taken over by the field (null: any text).
    void setValidator(QValidator* validator);
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }
    bool isEditing() const;
    QLineEdit* lineEdit() const { return m_edit; }
    void startEditing();

  signals:
    void entryCommitted(const QString& text);

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void commit();
    void cancel();

    QLineEdit* m_edit = nullptr;
    QEvent::Type m_editEvent = QEvent::MouseButtonRelease;
    bool m_readOnly = false;
};
