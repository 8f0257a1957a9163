#include "common/utils/file_dialog_fit.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QListView>
#include <QLocale>
#include <QPointer>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QTreeView>

namespace file_dialog_fit {

namespace {

const char kFitted[] = "kivoFileDialogFitted";
constexpr int kSizeColumn = 1;
constexpr int kDateColumn = 3;

QRect freeArea(const QWidget* dialog) {
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (screen == nullptr)
        screen = dialog->screen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

// A column at least as wide as `widest` and its own title.
void widenColumn(QTreeView* tree, int column, const QString& widest) {
    QHeaderView* header = tree->header();
    const int margin = tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1;
    const QString title = tree->model() != nullptr
                              ? tree->model()->headerData(column, Qt::Horizontal).toString()
                              : QString();
    const int headerMargin = tree->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const int needed = qMax(tree->fontMetrics().horizontalAdvance(widest) + 4 * margin,
                            header->fontMetrics().horizontalAdvance(title) + 4 * headerMargin);
    if (header->sectionSize(column) < needed)
        header->resizeSection(column, needed);
}

// The size and the date as wide as they get in the list: a size below 1024
// of its unit with a thousands separator where the locale has one, a date
// late in the year and the day, both in the locale's short form.
void widenColumns(QFileDialog* dialog) {
    auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    if (tree == nullptr)
        return;
    const QLocale locale = QLocale::system();
    widenColumn(tree, kSizeColumn, locale.formattedDataSize(qint64(1023.99 * 1048576)));
    const QDateTime late(QDate(QDate::currentDate().year(), 12, 28), QTime(22, 58));
    widenColumn(tree, kDateColumn, locale.toString(late, QLocale::ShortFormat));
}

// The places list as wide as its widest name, at most a third of the dialog.
void widenPlaces(QFileDialog* dialog, int dialogWidth) {
    auto* places = dialog->findChild<QListView*>(QStringLiteral("sidebar"));
    auto* splitter = dialog->findChild<QSplitter*>(QStringLiteral("splitter"));
    if (places == nullptr || splitter == nullptr || splitter->count() != 2 ||
        places->model() == nullptr)
        return;
    int widest = 0;
    for (int row = 0; row < places->model()->rowCount(); ++row)
        widest = qMax(widest, places->sizeHintForIndex(places->model()->index(row, 0)).width());
    const int wanted = qMin(widest + 2 * places->frameWidth() + 2 * places->spacing() + 8,
                            dialogWidth / 3);
    QList<int> sizes = splitter->sizes();
    if (sizes.size() != 2 || sizes.first() >= wanted)
        return;
    // Within the splitter's present width: a larger sum would be scaled down,
    // the places list with it; the file list takes the dialog's growth later.
    const int total = sizes.first() + sizes.last();
    splitter->setSizes({wanted, qMax(0, total - wanted)});
}

class Fitter : public QObject {
  public:
    Fitter() : QObject(QApplication::instance()) { qApp->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && !event->spontaneous())
            if (auto* dialog = qobject_cast<QFileDialog*>(watched))
                fit(dialog);
        return false;
    }
};

}  // namespace

void fit(QFileDialog* dialog) {
    if (dialog == nullptr || dialog->property(kFitted).toBool())
        return;
    dialog->setProperty(kFitted, true);
    QSize size = dialog->size().expandedTo(dialog->sizeHint()).expandedTo(kLeastSize);
    const QRect area = freeArea(dialog);
    if (area.isValid())
        size = size.boundedTo(area.size());
    dialog->resize(size);
    widenColumns(dialog);
    widenPlaces(dialog, size.width());
}

void fitEveryChooser() {
    static QPointer<Fitter> fitter;
    if (fitter.isNull() && QApplication::instance() != nullptr)
        fitter = new Fitter;
}

}  // namespace file_dialog_fit
