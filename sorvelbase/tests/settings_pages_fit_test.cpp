// The pages of the settings window over the real settings model and the
// shipped configuration, in each language of the text table: nothing of a
// page runs under its floating scroll bar or past its right edge, no
// caption loses a line or its end, and a path or a table cell too narrow
// for its text has the whole text as tool tip.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableView>

#include "core_service/kivo_app_misc_service.h"
#include "old_controllers/settings/kivo_settings_container.h"
#include "old_controllers/settings/kivo_settings_controller.h"
#include "old_controllers/settings/kivo_settings_keys.h"
#include "old_controllers/settings/kivo_stream_info_model.h"
#include "platform/widget_toolkit/kivo_window.h"
#include "support/app_services_fixture.h"
#include "support/english_wordings.h"
#include "support/kept_shots.h"
#include "testing/qt_wait.h"
#include "testing/text_fit.h"

namespace {

// What of a page's scrolled content lies under its floating bar or past
// the viewport's right edge.
QStringList underTheBar(const QWidget* page, const QString& state) {
    QStringList found;
    for (const QScrollArea* area : page->findChildren<QScrollArea*>()) {
        if (!area->isVisible() || area->widget() == nullptr)
            continue;
        int right = area->viewport()->width();
        for (const QScrollBar* bar : area->findChildren<QScrollBar*>(QStringLiteral("floatscrollbar")))
            if (bar->isVisible())
                right = qMin(right, area->viewport()->mapFromGlobal(bar->mapToGlobal(QPoint(0, 0))).x());
        for (const QWidget* child : area->widget()->findChildren<QWidget*>()) {
            if (!child->isVisible() || child->isWindow())
                continue;
            const QRect shown(child->mapTo(area->viewport(), QPoint(0, 0)), child->size());
            if (shown.right() >= right)
                found << QStringLiteral("%1: %2 reaches x %3 of %4")
                             .arg(state, text_fit::nameOf(child))
                             .arg(shown.right())
                             .arg(right);
        }
    }
    return found;
}

// Captions that wrap but are not given the height of their lines (their
// last line cut at the bottom), and single-line texts that do not fit.
QStringList cutCaptions(const QWidget* page, const QString& state) {
    QStringList found;
    for (const QLabel* label : page->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty() || label->textFormat() == Qt::RichText ||
            !label->pixmap(Qt::ReturnByValue).isNull())
            continue;
        const int width = label->contentsRect().width();
        const int needed = label->wordWrap()
                               ? label->heightForWidth(label->width())
                               : label->fontMetrics().height();
        const bool tooWide = !label->wordWrap() &&
                             label->fontMetrics().horizontalAdvance(label->text()) > width &&
                             label->toolTip() != label->text();
        // A caption taller than its content's bottom is cut there.
        const QWidget* content = label->parentWidget();
        while (content->parentWidget() != nullptr && !content->isWindow() &&
               qobject_cast<const QScrollArea*>(content->parentWidget()->parentWidget()) == nullptr)
            content = content->parentWidget();
        const int bottom = label->mapTo(content, QPoint(0, label->height())).y();
        if (needed > label->height() || tooWide || bottom > content->height())
            found << QStringLiteral("%1: '%2' needs %3 x %4, has %5 x %6")
                         .arg(state, label->text())
                         .arg(label->fontMetrics().horizontalAdvance(label->text()))
                         .arg(needed)
                         .arg(width)
                         .arg(label->height());
    }
    return found;
}

// Table cells whose text does not fit the cell (the view elides it) and
// that do not carry the whole text as tool tip.
QStringList elidedCells(const QWidget* page, const QString& state) {
    QStringList found;
    for (const QTableView* table : page->findChildren<QTableView*>()) {
        const QAbstractItemModel* model = table->model();
        if (!table->isVisible() || model == nullptr)
            continue;
        for (int row = 0; row < model->rowCount(); ++row) {
            for (int column = 0; column < model->columnCount(); ++column) {
                const QModelIndex index = model->index(row, column);
                const QString text = index.data().toString();
                const QRect cell = table->visualRect(index).adjusted(3, 0, -3, 0);
                const int flags = Qt::AlignCenter | (table->wordWrap() ? Qt::TextWordWrap : 0);
                const QRect needed =
                    table->fontMetrics().boundingRect(QRect(0, 0, cell.width(), 1000), flags, text);
                const bool fits = needed.width() <= cell.width() && needed.height() <= cell.height();
                if (!fits && index.data(Qt::ToolTipRole).toString() != text)
                    found << QStringLiteral("%1: cell '%2' needs %3 x %4 in %5 x %6, no tool tip")
                                 .arg(state, text)
                                 .arg(needed.width())
                                 .arg(needed.height())
                                 .arg(cell.width())
                                 .arg(cell.height());
            }
        }
    }
    return found;
}

class SettingsPagesFitTest : public sorvel_test::AppServicesFixture {
  protected:
    void SetUp() override {
        AppServicesFixture::SetUp();
        controller = startAppService()->settings();
        controller->initialize();
    }
    KivoSettingsController* controller = nullptr;
};

TEST_F(SettingsPagesFitTest, NoPageRunsUnderItsScrollBarInAnyLanguage) {
    QStringList faults;
    for (const char* language : {"en", "zh_CN", "zh_TW", "ja", "ko"}) {
        sorvel_test::LanguageWordings wordings(language);
        controller->uninitialize();
        controller->mainView();
        controller->showMainView(true);
        KivoSettingsContainer* container = controller->pageContainer();
        // The statistics page, shown in a room, with a stream's figures.
        container->enablePage(kSettingsItemKeyStatistics, true);
        QListWidget* rows = container->pageList();
        for (int row = 0; row < rows->count(); ++row) {
            if (rows->item(row)->isHidden())
                continue;
            rows->setCurrentRow(row);
            QWidget* page = container->pageStack()->currentWidget();
            ASSERT_NE(page, nullptr);
            ASSERT_TRUE(kivo_testing::waitUntil([page] { return page->isVisible(); }));
            for (QTableView* table : page->findChildren<QTableView*>()) {
                if (auto* streams = qobject_cast<KivoStreamInfoModel*>(table->model()))
                    streams->updateData({{"Ada Lovelace", "camera", "1920x1080", "30 fps",
                                          "1105 kbps", "0.0%", "25 ms"}});
            }
            const QString state = QStringLiteral("%1 row %2").arg(language).arg(row);
            faults << underTheBar(page, state) << cutCaptions(page, state)
                   << elidedCells(page, state);
            // A path longer than its field is whole on hover.
            for (const QLineEdit* edit : page->findChildren<QLineEdit*>()) {
                if (edit->isVisible() && edit->fontMetrics().horizontalAdvance(edit->text()) > edit->width() &&
                    edit->toolTip() != edit->text())
                    faults << QStringLiteral("%1: '%2' is cut without tool tip").arg(language, edit->text());
            }
            sorvel_test::keepShot(controller->mainView()->grab().toImage(),
                                  QStringLiteral("settings_page_%1_%2.png").arg(language).arg(row));
        }
        controller->closeMainView();
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

}  // namespace
