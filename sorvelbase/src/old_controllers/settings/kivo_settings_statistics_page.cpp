#include "old_controllers/settings/kivo_settings_statistics_page.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QtMath>
#include <QVBoxLayout>

#include "common/log/preformatted_line.h"
#include "common/wordings/kivo_wordings.h"
#include "old_controllers/settings/kivo_settings_keys.h"
#include "old_controllers/settings/kivo_settings_page_parts.h"
#include "old_controllers/settings/kivo_stream_info_delegate.h"
#include "old_controllers/settings/kivo_stream_info_model.h"
#include "platform/widget_toolkit/kivo_float_scroll_bar.h"

namespace {

constexpr char kTag[] = "Settings";
constexpr char kDisplayText[] = "display_text";
constexpr int kCpuModelWidth = 100;
// Two cells side by side fill the page's content column; a figure's value
// keeps room for "100.0%" and its name takes the rest.
constexpr int kCellWidth = 150;
constexpr int kCellSpacing = 20;
constexpr int kValueWidth = 44;
constexpr int kAppNameWidth = kCellWidth - 4 - kValueWidth;
const QSize kBarSize(kCellWidth, 4);
constexpr int kTableHeight = 182;
// Names are what the table may shorten.
constexpr int kNameColumn = 0;

QString elided(QLabel* label, const QString& text, int width) {
    label->ensurePolished();
    return QFontMetrics(label->font()).elidedText(text, Qt::ElideRight, width);
}

// A shortened text keeps its whole one as tool tip.
void showElided(QLabel* label, const QString& text, int width) {
    const QString shown = elided(label, text, width);
    label->setText(shown);
    label->setToolTip(shown == text ? QString() : text);
}

// How many lines `text` takes in `width` when it breaks only at its blanks.
int linesAtBlanks(const QFontMetricsF& metrics, const QStringList& words, qreal width) {
    int lines = 1;
    QString line;
    for (const QString& word : words) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (line.isEmpty() || metrics.horizontalAdvance(longer) <= width) {
            line = longer;
            continue;
        }
        ++lines;
        line = word;
    }
    return lines;
}

// The least width in which `text` takes no more height than `height`, broken
// only at its blanks: a word ("频道名称", "Bitrate") is never split over two
// lines, however narrow that leaves the column beside it.
int textWidthWithin(const QFont& font, const QString& text, int height) {
    const QFontMetricsF metrics(font);
    const int whole = qCeil(metrics.horizontalAdvance(text)) + 1;
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const int lines = qMax(1, int(height / metrics.height()));
    if (words.size() < 2 || lines < 2)
        return whole;
    int low = 0;
    for (const QString& word : words)
        low = qMax(low, qCeil(metrics.horizontalAdvance(word)));
    int high = whole;
    if (linesAtBlanks(metrics, words, low) <= lines)
        return low + 1;
    while (high - low > 1) {
        const int middle = (low + high) / 2;
        (linesAtBlanks(metrics, words, middle) <= lines ? high : low) = middle;
    }
    return high + 1;
}

// Two lines of the table's font (a pixel more each: the delegate's lines
// are whole pixels), a pixel clear of them above (where the title row's
// frame is drawn) and below, and the grid's line: glyphs as tall as
// Japanese ones would touch the frame in a row only as tall as the lines.
int rowHeightFor(const QTableView* table) {
    constexpr int kClear = 1;
    const int line = QFontMetrics(table->font()).height() + 1;
    return 2 * line + 2 * kClear + (table->showGrid() ? 1 : 0);
}

// Each column as wide as its texts need, whole on the lines of a row; the
// room left over is shared alike. Where the table is too narrow for that,
// the names give way first (a name may be any length; the model gives every
// text as tool tip), the titles, channels and figures staying whole; only
// where even those do not fit are the widest columns shortened alike.
void fitColumnsToTexts(QTableView* table, const QAbstractItemModel* model) {
    table->ensurePolished();
    const QFont font = table->font();
    // The item delegate's margin each side, and the grid's line.
    const int padding =
        2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1) +
        (table->showGrid() ? 1 : 0);
    const int rowHeight = rowHeightFor(table);
    table->verticalHeader()->setDefaultSectionSize(rowHeight);
    for (int row = 0; row < model->rowCount(); ++row)
        table->setRowHeight(row, rowHeight);
    const int height = table->verticalHeader()->defaultSectionSize() - (table->showGrid() ? 1 : 0);
    const int columns = model->columnCount();
    QVector<int> whole(columns, padding);
    QVector<int> least(columns, padding);
    for (int column = 0; column < columns; ++column) {
        for (int row = 0; row < model->rowCount(); ++row) {
            const QString text = model->index(row, column).data().toString();
            const int width = textWidthWithin(font, text, height) + padding;
            whole[column] = qMax(whole[column], width);
            if (row == 0 || column != kNameColumn)
                least[column] = qMax(least[column], width);
        }
    }
    int wanted = 0;
    int needed = 0;
    for (int column = 0; column < columns; ++column) {
        wanted += whole[column];
        needed += least[column];
    }
    // A table longer than its height shows its floating bar over the right
    // of its rows: the columns stay clear of it.
    const auto* floatBar =
        table->findChild<KivoFloatScrollBar*>(QString(), Qt::FindDirectChildrenOnly);
    const bool scrolls =
        table->verticalScrollBar()->maximum() > table->verticalScrollBar()->minimum();
    const int available =
        table->viewport()->width() - (floatBar != nullptr && scrolls ? floatBar->width() : 0);
    QVector<int> widths = whole;
    if (wanted <= available) {
        for (int& width : widths)
            width += (available - wanted) / columns;
    } else if (needed <= available) {
        widths[kNameColumn] = available - (wanted - whole[kNameColumn]);
    } else {
        // Narrow columns keep what they need; the others share the rest alike.
        QVector<int> order(columns);
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(),
                  [&least](int a, int b) { return least[a] < least[b]; });
        int left = qMax(0, available);
        for (int open = columns; open > 0; --open) {
            const int column = order[columns - open];
            widths[column] = qMin(least[column], left / open);
            left -= widths[column];
        }
    }
    for (int column = 0; column < columns; ++column)
        table->setColumnWidth(column, widths[column]);
}

