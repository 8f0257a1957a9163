/*
 * Builds a settings form whose fixed rows come from setupUi and whose two optional rows are
 * inserted and dropped by enableLanguageRow and enableMultiScreen. The language and screen setters
 * store their value in a member first and then update the widget if it is there, so a row built
 * later picks the stored values up. setupUi has to run before a row is enabled, because the rows
 * need m_form; retranslateUi then fills in the captions. User actions leave as signals, apart from
 * opening the log folder, which the page starts itself.
 */
#include "old_controllers/settings/kivo_settings_accessibility_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStringListModel>
#include <QVBoxLayout>

#include "common/log/preformatted_line.h"
#include "common/utils/platform_utils.h"
#include "common/wordings/kivo_wordings.h"
#include "old_controllers/settings/kivo_settings_keys.h"
#include "old_controllers/settings/kivo_settings_page_parts.h"
#include "platform/widget_toolkit/kivo_tool_button.h"

namespace {

constexpr char kTag[] = "Settings";
// The object names double as lookup keys: setters find the optional controls with findChild under
// the page and get null while a row is absent.
const QString kLanguageList = QStringLiteral("language_combo");
const QString kModeList = QStringLiteral("screen_combo_mode");
const QString kAutoDetect = QStringLiteral("check_auto_detect");

// Returns the container and hands its layout back through `layout`. The layout is installed on the
// container and belongs to it, so callers fill it but never delete it. Spacing is zero; gaps
// inside a group come from explicit addSpacing calls.
QWidget* group(QWidget* parent, QBoxLayout** layout, bool vertical) {
    auto* box = new QWidget(parent);
    *layout = vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(box))
                       : static_cast<QBoxLayout*>(new QHBoxLayout(box));
    (*layout)->setSpacing(0);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    return box;
}

// Takes the row of `field` out of the form at once, so that no empty row
// keeps its spacing, and deletes its widgets later.
void dropRow(QFormLayout* form, QWidget* label, QWidget* field) {
    if (form != nullptr) {
        // takeRow detaches the row without deleting anything, so both layout items are freed by
        // hand. Deleting an item leaves the widget it wraps alive, hence the separate deleteLater
        // calls.
        const QFormLayout::TakeRowResult row = form->takeRow(field);
        delete row.labelItem;
        delete row.fieldItem;
    }
    // The page's QPointer members turn null when the deferred deletion runs, and that is what
    // makes a later enable call build new widgets.
    label->deleteLater();
    field->deleteLater();
}

// The order of the casts matters: a tool button has to be caught before the general
// QAbstractButton branch, which would bypass setButtonText. Check boxes end up in that last
// branch; a widget of another kind is left unchanged.
void setTextOf(QWidget* widget, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(widget))
        settings_page_parts::setRowLabelText(label, text);
    else if (auto* toolButton = qobject_cast<KivoToolButton*>(widget))
        settings_page_parts::setButtonText(toolButton, text);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(text);
}

}  // namespace

KivoAccessibilityPage::KivoAccessibilityPage(QWidget* parent) : KivoSettingsPage(parent) {
    m_pageKey = kSettingsItemKeyAccessibility;
}

KivoAccessibilityPage::~KivoAccessibilityPage() {
    HALLA_LINE(kTag, "[destruct] accessibility page");
}

void KivoAccessibilityPage::setupUi() {
    QWidget* content = settings_page_parts::scrolledContent(this, settings_page_parts::kPageMargins);
    m_form = settings_page_parts::form(18);
    m_form->setVerticalSpacing(20);

    m_shortcutLabel = settings_page_parts::rowLabel(content);
    m_shortcutButton = settings_page_parts::textButton(QStringLiteral("hotKeyButton"), content);

    m_cacheLabel = settings_page_parts::rowLabel(content);
    QBoxLayout* cacheColumn = nullptr;
    QWidget* cacheGroup = group(content, &cacheColumn, true);
    m_cacheSize = new QLabel(cacheGroup);
    m_clearCacheButton = settings_page_parts::textButton(QStringLiteral("button_clear_cache"), cacheGroup);
    cacheColumn->addWidget(m_cacheSize);
    cacheColumn->addSpacing(8);
    cacheColumn->addWidget(m_clearCacheButton);

    m_runLabel = settings_page_parts::rowLabel(content);
    m_autoRunCheck = new QCheckBox(content);

    m_logLabel = settings_page_parts::rowLabel(content);
    // One above the other: side by side the two captions of some languages
    // need more than the field's width.
    QBoxLayout* logColumn = nullptr;
    QWidget* logGroup = group(content, &logColumn, true);
    m_uploadButton = settings_page_parts::textButton(QStringLiteral("button_upload_log"), logGroup);
    m_openLogButton = settings_page_parts::textButton(QStringLiteral("button_open_log_folder"), logGroup);
    logColumn->addWidget(m_uploadButton);
    logColumn->addSpacing(8);
    logColumn->addWidget(m_openLogButton);

    m_form->addRow(m_shortcutLabel, m_shortcutButton);
    m_form->addRow(m_cacheLabel, cacheGroup);
    m_form->addRow(m_runLabel, m_autoRunCheck);
    m_form->addRow(m_logLabel, logGroup);
    // The cast relies on scrolledContent having given the content widget a QVBoxLayout. The
    // stretch after the form takes the spare height and keeps the rows at the top.
    auto* column = static_cast<QVBoxLayout*>(content->layout());
    column->addLayout(m_form);
    column->addStretch();

    connect(m_shortcutButton, &KivoToolButton::clicked, this,
            &KivoAccessibilityPage::hotkeyWindowShowRequested);
    connect(m_clearCacheButton, &KivoToolButton::clicked, this, &KivoAccessibilityPage::cacheClearRequest);
    // `clicked` is emitted for user clicks but not for setChecked, so setting the box from code
    // does not come back as a request.
    connect(m_autoRunCheck, &QCheckBox::clicked, this, &KivoAccessibilityPage::autoRunClicked);
    connect(m_uploadButton, &KivoToolButton::clicked, this, &KivoAccessibilityPage::uploadLogRequested);
    connect(m_openLogButton, &KivoToolButton::clicked, this, &KivoAccessibilityPage::onOpenLogFolderClicked);
}

