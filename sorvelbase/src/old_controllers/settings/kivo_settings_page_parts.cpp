#include "old_controllers/settings/kivo_settings_page_parts.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtMath>

#include "platform/widget_toolkit/kivo_phrase_breaks.h"
#include "old_controllers/settings/kivo_device_model.h"
#include "platform/widget_toolkit/kivo_float_scroll_bar.h"
#include "platform/widget_toolkit/kivo_owned_style.h"
#include "platform/widget_toolkit/kivo_tool_button.h"

namespace settings_page_parts {

QWidget* scrolledContent(QWidget* page, QMargins margins) {
    auto* area = new QScrollArea(page);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setFrameShape(QFrame::NoFrame);
    auto* bar = new KivoFloatScrollBar(Qt::Vertical, area);
    bar->setObjectName(QStringLiteral("floatscrollbar"));
    bar->setFixedWidth(10);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setSpacing(0);
    column->setContentsMargins(margins);
    area->setWidget(content);
    auto* pageColumn = new QVBoxLayout(page);
    pageColumn->setSpacing(0);
    pageColumn->setContentsMargins(0, 0, 0, 0);
    pageColumn->addWidget(area);
    return content;
}

namespace {

// Tightest tracking a caption is given to stay on one line, in pixels.
constexpr qreal kTightestTracking = -2.0;

// One width for every row, so that the fields of a page line up.
constexpr int kRowLabelWidth = 70;

// A row's caption. One a pixel or two too wide for the rows' shared width
// would break and leave its last character alone (Chinese and Japanese break
// anywhere): it is drawn a touch tighter instead, in whatever font the style
// gives it. A longer one is wrapped between its words only, each line drawn
// so; a word wider than that widens its caption, and the form's caption
// column with it.
class RowLabel : public QLabel {
  public:
    using QLabel::QLabel;

    void setCaption(const QString& caption) {
        m_caption = caption;
        fit();
    }

  protected:
    void changeEvent(QEvent* event) override {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::FontChange && !m_fitting)
            fit();
    }

  private:
    void fit() {
        m_fitting = true;
        QFont font = this->font();
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
        const QFontMetrics metrics(font);
        const QMargins frame = contentsMargins();
        const int room = kRowLabelWidth - frame.left() - frame.right();
        QString shown = m_caption;
        if (!mayTighten(metrics, shown, room))
            shown = phrase_breaks::breakAtPhrases(m_caption, metrics, room);
        QString widest;
        for (const QString& line : shown.split(QLatin1Char('\n'))) {
            if (metrics.horizontalAdvance(line) > metrics.horizontalAdvance(widest))
                widest = line;
        }
        // A word too wide even drawn tighter takes the pixels it lacks.
        const int overflow = metrics.horizontalAdvance(widest) - room;
        const int gaps = qMax(1, widest.size() - 1);
        const int widen = qMax(0, overflow + qFloor(kTightestTracking * gaps));
        if (overflow > widen)
            font.setLetterSpacing(QFont::AbsoluteSpacing, -qreal(overflow - widen) / gaps - 0.05);
        setFixedWidth(kRowLabelWidth + widen);
        setText(shown);
        if (font != this->font())
            setFont(font);
        m_fitting = false;
    }

    // Whether `line` fits `room`, drawn a touch tighter where needed.
    static bool mayTighten(const QFontMetrics& metrics, const QString& line, int room) {
        const int overflow = metrics.horizontalAdvance(line) - room;
        if (overflow <= 0)
            return true;
        if (line.size() < 2 || line.contains(QLatin1Char(' ')))
            return false;
        return -qreal(overflow) / (line.size() - 1) >= kTightestTracking;
    }

    QString m_caption;
    bool m_fitting = false;
};

}  // namespace

QLabel* rowLabel(QWidget* parent) {
    auto* label = new RowLabel(parent);
    label->setWordWrap(true);
    label->setFixedWidth(kRowLabelWidth);
    label->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    return label;
}

void setRowLabelText(QLabel* label, const QString& text) {
    label->ensurePolished();
    if (auto* row = dynamic_cast<RowLabel*>(label))
        row->setCaption(text);
    else
        label->setText(text);
    if (!label->wordWrap())
        return;
    const QRect lines =
        QFontMetrics(label->font())
            .boundingRect(QRect(0, 0, label->maximumWidth(), 1 << 20), Qt::TextWordWrap,
                          label->text());
    const QMargins margins = label->contentsMargins();
    label->setMinimumHeight(lines.height() + margins.top() + margins.bottom());
}

QHBoxLayout* flatRow(QWidget* parent) {
    auto* row = new QHBoxLayout(parent);
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    return row;
}

QFormLayout* form(int horizontalSpacing) {
    auto* layout = new QFormLayout;
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(horizontalSpacing);
    layout->setVerticalSpacing(14);
    layout->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->setFormAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return layout;
}

QComboBox* deviceList(QWidget* parent) {
    auto* list = new QComboBox(parent);
    kivo_owned_style::give(list, QStringLiteral("Windows"));
    list->setFixedSize(248, 30);
    list->setView(new QListView(list));
    return list;
}

void attachDeviceList(QComboBox* list, KivoDeviceStringListModel* model, QObject* page,
                      const char* indexSlot) {
    if (list == nullptr || model == nullptr || list->model() == model)
        return;
    if (auto* old = qobject_cast<KivoDeviceStringListModel*>(list->model())) {
        QObject::disconnect(list, SIGNAL(currentIndexChanged(int)), old,
                            SIGNAL(selectedIndexChanged_fromUI(int)));
        QObject::disconnect(old, SIGNAL(updateIndex_toUI(int)), page, indexSlot);
    }
    const bool blocked = list->blockSignals(true);
    list->setModel(model);
    // The list would start on its first row, whatever the chosen device.
    if (model->chosenRow() >= 0 && model->chosenRow() < model->rowCount())
        list->setCurrentIndex(model->chosenRow());
    list->blockSignals(blocked);
    QObject::connect(list, SIGNAL(currentIndexChanged(int)), model,
                     SIGNAL(selectedIndexChanged_fromUI(int)));
    QObject::connect(model, SIGNAL(updateIndex_toUI(int)), page, indexSlot);
}

void selectSilently(QComboBox* list, int index) {
    if (list == nullptr || index < 0)
        return;
    const bool blocked = list->blockSignals(true);
    list->setCurrentIndex(index);
    list->blockSignals(blocked);
}

void bindCheckBox(QCheckBox* box, QAction* action) {
    if (box == nullptr || action == nullptr)
        return;
    box->setChecked(action->isChecked());
    QObject::connect(box, &QCheckBox::clicked, action, &QAction::setChecked);
    QObject::connect(action, &QAction::toggled, box, &QCheckBox::setChecked);
}

KivoToolButton* textButton(const QString& objectName, QWidget* parent, QSize size) {
    auto* button = new KivoToolButton(objectName, parent);
    button->setFixedSize(size);
    button->setCursor(Qt::PointingHandCursor);
    // The style sheet draws every such button alike.
    button->setProperty("text_button", true);
    return button;
}

void setButtonText(KivoToolButton* button, const QString& text) {
    if (button == nullptr)
        return;
    button->setText(text);
    // The table's longer languages would otherwise be cut at both ends.
    const int needed = button->fontMetrics().horizontalAdvance(text) + 16;
    const int base = button->property("base_width").isValid() ? button->property("base_width").toInt()
                                                              : button->width();
    button->setProperty("base_width", base);
    button->setFixedWidth(qMax(base, needed));
}

}  // namespace settings_page_parts