// The table takes the page's width: its columns follow each new width and
// the coming and going of its scroll bar.
class ColumnFitter : public QObject {
  public:
    ColumnFitter(QTableView* table, const QAbstractItemModel* model)
        : QObject(table), m_table(table), m_model(model) {
        setObjectName(QString::fromLatin1(kFitterName));
        table->viewport()->installEventFilter(this);
        // The floating bar comes and goes with the rows' height.
        connect(table->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
            if (m_table->model() == m_model)
                fitColumnsToTexts(m_table, m_model);
        });
    }
    static constexpr char kFitterName[] = "column_fitter";
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize && watched == m_table->viewport() &&
            m_table->model() == m_model)
            fitColumnsToTexts(m_table, m_model);
        return QObject::eventFilter(watched, event);
    }

  private:
    QTableView* m_table;
    const QAbstractItemModel* m_model;
};

QHBoxLayout* row() {
    auto* layout = new QHBoxLayout;
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

QWidget* cell(QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setFixedWidth(kCellWidth);
    return box;
}

// A name with its value beside it (the machine's CPU model or memory size).
QWidget* deviceCell(QWidget* parent, QLabel* name, QLabel* value) {
    QWidget* box = cell(parent);
    QHBoxLayout* line = row();
    line->addWidget(name);
    line->addSpacing(8);
    line->addWidget(value);
    line->addStretch();
    box->setLayout(line);
    return box;
}

}  // namespace

KivoSettingsStatisticsPage::KivoSettingsStatisticsPage(QWidget* parent)
    : KivoSettingsPage(parent), m_appName(QCoreApplication::applicationName()) {
    m_pageKey = kSettingsItemKeyStatistics;
}

KivoSettingsStatisticsPage::~KivoSettingsStatisticsPage() {
    HALLA_LINE(kTag, "[destruct] network statistics page");
}

QWidget* KivoSettingsStatisticsPage::usageCell(QWidget* parent, Usage& usage, const QString& name) {
    QWidget* box = cell(parent);
    usage.name = new QLabel(box);
    if (!name.isNull())
        showElided(usage.name, name, kAppNameWidth);
    usage.value = new QLabel(box);
    usage.value->setMinimumWidth(kValueWidth);
    usage.value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    usage.bar = new QProgressBar(box);
    usage.bar->setRange(0, 100);
    usage.bar->setTextVisible(false);
    usage.bar->setFixedSize(kBarSize);
    QHBoxLayout* line = row();
    line->addWidget(usage.name);
    line->addSpacing(4);
    line->addStretch();
    line->addWidget(usage.value);
    auto* column = new QVBoxLayout(box);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(line);
    column->addSpacing(8);
    column->addWidget(usage.bar);
    return box;
}

