// The security page: device records from key/value maps, the device table
// model, the rows the delegate paints (icon, tag of this machine) and the
// page wired by the controller in the window.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>

#include "core_service/kivo_app_misc_service.h"
#include "old_controllers/settings/kivo_security_device_table.h"
#include "old_controllers/settings/kivo_security_info_model.h"
#include "old_controllers/settings/kivo_settings_container.h"
#include "old_controllers/settings/kivo_settings_controller.h"
#include "old_controllers/settings/kivo_settings_keys.h"
#include "old_controllers/settings/kivo_settings_model.h"
#include "old_controllers/settings/kivo_settings_model_p.h"
#include "old_controllers/settings/kivo_settings_security_page.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_themer.h"
#include "platform/widget_toolkit/kivo_window.h"
#include "support/app_services_fixture.h"
#include "support/english_wordings.h"
#include "support/kept_shots.h"
#include "support/settings_config_variant.h"
#include "testing/qt_wait.h"

namespace {

// Turns a key/value map into a record for the tests below. The check on parse() is an EXPECT
// because a function that returns a value cannot hold a fatal ASSERT, so a failed parse is
// reported and the record still goes back to the caller.
KivoSecurityDeviceModel device(const QVariantMap& values) {
    KivoSecurityDeviceModel record;
    EXPECT_TRUE(record.parse(values));
    return record;
}

TEST(SettingsSecurityDeviceTest, RecordsReadEveryKeyAndDefaultWhatIsMissing) {
    sorvel_test::EnglishWordings english;
    // Built from a local date and time and read back below as local text, so the expected 03-04
    // 05:06 holds in whatever time zone the test runs.
    const qint64 login = QDateTime(QDate(2026, 3, 4), QTime(5, 6)).toMSecsSinceEpoch();
    // device_classify comes as text and platform as a number; the record has to read both kinds
    // out of the variants.
    const KivoSecurityDeviceModel full = device({{"id", 7},
                                                 {"device_id", "dev-1"},
                                                 {"device_name", "Ann's laptop"},
                                                 {"device_classify", "1"},
                                                 {"platform", 8},
                                                 {"system_version", "14"},
                                                 {"login_time", login},
                                                 {"login_status", 1}});
    EXPECT_TRUE(full.isValid());
    EXPECT_EQ(full.id(), 7u);
    EXPECT_EQ(full.deviceId(), "dev-1");
    EXPECT_EQ(full.deviceName(), "Ann's laptop");
    EXPECT_EQ(full.deviceClassify(), 1);
    EXPECT_EQ(full.platformString(), KivoWordings::m_device_manage_pf_android);
    EXPECT_EQ(full.systemVersion(), "14");
    EXPECT_EQ(full.loginTime().toString("MM-dd hh:mm"), "03-04 05:06");
    EXPECT_EQ(full.loginStatus(), 1);

    const KivoSecurityDeviceModel empty = device({});
    EXPECT_TRUE(empty.isValid());
    // No login_time reads as 0 ms. The expected value is made by the same Qt call, so the
    // comparison does not depend on the local time zone.
    EXPECT_EQ(empty.loginTime(), QDateTime::fromMSecsSinceEpoch(0)) << "the epoch, in local time";
    EXPECT_EQ(empty.deviceClassify(), 0);
    // Valid means parsed, not filled: the record parsed from an empty map above is valid, while
    // one that never went through parse() is not.
    EXPECT_FALSE(KivoSecurityDeviceModel().isValid());

    // Text that is no number falls back to 0, the same value as a key that is absent.
    EXPECT_EQ(device({{"device_classify", "abc"}}).deviceClassify(), 0);
    EXPECT_EQ(device({{"device_classify", 2}}).deviceClassify(), 2);
    // Two digits show the base: read as hexadecimal this would be 18, as octal 10.
    EXPECT_EQ(device({{"device_classify", "12"}}).deviceClassify(), 12) << "decimal";
    // 2, 4 and 8 have wordings of their own. 1, 16 and 0 all give the Windows wording, so it also
    // serves as the fallback for a number the record has no other wording for.
    const struct {
        int platform;
        QString text;
    } platforms[] = {{2, KivoWordings::m_device_manage_pf_mac},
                     {4, KivoWordings::m_device_manage_pf_ios},
                     {8, KivoWordings::m_device_manage_pf_android},
                     {1, KivoWordings::m_device_manage_pf_windows},
                     {16, KivoWordings::m_device_manage_pf_windows},
                     {0, KivoWordings::m_device_manage_pf_windows}};
    for (const auto& p : platforms)
        EXPECT_EQ(device({{"platform", p.platform}}).platformString(), p.text) << p.platform;
}

TEST(SettingsSecurityInfoModelTest, RecordsByRowAndThisMachineByPredicate) {
    KivoSecurityInfoModel model(nullptr);
    EXPECT_FALSE(model.isLocalDevice("dev-1")) << "no predicate: no machine is this one";
    // The spies have to exist before updateData() runs, as they count just the signals sent after
    // their creation.
    QSignalSpy resetting(&model, &QAbstractItemModel::modelAboutToBeReset);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy updated(&model, &KivoSecurityInfoModel::dataUpdated);
    model.updateData({device({{"device_id", "dev-1"}}), device({{"device_id", "dev-2"}})});
    EXPECT_EQ(resetting.count(), 1) << "views told before the rows change";
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(updated.count(), 1);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 1);
    EXPECT_EQ(model.dataAt(model.index(1, 0)).deviceId(), "dev-2");
    EXPECT_FALSE(model.dataAt(QModelIndex()).isValid());
    // The index is borrowed from a three-row model because the model under test cannot make one
    // past its own end. Row 2 equals its row count, so this catches a bound that is off by one,
    // where dataAt() must give an empty record instead of reading past the list.
    const QStandardItemModel taller(3, 1);
    EXPECT_FALSE(model.dataAt(taller.index(2, 0)).isValid()) << "one past the last row";
    EXPECT_EQ(model.data(model.index(0, 0), Qt::TextAlignmentRole).toInt(), 132);
    // The model offers no display text: a record reaches the delegate through dataAt(), and the
    // delegate paints the row from it.
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::DisplayRole).isValid());

    model.registerIsLocalDevice([](const QString& id) { return id == "dev-2"; });
    EXPECT_TRUE(model.isLocalDevice("dev-2"));
    EXPECT_FALSE(model.isLocalDevice("dev-1"));
    // Registering replaces the earlier predicate and does not add to it; if both were asked, dev-2
    // would still count as local.
    model.registerIsLocalDevice([](const QString&) { return false; });
    EXPECT_FALSE(model.isLocalDevice("dev-2")) << "the later predicate holds";
}

