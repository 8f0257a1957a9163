/*
 * Builds the recording settings form and carries values both ways between its widgets and the code
 * connected to its signals. setupUi has to come first: it creates the widgets and connections, and
 * until then the model setters, setSavePath and enableOpenFolder drop what they are given.
 * retranslateUi supplies the texts and can run again at any time. The whole save path lives in
 * m_savePath, while the field shows a form of it that may be shortened and that the event filter
 * works out afresh.
 */
#include "old_controllers/settings/kivo_settings_record_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStringListModel>
#include <QTemporaryFile>
#include <QVBoxLayout>

#include "common/utils/file_dialog_fit.h"
#include "common/log/preformatted_line.h"
#include "common/wordings/kivo_wordings.h"
#include "old_controllers/settings/kivo_settings_keys.h"
#include "old_controllers/settings/kivo_settings_page_parts.h"
#include "platform/widget_toolkit/kivo_line_edit_room.h"
#include "platform/widget_toolkit/kivo_tool_button.h"

namespace {

constexpr char kTag[] = "Settings";

// QComboBox::setModel may pick a current row by itself and emit currentIndexChanged, so a model
// already in place is not set again. An index counts rows of the installed model, so the model
// goes in before the index.
void installModel(QComboBox* list, QStringListModel* model) {
    if (list != nullptr && model != nullptr && list->model() != model)
        list->setModel(model);
}

// `text` elided in its middle to the room `field` gives its text, with the
// field's sheet polished.
QString elidedToField(QLineEdit* field, const QString& text) {
    // Without this, a field not yet shown would be measured with the font it had before its style
    // sheet applied.
    field->ensurePolished();
    return field->fontMetrics().elidedText(text, Qt::ElideMiddle,
                                           kivo_line_edit::textRoom(field).width());
}

}  // namespace

KivoSettingsRecordPage::KivoSettingsRecordPage(QWidget* parent) : KivoSettingsPage(parent) {
    m_pageKey = kSettingsItemKeyRecord;
}

KivoSettingsRecordPage::~KivoSettingsRecordPage() {
    HALLA_LINE(kTag, "[destruct] record page");
}

void KivoSettingsRecordPage::setupUi() {
    QWidget* content = settings_page_parts::scrolledContent(this, settings_page_parts::kPageMargins);

    m_areaLabel = settings_page_parts::rowLabel(content);
    m_areaCombo = settings_page_parts::deviceList(content);
    m_formatLabel = settings_page_parts::rowLabel(content);
    m_formatCombo = settings_page_parts::deviceList(content);
    m_pathLabel = settings_page_parts::rowLabel(content);
    m_pathEdit = new QLineEdit(content);
    // The text may be a shortened path, so it must not be edited by hand; a new path comes from
    // the folder chooser or setSavePath.
    m_pathEdit->setReadOnly(true);
    m_pathEdit->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    m_pathEdit->setFixedSize(248, 30);
    m_pathEdit->installEventFilter(this);

    auto* buttons = new QWidget(content);
    buttons->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    m_openButton = settings_page_parts::textButton(QStringLiteral("btn_record_save_path_open"), buttons);
    m_changeButton =
        settings_page_parts::textButton(QStringLiteral("btn_record_save_path_change"), buttons);
    QHBoxLayout* buttonRow = settings_page_parts::flatRow(buttons);
    buttonRow->addWidget(m_openButton);
    buttonRow->addSpacing(10);
    buttonRow->addWidget(m_changeButton);
    buttonRow->addStretch();

    m_openFolderCheck = new QCheckBox(content);
    m_openFolderCheck->setFixedHeight(16);

    QFormLayout* form = settings_page_parts::form(18);
    form->addRow(m_areaLabel, m_areaCombo);
    form->addRow(m_formatLabel, m_formatCombo);
    form->addRow(m_pathLabel, m_pathEdit);
    // The empty label puts the buttons in the field column, under the path they act on.
    form->addRow(QString(), buttons);
    form->addRow(QString(), m_openFolderCheck);
    // The cast is unchecked, so it relies on scrolledContent having given the content widget a
    // QVBoxLayout.
    auto* column = static_cast<QVBoxLayout*>(content->layout());
    column->addLayout(form);
    column->addSpacing(10);
    column->addStretch();

    // Signal to signal: the index goes out unchanged. currentIndexChanged follows changes made by
    // code as well as by the user, which matters to anything that sets the index from here.
    connect(m_areaCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &KivoSettingsRecordPage::areaIndexChanged);
    connect(m_formatCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &KivoSettingsRecordPage::formatIndexChanged);
    connect(m_openButton, &KivoToolButton::clicked, this, &KivoSettingsRecordPage::onOpenPathClicked);
    connect(m_changeButton, &KivoToolButton::clicked, this,
            &KivoSettingsRecordPage::onChangePathClicked);
    // clicked, unlike toggled, is not emitted by setChecked, so a value loaded through
    // enableOpenFolder is not sent back out as a user's change.
    connect(m_openFolderCheck, &QCheckBox::clicked, this,
            &KivoSettingsRecordPage::openFolderEnableChanged);
}