void KivoSettingsStatisticsPage::setupUi() {
    QWidget* content = settings_page_parts::scrolledContent(this, settings_page_parts::kPageMargins);
    content->setObjectName(QStringLiteral("statistics_container"));

    m_cpuLabel = new QLabel;
    m_cpuModel = new QLabel;
    m_cpuModel->setFixedWidth(kCpuModelWidth);
    m_memoryLabel = new QLabel;
    m_memorySize = new QLabel;
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(kCellSpacing);
    grid->setVerticalSpacing(14);
    grid->addWidget(deviceCell(content, m_cpuLabel, m_cpuModel), 0, 0, Qt::AlignLeft);
    grid->addWidget(usageCell(content, m_usage[kProcessCpu], m_appName), 1, 0, Qt::AlignLeft);
    grid->addWidget(usageCell(content, m_usage[kMachineCpu], QString()), 2, 0, Qt::AlignLeft);
    grid->addWidget(deviceCell(content, m_memoryLabel, m_memorySize), 0, 1, Qt::AlignLeft);
    grid->addWidget(usageCell(content, m_usage[kProcessMemory], m_appName), 1, 1, Qt::AlignLeft);
    grid->addWidget(usageCell(content, m_usage[kMachineMemory], QString()), 2, 1, Qt::AlignLeft);

    m_streamTable = new QTableView(content);
    m_streamTable->setItemDelegate(new KivoStreamInfoDelegate(m_streamTable));
    m_streamTable->setAlternatingRowColors(true);
    m_streamTable->setShowGrid(true);
    m_streamTable->setSortingEnabled(false);
    m_streamTable->setCornerButtonEnabled(false);
    m_streamTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_streamTable->verticalHeader()->hide();
    m_streamTable->horizontalHeader()->hide();
    m_streamTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_streamTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Columns as narrow as their texts, below the style's usual least.
    m_streamTable->horizontalHeader()->setMinimumSectionSize(1);
    m_streamTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Two lines of the table's small font: longer names and titles wrap.
    m_streamTable->setWordWrap(true);
    auto* tableBar = new KivoFloatScrollBar(Qt::Vertical, m_streamTable);
    tableBar->setObjectName(QStringLiteral("floatscrollbar"));
    tableBar->setFixedWidth(6);
    m_streamTable->setFixedHeight(kTableHeight);

    auto* column = static_cast<QVBoxLayout*>(content->layout());
    column->addLayout(grid);
    column->addSpacing(24);
    column->addWidget(m_streamTable);
    column->addStretch();
}

void KivoSettingsStatisticsPage::retranslateUi() {
    m_pageTitle = KivoWordings::m_statistics;
    if (m_cpuLabel != nullptr)
        m_cpuLabel->setText(KivoWordings::m_cpu);
    if (m_memoryLabel != nullptr)
        m_memoryLabel->setText(KivoWordings::m_memory);
    for (Usage* machine : {&m_usage[kMachineCpu], &m_usage[kMachineMemory]}) {
        if (machine->name != nullptr)
            machine->name->setText(KivoWordings::m_conference_all);
    }
    showCpuModel();
    showMemorySize();
}

void KivoSettingsStatisticsPage::setAppName(const QString& name) {
    m_appName = name;
}

void KivoSettingsStatisticsPage::showCpuModel() {
    if (m_cpuModel == nullptr)
        return;
    const QString full = m_cpuModel->property(kDisplayText).toString();
    m_cpuModel->setText(elided(m_cpuModel, full, kCpuModelWidth));
    m_cpuModel->setToolTip(full);
}

void KivoSettingsStatisticsPage::showMemorySize() {
    if (m_memorySize == nullptr)
        return;
    const QVariant size = m_memorySize->property(kDisplayText);
    if (!size.isValid())
        return;
    // Nearest thousand megabytes, as the machine's maker counts.
    m_memorySize->setText(
        QStringLiteral("%1GB").arg(static_cast<int>(size.toInt() / 1000.0 + 0.5)));
}

void KivoSettingsStatisticsPage::updateDeviceInfo(QString cpuModel, int memoryMB) {
    if (m_cpuModel != nullptr)
        m_cpuModel->setProperty(kDisplayText, cpuModel);
    if (m_memorySize != nullptr)
        m_memorySize->setProperty(kDisplayText, memoryMB);
    showCpuModel();
    showMemorySize();
}

void KivoSettingsStatisticsPage::showShare(Usage& usage, double percent) {
    if (usage.bar != nullptr) {
        // Truncated toward zero; the bar itself refuses values outside its range
        // (and a value too large for an int never reaches it).
        if (std::isfinite(percent) && percent > -1.0 && percent < 101.0)
            usage.bar->setValue(static_cast<int>(percent));
    }
    if (usage.value != nullptr)
        usage.value->setText(QStringLiteral("%1%").arg(percent, 0, 'f', 1));
}

void KivoSettingsStatisticsPage::updateDeviceDynamicInfo(double processCpu,
                                                         double machineCpu,
                                                         int processMemoryMB,
                                                         int usedMemoryMB) {
    showShare(m_usage[kProcessCpu], processCpu);
    showShare(m_usage[kMachineCpu], machineCpu);
    const int total = m_memorySize != nullptr ? m_memorySize->property(kDisplayText).toInt() : 0;
    auto share = [total](int megabytes) { return total != 0 ? megabytes * 100.0 / total : 0.0; };
    showShare(m_usage[kProcessMemory], share(processMemoryMB));
    showShare(m_usage[kMachineMemory], share(usedMemoryMB));
}

void KivoSettingsStatisticsPage::attachTableModel(QAbstractTableModel* model) {
    if (m_streamTable == nullptr)
        return;
    m_streamTable->setModel(model);
    if (model == nullptr)
        return;
    fitColumnsToTexts(m_streamTable, model);
    // The texts change with each statistics tick.
    QTableView* table = m_streamTable;
    connect(model, &QAbstractItemModel::modelReset, table,
            [table, model] { fitColumnsToTexts(table, model); });
    delete table->findChild<QObject*>(QString::fromLatin1(ColumnFitter::kFitterName),
                                      Qt::FindDirectChildrenOnly);
    new ColumnFitter(table, model);
}