// Members are built in the order declared and destroyed in reverse: the wordings are in place
// before the page is made, and the page with its view goes before the model it shows. Each test
// starts with an empty model attached and no predicate registered.
class SettingsSecurityPageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The widgets have to exist before texts are put in them and before a model can be
        // attached, so setupUi() comes first.
        page.setupUi();
        page.retranslateUi();
        page.resize(360, 400);
        page.attachTableModel(&model);
    }
    // One row's picture (the table shows rows from its top).
    QImage row(int r) {
        // The page must be shown for the table to have its laid-out size. Each call grabs the
        // viewport again, so a row is painted with the model and predicate of that moment.
        page.show();
        QImage all = page.deviceTable()->viewport()->grab().toImage();
        // The row is cut out at the viewport's own coordinates, so every x and y used on the
        // picture counts from the row's top left corner.
        const int top = page.deviceTable()->rowViewportPosition(r);
        return all.copy(0, top, all.width(), KivoSettingsSecurityPage::kRowHeight);
    }
    // Looks for an exact match, so a pixel blended with its background by antialiasing does not
    // count. The loops include bottom() and right(), which in a QRect are the last pixels inside
    // it. The area has to lie within the picture.
    static bool hasColour(const QImage& picture, const QRect& area, QRgb colour) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (picture.pixel(x, y) == colour)
                    return true;
            }
        }
        return false;
    }
    // The tag's outline lies on its rectangle's edge.
    bool tagged(int r) {
        // The strip looked at is one pixel high, on y = 10 from x = 282 to 311 (274 + 8, then 30
        // wide). It keeps away from both ends of the tag's top edge, and a single pixel in the
        // outline's colour is enough.
        const QImage picture = row(r);
        const QRect tag(274, 10, 46, 20);  // at least
        return hasColour(picture, QRect(tag.left() + 8, tag.top(), 30, 1), QColor("#e6e8eb").rgb());
    }

    sorvel_test::EnglishWordings english;
    KivoSecurityInfoModel model{nullptr};
    KivoSettingsSecurityPage page{nullptr};
};