void KivoSettingsRecordPage::retranslateUi() {
    m_pageTitle = KivoWordings::m_record_settings;
    if (m_areaLabel != nullptr)
        settings_page_parts::setRowLabelText(m_areaLabel, KivoWordings::m_record_area);
    if (m_formatLabel != nullptr)
        settings_page_parts::setRowLabelText(m_formatLabel, KivoWordings::m_record_format);
    if (m_pathLabel != nullptr)
        settings_page_parts::setRowLabelText(m_pathLabel, KivoWordings::m_record_save_as);
    if (m_openButton != nullptr)
        settings_page_parts::setButtonText(m_openButton, KivoWordings::m_open_folder);
    if (m_changeButton != nullptr)
        settings_page_parts::setButtonText(m_changeButton, KivoWordings::m_record_change_path);
    if (m_openFolderCheck != nullptr)
        m_openFolderCheck->setText(KivoWordings::m_record_open_folder_when_finished);
}

void KivoSettingsRecordPage::setAreaModel(QStringListModel* model) {
    installModel(m_areaCombo, model);
}

void KivoSettingsRecordPage::setAreaIndex(int index) {
    settings_page_parts::selectSilently(m_areaCombo, index);
}

void KivoSettingsRecordPage::setFormatModel(QStringListModel* model) {
    installModel(m_formatCombo, model);
}

void KivoSettingsRecordPage::setFormatIndex(int index) {
    settings_page_parts::selectSilently(m_formatCombo, index);
}

// Emits nothing, so filling the page does not report a change. While there is no field the path is
// not even stored, and a later call with the same path still takes effect.
void KivoSettingsRecordPage::setSavePath(QString path) {
    if (m_pathEdit == nullptr || m_savePath == path)
        return;
    showSavePath(path);
}

// Needs m_pathEdit to exist, which both callers check first.
void KivoSettingsRecordPage::showSavePath(const QString& path) {
    m_savePath = path;
    // A path longer than the field loses its middle to an ellipsis: its
    // start and its last folder tell places apart. Whole on hover.
    m_pathEdit->setText(elidedToField(m_pathEdit, path));
    m_pathEdit->setToolTip(path);
    // setText leaves the cursor at the end, and a line edit scrolls to its cursor; position 0
    // keeps the start of the path in view.
    if (!path.isEmpty())
        m_pathEdit->setCursorPosition(0);
}

bool KivoSettingsRecordPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pathEdit && !m_savePath.isEmpty()) {
        const QEvent::Type type = event->type();
        if (type == QEvent::Resize || type == QEvent::FontChange || type == QEvent::StyleChange ||
            type == QEvent::Show) {
            const QString shown = elidedToField(m_pathEdit, m_savePath);
            // Events that leave the shortened text as it was, such as showing the page again at
            // the same size, do not touch the field or its cursor.
            if (shown != m_pathEdit->text()) {
                m_pathEdit->setText(shown);
                m_pathEdit->setCursorPosition(0);
            }
        }
    }
    // The event is only observed here; passing on the base class's answer lets the field still
    // handle its own resize or font change.
    return KivoSettingsPage::eventFilter(watched, event);
}

void KivoSettingsRecordPage::enableOpenFolder(bool enabled) {
    if (m_openFolderCheck != nullptr)
        m_openFolderCheck->setChecked(enabled);
}

void KivoSettingsRecordPage::onOpenPathClicked() {
    if (m_pathEdit == nullptr)
        return;
    // Takes the stored path, since the field's text may have an ellipsis in its middle and then
    // names no real folder.
    openFolder(m_savePath);
}

// For "/data/rec" the probe is "/data/rec/kivotest-XXXXXX.ini", with the X's replaced by a unique
// part. open() creates the file, and the destructor of probe removes it as the function returns.
bool KivoSettingsRecordPage::isWritableFolder(const QString& folder) {
    QTemporaryFile probe(folder + QStringLiteral("/kivotest-XXXXXX.ini"));
    return probe.open();
}

void KivoSettingsRecordPage::onChangePathClicked() {
    file_dialog_fit::fitEveryChooser();
    // The chooser starts where recordings go now, not in the program's folder.
    const QString folder =
        QFileDialog::getExistingDirectory(this, QString(), m_savePath, QFileDialog::ShowDirsOnly);
    // An empty result means the chooser was cancelled; the current path stays and no signal goes
    // out.
    if (folder.isEmpty())
        return;
    // Checked before anything is stored, so a refused folder leaves both m_savePath and the shown
    // text as they were.
    if (!isWritableFolder(folder)) {
        emit tipRequest(KivoWordings::m_record_path_not_allow, 3);
        return;
    }
    // Shown before the signal, so a directly connected receiver that calls setSavePath with the
    // same folder finds it equal and returns at once.
    if (m_pathEdit != nullptr)
        showSavePath(folder);
    emit savedPathChanged(folder);
}