void KivoAccessibilityPage::retranslateUi() {
    m_pageTitle = KivoWordings::m_accessibility;
    const std::pair<QWidget*, QString> texts[] = {
        {m_languageLabel, KivoWordings::m_settings_lang_switch_title},
        {m_modeLabel, KivoWordings::m_screen_mode_select},
        {m_modeGroup ? m_modeGroup->findChild<QCheckBox*>(kAutoDetect) : nullptr,
         KivoWordings::m_screen_auto_detect},
        {m_shortcutLabel, KivoWordings::m_shortcut},
        {m_shortcutButton, KivoWordings::m_shortcut_info},
        {m_cacheLabel, KivoWordings::m_cache_file},
        {m_clearCacheButton, KivoWordings::m_clear_cache},
        {m_runLabel, KivoWordings::m_run},
        {m_autoRunCheck, KivoWordings::m_auto_run},
        // The row and its button read the same text.
        {m_logLabel, KivoWordings::m_log_upload_description},
        {m_uploadButton, KivoWordings::m_log_upload_description},
        {m_openLogButton, KivoWordings::m_open_folder},
    };
    // Null entries are normal here: the optional rows may not be built, and before setupUi the
    // fixed widgets do not exist either.
    for (const auto& [widget, text] : texts) {
        if (widget != nullptr)
            setTextOf(widget, text);
    }
}

// setModel moves the current index to a row of the new model and so emits currentIndexChanged. The
// connection is cut around it so that this is not reported as a language choice. The disconnect
// also keeps a second tie from doubling the signal; on the first tie it simply finds nothing to
// remove.
void KivoAccessibilityPage::tieLanguageList(QComboBox* list) {
    disconnect(list, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
               &KivoAccessibilityPage::currentLanguageChanged);
    list->setModel(m_languageModel);
    connect(list, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &KivoAccessibilityPage::currentLanguageChanged);
}

void KivoAccessibilityPage::enableLanguageRow(bool enable) {
    // Sampled before anything is created, because the checks further down fill both pointers. It
    // decides whether the row still has to be inserted, so enabling an existing row adds no second
    // one.
    const bool existed = m_languageList && m_languageLabel;
    if (!enable) {
        if (existed)
            dropRow(m_form, m_languageLabel, m_languageList);
        return;
    }
    if (m_form == nullptr)
        return;
    if (!m_languageList) {
        m_languageList = settings_page_parts::deviceList(this);
        m_languageList->setObjectName(kLanguageList);
        // Without a model the list is no choice: it stays untied.
        if (m_languageModel)
            tieLanguageList(m_languageList);
        // -1 means that no index has been given yet; the list then keeps its own selection.
        if (m_languageIndex != -1)
            settings_page_parts::selectSilently(m_languageList, m_languageIndex);
    }
    if (!m_languageLabel) {
        m_languageLabel = settings_page_parts::rowLabel(this);
        settings_page_parts::setRowLabelText(m_languageLabel, KivoWordings::m_settings_lang_switch_title);
    }
    if (!existed)
        m_form->insertRow(0, m_languageLabel, m_languageList);
}