TEST_F(SettingsSecurityPageTest, RowsAreFiftyPixelsHighAfterEveryUpdate) {
    EXPECT_EQ(page.deviceTable()->model(), &model);
    EXPECT_EQ(page.deviceTable()->columnWidth(0), KivoSettingsSecurityPage::kColumnWidth);
    model.updateData({device({}), device({}), device({})});
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(page.deviceTable()->rowHeight(r), 50) << r;
    // Going from three rows to one shows that the height is set again on each update and that the
    // old rows are gone.
    model.updateData({device({})});
    EXPECT_EQ(page.deviceTable()->model()->rowCount(), 1) << "no stale rows";
    EXPECT_EQ(page.deviceTable()->rowHeight(0), 50);
}

TEST_F(SettingsSecurityPageTest, TheTitleAndATipWithItsNumberFilledIn) {
    // A page without its widgets must take both calls: retranslateUi() sets the title alone, and
    // attachTableModel() has no table to give the model to.
    KivoSettingsSecurityPage unbuilt(nullptr);
    unbuilt.retranslateUi();
    EXPECT_EQ(unbuilt.title(), KivoWordings::m_account_security_settings);
    unbuilt.attachTableModel(&model);  // nothing before setupUi

    QStringList texts;
    for (QLabel* label : page.findChildren<QLabel*>())
        texts << label->text();
    // A fatal check, because the lines below index the list. They also rely on the title's label
    // being found before the tip's.
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], KivoWordings::m_device_manage_title);
    EXPECT_FALSE(texts[1].contains("%1"));
    EXPECT_TRUE(texts[1].contains(QString::number(KivoSettingsSecurityPage::kSignedInDeviceLimit)));
}

TEST_F(SettingsSecurityPageTest, OnlyThisMachinesRowsCarryTheTag) {
    model.updateData({device({{"device_id", "here"}}), device({{"device_id", "there"}}),
                      device({{"device_id", "here"}})});
    // tagged() paints the row here, so the delegate asks about this machine while no predicate is
    // registered.
    EXPECT_FALSE(tagged(0)) << "no predicate: no tag, and no crash";
    // The predicate arrives after the rows. No updateData() is needed for the tags to appear,
    // since tagged() has the viewport painted anew.
    model.registerIsLocalDevice([](const QString& id) { return id == "here"; });
    EXPECT_TRUE(tagged(0));
    EXPECT_FALSE(tagged(1));
    EXPECT_TRUE(tagged(2)) << "the same device twice: both tagged";
}

TEST_F(SettingsSecurityPageTest, OnlyMobileDevicesShowTheMobileIcon) {
    const QPixmap mobile =
        KivoThemer::instance()->truncateIcon(QString::fromLatin1(Theme::Icon::kDeviceMobile));
    const QPixmap desktop =
        KivoThemer::instance()->truncateIcon(QString::fromLatin1(Theme::Icon::kDeviceDesktop));
    // Without both icons the comparison of the rows would say nothing, so the test stops here if
    // either is null.
    ASSERT_FALSE(mobile.isNull());
    ASSERT_FALSE(desktop.isNull());
    // The rows differ in their class alone, so a difference between two icon areas can come from
    // nothing but the icon.
    model.updateData({device({{"device_classify", "1"}}), device({{"device_classify", "0"}}),
                      device({{"device_classify", "2"}})});
    // The pixmap's size is in device pixels; dividing by its ratio gives the size it is drawn at.
    // A 40-pixel pixmap with ratio 2 covers 20 pixels of the row.
    const QRect icon(QPoint(0, 8), desktop.size() / desktop.devicePixelRatio());
    const QImage first = row(0).copy(icon);
    const QImage second = row(1).copy(icon);
    EXPECT_NE(first, second);
    EXPECT_EQ(second, row(2).copy(icon)) << "classes 0 and 2 are desktops";
}

