// A search bar: a magnifier picture, a one-line field with a placeholder and
// a clear button that shows while there is text. Return with a non-blank
// text asks for a search (request, the text trimmed); emptying the field,
// by the clear button or by editing, emits clear(). Texts set by code
// signal nothing. Main thread only; owned by its Qt parent.
#pragma once

#include <QString>
#include <QWidget>

class KivoToolButton;
class QLabel;
class QLineEdit;

class KivoSearchWidget : public QWidget {
    Q_OBJECT
  public:
    // `iconName`: the theme picture before the field; `clearButtonName`: the
    // clear button's object name.
    KivoSearchWidget(const QString& iconName, const QString& clearButtonName, QWidget* parent = nullptr);

    void setPlaceholderText(const QString& text);
    QString placeholderText() const;
    QString text() const;
    void setText(const QString& text);

    QLineEdit* lineEdit() const { return m_edit; }
    KivoToolButton* clearButton() const { return m_clear; }
    QLabel* iconLabel() const { return m_icon; }

  public slots:
    // Empties the field and emits clear() when it held text.
    void clearSearch();

  signals:
    void request(const QString& text);
    void clear();

  private:
    void onEdited(const QString& text);
    void onReturn();

    QLabel* m_icon = nullptr;
    QLineEdit* m_edit = nullptr;
    KivoToolButton* m_clear = nullptr;
};
