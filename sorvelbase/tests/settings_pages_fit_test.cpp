// The pages of the settings window over the real settings model and the
// shipped configuration, in each language of the text table: nothing of a
// page runs under its floating scroll bar or past its right edge, and a
// path longer than its field has the whole path as tool tip.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>

#include "core_service/kivo_app_misc_service.h"
#include "old_controllers/settings/kivo_settings_container.h"
#include "old_controllers/settings/kivo_settings_controller.h"
#include "old_controllers/settings/kivo_settings_keys.h"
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
        QListWidget* rows = container->pageList();
        for (int row = 0; row < rows->count(); ++row) {
            if (rows->item(row)->isHidden())
                continue;
            rows->setCurrentRow(row);
            QWidget* page = container->pageStack()->currentWidget();
            ASSERT_NE(page, nullptr);
            ASSERT_TRUE(kivo_testing::waitUntil([page] { return page->isVisible(); }));
            faults << underTheBar(page, QStringLiteral("%1 row %2").arg(language).arg(row));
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