TEST_F(SettingsSecurityPageTest, ALongNameIsCutAtItsEnd) {
    const QString head = QStringLiteral("A tablet with a name far too long for the row of its table");
    model.updateData({device({{"device_name", head + " in the settings"}}),
                      device({{"device_name", head + " of the account"}}),
                      device({{"device_name", "My " + head + " in the settings"}})});
    // The name's line: only the head of the name shows, so two names that
    // differ only in their ends look the same, and a different head differs.
    const QRect name(30, 4, KivoDeviceInfoDelegate::kNameWidth, 18);
    const QImage first = row(0).copy(name);
    // Makes sure there is ink in the area, as two blank pictures would also be equal in the next
    // check.
    EXPECT_TRUE(hasColour(first, first.rect(), QColor(Qt::black).rgb())) << "the name is painted";
    EXPECT_EQ(first, row(1).copy(name));
    // The third name starts with another word, which shifts all that follows, so the head shown
    // must differ.
    EXPECT_NE(first, row(2).copy(name));
    // Nothing of it runs past its width.
    const QImage beyond = row(0).copy(30 + KivoDeviceInfoDelegate::kNameWidth, 4, 20, 18);
    // The strip covers the 20 pixels right after the name's width. Pure black is the colour looked
    // for, as that is what the name is painted in.
    EXPECT_FALSE(hasColour(beyond, beyond.rect(), QColor(Qt::black).rgb()));
}

TEST_F(SettingsSecurityPageTest, ARowWhoseModelIsGoneIsNotPainted) {
    // Held by a plain pointer because the test deletes the model itself while the view still shows
    // it.
    auto* gone = new KivoSecurityInfoModel(nullptr);
    gone->updateData({device({{"device_name", "x"}})});
    page.attachTableModel(gone);
    // Painted once with the living model, so the view and its delegate have worked with it before
    // it goes.
    row(0);
    delete gone;
    page.deviceTable()->viewport()->grab();  // no crash
    // Qt's item views let go of a model when it is destroyed, so the table reports none instead of
    // keeping a dangling pointer.
    EXPECT_EQ(page.deviceTable()->model(), nullptr);
}

// Runs the page inside the real settings window, with a configuration in which the security item
// is visible. The pointers are borrowed from the application service and its controller; the tests
// delete none of them.
class SettingsSecurityWindowTest : public sorvel_test::AppServicesFixture {
  protected:
    void SetUp() override {
        AppServicesFixture::SetUp();
        // The configuration has to be set before the service starts and the controller is
        // initialized, and it is written to dataDir, so the base class's SetUp() has to come
        // first.
        KivoSettingsController::setConfigResource(sorvel_test::shippedSettingsWithVisible(
            QDir(dataDir.path()), {kSettingsItemSecurity}));
        app = startAppService();
        controller = app->settings();
        controller->initialize();
        controller->showMainView(true);
        page = controller->pageContainer()->pageAs<KivoSettingsSecurityPage>(kSettingsItemSecurity);
        devices = controller->model()->findChild<KivoSettingsModelPrivate*>()->securityInfoModel();
    }
    void TearDown() override {
        // The resource is set through a static call and would outlast this fixture, so the usual
        // path is put back for the tests that follow.
        KivoSettingsController::setConfigResource(":/_sorvel_base_internal/config/settings");
        AppServicesFixture::TearDown();
    }
    KivoAppMiscService* app = nullptr;
    KivoSettingsController* controller = nullptr;
    KivoSettingsSecurityPage* page = nullptr;
    KivoSecurityInfoModel* devices = nullptr;
};

