// The content of a painter pop-up: one block per section of its option
// model, six items a row: colour swatches, size dots, shape and style icons
// (the theme's pictures by item icon name). A click on an item selects it
// (or, in a check section, switches it) through the model's user calls;
// the items follow the model whatever changed it. Items are named
// "<section>_<index>". Main thread only; the model is not owned.
#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

class KivoPainterOptionModel;
class QVBoxLayout;

class KivoPainterOptionItem : public QAbstractButton {
    Q_OBJECT
  public:
    KivoPainterOptionItem(KivoPainterOptionModel* model,
                          const QString& section,
                          int index,
                          QWidget* parent);
    QSize sizeHint() const override;
    // Selected or, in a check section, switched on.
    bool isCurrent() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPointer<KivoPainterOptionModel> m_model;
    QString m_section;
    int m_index = 0;
};

class KivoPainterOptionWidget : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kItemSize = 24;
    static constexpr int kColumns = 6;
    // The least gap at the pop-up's edges and between its blocks.
    static constexpr int kMargin = 16;

    explicit KivoPainterOptionWidget(QWidget* parent = nullptr);
    ~KivoPainterOptionWidget() override;

    // Builds the items of `model` in place of the previous ones; null: none.
    void setOptionModel(KivoPainterOptionModel* model);
    KivoPainterOptionModel* optionModel() const { return m_model; }
    KivoPainterOptionItem* item(const QString& section, int index) const;

  private:
    void clear();
    void addGap();

    QPointer<KivoPainterOptionModel> m_model;
    QVBoxLayout* m_layout = nullptr;
};