void KivoAccessibilityPage::enableMultiScreen(bool enable) {
    const bool existed = m_modeLabel && m_modeGroup;
    if (!enable) {
        if (existed)
            dropRow(m_form, m_modeLabel, m_modeGroup);
        return;
    }
    if (m_form == nullptr)
        return;
    // Keeps the language row on top: with it present the mode row goes to position 1, otherwise to
    // 0. If the language row arrives later, its insertion at 0 pushes the mode row down to 1.
    const int position = (m_languageList && m_languageLabel) ? 1 : 0;
    if (!m_modeLabel) {
        m_modeLabel = new QLabel(this);
        m_modeLabel->setObjectName(QStringLiteral("label_mode_select"));
        m_modeLabel->setFixedWidth(70);
        m_modeLabel->setWordWrap(true);
        m_modeLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        m_modeLabel->setText(KivoWordings::m_screen_mode_select);
    }
    if (!m_modeGroup) {
        QBoxLayout* layout = nullptr;
        m_modeGroup = group(this, &layout, true);
        QComboBox* modes = settings_page_parts::deviceList(m_modeGroup);
        modes->setObjectName(kModeList);
        auto* autoDetect = new QCheckBox(m_modeGroup);
        autoDetect->setObjectName(kAutoDetect);
        autoDetect->setText(KivoWordings::m_screen_auto_detect);
        layout->addWidget(modes);
        layout->addSpacing(8);
        layout->addWidget(autoDetect);
        // The user's choice is stored before it is reported, so a row that is dropped and built
        // again shows the last chosen mode.
        connect(modes, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
            m_screenIndex = index;
            emit modeChanged(index);
        });
        connect(autoDetect, &QCheckBox::clicked, this, &KivoAccessibilityPage::onAutoDetectClicked);
    }
    if (!existed)
        m_form->insertRow(position, m_modeLabel, m_modeGroup);
    // Replays the stored check state and model into the controls. Both calls find them by object
    // name, so they must follow the creation of the group.
    enableAutoDetect(m_autoDetect);
    setScreenListModel(m_screenModel, m_screenIndex);
}

// Moves the list to its last entry whether the box was ticked or cleared. With three modes that is
// index 2, and unless 2 was already current, modeChanged(2) goes out before autoDetectedChanged.
void KivoAccessibilityPage::onAutoDetectClicked(bool checked) {
    if (auto* modes = findChild<QComboBox*>(kModeList)) {
        modes->setCurrentIndex(modes->count() - 1);
        modes->setEnabled(!checked);
    }
    m_autoDetect = checked;
    emit autoDetectedChanged(checked);
}

// Unlike a click, this leaves the selected mode alone and emits no autoDetectedChanged, since
// setChecked does not raise `clicked`.
void KivoAccessibilityPage::enableAutoDetect(bool enable) {
    m_autoDetect = enable;
    if (auto* box = findChild<QCheckBox*>(kAutoDetect))
        box->setChecked(enable);
    // The mode list is no choice while the screens are detected.
    if (auto* modes = findChild<QComboBox*>(kModeList))
        modes->setEnabled(!enable);
}

void KivoAccessibilityPage::setScreenListModel(QStringListModel* model, int index) {
    m_screenModel = model;
    m_screenIndex = index;
    auto* modes = findChild<QComboBox*>(kModeList);
    if (modes == nullptr)
        return;
    // A new model resets the selection, so signals are blocked and neither m_screenIndex nor
    // modeChanged is touched by the swap. With the model already in place signals stay live, and
    // an index that differs from the current one is reported through modeChanged.
    const bool replaced = modes->model() != model;
    const bool blocked = replaced ? modes->blockSignals(true) : modes->signalsBlocked();
    if (replaced && model != nullptr)
        modes->setModel(model);
    modes->setCurrentIndex(index);
    if (replaced)
        modes->blockSignals(blocked);
}

// The model is remembered even while the row is absent, and enableLanguageRow ties it on building.
// The stored index is not applied again here, so an index belongs after its model.
void KivoAccessibilityPage::setLanguageListModel(QStringListModel* model) {
    m_languageModel = model;
    auto* list = findChild<QComboBox*>(kLanguageList);
    if (list == nullptr || model == nullptr || list->model() == model)
        return;
    tieLanguageList(list);
}

void KivoAccessibilityPage::setLanguageListIndex(int index) {
    m_languageIndex = index;
    settings_page_parts::selectSilently(findChild<QComboBox*>(kLanguageList), index);
}

// The text is shown as given and not stored, so a call before setupUi has no effect.
void KivoAccessibilityPage::setCacheSize(QString size) {
    if (m_cacheSize != nullptr)
        m_cacheSize->setText(size);
}

void KivoAccessibilityPage::setAppName(QString name) {
    m_appName = name;
}

QString KivoAccessibilityPage::logFolder() {
    return sorvel::GetAppDataPath() + QDir::separator() + QStringLiteral("logs");
}

void KivoAccessibilityPage::onOpenLogFolderClicked() {
    openFolder(logFolder());
}