TEST_F(SettingsSecurityWindowTest, ThePageShowsTheSettingsModelsDevicesAndItsRowStaysHidden) {
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->deviceTable()->model(), devices);
    QListWidget* list = controller->pageContainer()->pageList();
    // The list's entries are recognised by the key kept under Qt::UserRole, not by their text,
    // which changes with the language.
    for (int r = 0; r < list->count(); ++r) {
        if (list->item(r)->data(Qt::UserRole).toString() == kSettingsItemSecurity) {
            EXPECT_TRUE(list->item(r)->isHidden());
        }
    }
    const QString here = QString::fromUtf8(app->deviceId());
    EXPECT_TRUE(devices->isLocalDevice(here));
    // One more character on the real id must fail, so the whole id is compared and not just its
    // beginning.
    EXPECT_FALSE(devices->isLocalDevice(here + "x"));

    // The signal is sent by hand in place of a click in the table. The answer is a dialog
    // somewhere below the main view, which may come up later, hence the wait. Dialogs that exist
    // but are hidden do not count.
    emit devices->kickoutDevice("other");
    ASSERT_TRUE(kivo_testing::waitUntil([&] {
        for (QDialog* dialog : controller->mainView()->findChildren<QDialog*>()) {
            if (dialog->isVisible())
                return true;
        }
        return false;
    }));
}

TEST_F(SettingsSecurityWindowTest, Pictures) {
    // A fixed moment keeps the login times in the pictures the same from run to run.
    const qint64 now = QDateTime(QDate(2026, 12, 28), QTime(9, 41)).toMSecsSinceEpoch();
    const QString here = QString::fromUtf8(app->deviceId());
    for (const char* language : {"en", "zh_CN"}) {
        sorvel_test::LanguageWordings wordings(language);
        // The window is taken down and shown again so that it is built with the wordings now in
        // force. The page is reached through the container afterwards, not through the pointer
        // taken in SetUp(); devices is used again and so has to outlive the window.
        controller->uninitialize();
        controller->showMainView(true);
        // The second login lies a day before the first (86400000 ms) and the third an hour before
        // it (3600000 ms). The last name is too long on purpose, to show it cut.
        devices->updateData(
            {device({{"device_id", here}, {"device_name", "Classroom desktop"}, {"platform", 1},
                     {"device_classify", "2"}, {"login_time", now}}),
             device({{"device_id", "phone"}, {"device_name", "Ann's phone"}, {"platform", 4},
                     {"device_classify", "1"}, {"login_time", now - 86400000}}),
             device({{"device_id", "tablet"},
                     {"device_name", "A tablet with a name far too long for its row in the table"},
                     {"platform", 8}, {"device_classify", "1"}, {"login_time", now - 3600000}})});
        // The row is hidden on every show; the page is still reachable by key.
        controller->pageContainer()->setCurrentPage(kSettingsItemSecurity);
        // Fatal, so that no picture of another page is kept under this name.
        ASSERT_EQ(controller->pageContainer()->currentPage(), kSettingsItemSecurity);
        sorvel_test::keepShot(controller->mainView()->grab().toImage(),
                              QStringLiteral("settings_security_%1.png").arg(language));
        controller->closeMainView();
    }
}

// A model that already holds devices when it is attached shows them at the
// rows' height from the start, before any update.
TEST_F(SettingsSecurityPageTest, AModelAttachedWithDevicesShowsThemAtTheRowsHeight) {
    // A model of the test's own, attached in place of the fixture's. It is destroyed before the
    // page, and the view drops it then.
    KivoSecurityInfoModel filled(nullptr);
    filled.updateData({device({}), device({})});
    page.attachTableModel(&filled);
    ASSERT_EQ(page.deviceTable()->model()->rowCount(), 2);
    for (int r = 0; r < 2; ++r)
        EXPECT_EQ(page.deviceTable()->rowHeight(r), KivoSettingsSecurityPage::kRowHeight) << r;
}

// This machine's row: the name stands on the bottom of its 18-px line from
// y = 4, the tag's outline ends at x = 319, and no grid line runs between
// the rows.
TEST_F(SettingsSecurityPageTest, TheNameStandsOnItsLineTheTagEndsAtItsEdgeAndNoGridIsDrawn) {
    // H has a flat foot and nothing below the baseline, so the lowest ink in the name gives the
    // baseline exactly.
    model.updateData({device({{"device_id", "here"}, {"device_name", "HHHH"}}),
                      device({{"device_id", "there"}})});
    model.registerIsLocalDevice([](const QString& id) { return id == "here"; });
    const QImage picture = row(0);
    const QRgb border = QColor("#e6e8eb").rgb();
    // A tag of 46 pixels from x = 274 has its last column at 274 + 46 - 1 = 319, so 320 must
    // already be free of the outline's colour.
    EXPECT_EQ(picture.pixel(319, 20), border) << "the tag's right edge";
    EXPECT_NE(picture.pixel(320, 20), border);
    EXPECT_EQ(picture.pixel(300, 10), border) << "the tag's top edge";

    auto* delegate = qobject_cast<KivoDeviceInfoDelegate*>(page.deviceTable()->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    // Starts at -1, so a name that is not painted at all fails the comparison below.
    int lowest = -1;
    // Rows 0 to 21 reach the end of the name's line, which begins at y = 4 and is 18 high; what is
    // drawn further down is left out.
    for (int y = 0; y < 22; ++y) {
        for (int x = 30; x < 30 + KivoDeviceInfoDelegate::kNameWidth; ++x) {
            if (qRed(picture.pixel(x, y)) < 100)  // the name's ink, not the grey details
                lowest = y;
        }
    }
    // The text stands on the bottom of its line: with a descent of 4 the baseline is 22 - 4 = 18,
    // and the last row of ink is 17, just above it.
    const int baseline = 4 + 18 - QFontMetrics(delegate->nameFont()).descent();
    EXPECT_EQ(lowest, baseline - 1) << "the name's letters end on its line's baseline";

    const int width = KivoSettingsSecurityPage::kColumnWidth;
    for (int r = 0; r < 2; ++r) {
        const QImage each = this->row(r);
        // Where a table draws its grid, the line takes a cell's last pixels: y = 49 in a row of
        // 50, and the column's last x. Each is compared with a pixel a little further in, so the
        // check holds whatever the background colour is.
        EXPECT_EQ(each.pixel(150, 49), each.pixel(150, 46)) << "no line below row " << r;
        EXPECT_EQ(each.pixel(width - 1, 45), each.pixel(width - 3, 45)) << "no line right of row " << r;
    }
}

// The row delegate hands the view's painter back as it came.
TEST_F(SettingsSecurityPageTest, TheRowDelegateHandsThePainterBack) {
    model.updateData({device({{"device_id", "here"}, {"device_name", "Ann"}})});
    // The row is made this machine's own, so that the tag is painted too and its pen, font and
    // hints are part of what must be undone.
    model.registerIsLocalDevice([](const QString& id) { return id == "here"; });
    auto* delegate = qobject_cast<KivoDeviceInfoDelegate*>(page.deviceTable()->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    QImage picture(400, 60, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    // A red pen and a 31-pixel font are set beforehand so that whatever the delegate leaves behind
    // shows as a change. Antialiasing is off by default in a QPainter, so the last check finds a
    // hint left on.
    painter.setPen(QColor(Qt::red));
    QFont font = painter.font();
    font.setPixelSize(31);
    painter.setFont(font);
    QStyleOptionViewItem option;
    // The option carries a rectangle and no widget, so the delegate is run here directly on an
    // image, without the view.
    option.rect = QRect(0, 0, KivoSettingsSecurityPage::kColumnWidth, 50);
    delegate->paint(&painter, option, model.index(0, 0));
    EXPECT_EQ(painter.pen().color(), QColor(Qt::red));
    EXPECT_EQ(painter.font().pixelSize(), 31);
    EXPECT_FALSE(painter.testRenderHint(QPainter::Antialiasing));
}

}  // namespace
