/*
 * Builds a form whose three radios drive the host fields, and converts that form from and to a
 * parameter map. The widgets exist only once setupUi has run. Each show event emits requestInit;
 * the answer comes in through initParams, which flips a radio, and that radio's toggled handler
 * calls applyPreset to set up the fields. The preset addresses are read from m_hosts at the moment
 * of a toggle, so setPresetHosts has to come before the toggle that should show them. Saving goes
 * the other way: onSaveClicked reads the widgets into a map with the same keys and emits it.
 */
#include "old_controllers/settings/kivo_settings_env_page.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/log/preformatted_line.h"
#include "old_controllers/settings/kivo_settings_page_parts.h"
#include "platform/widget_toolkit/kivo_tool_button.h"

namespace {

constexpr char kTag[] = "Settings";

QRadioButton* radio(QWidget* parent, const char* name, const char* text, const QString& tip) {
    auto* button = new QRadioButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(tip);
    button->setStyleSheet(QStringLiteral("QRadioButton { font-size: 14px; }"));
    return button;
}

QLineEdit* hostField(QWidget* parent, const QString& tip) {
    auto* field = new QLineEdit(parent);
    field->setMinimumWidth(270);
    // Turns off the native focus ring on macOS; the attribute has no effect on other platforms.
    field->setAttribute(Qt::WA_MacShowFocusRect, false);
    field->setToolTip(tip);
    return field;
}

QLabel* translucentLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

// Both strings are decoded as Latin-1, unlike the UTF-8 captions of radio(), so a caption with
// Chinese text would come out garbled here.
KivoToolButton* commandButton(const char* name, const char* text, QWidget* parent) {
    KivoToolButton* button =
        settings_page_parts::textButton(QString::fromLatin1(name), parent, QSize(120, 30));
    button->setText(QString::fromLatin1(text));
    return button;
}

}  // namespace

KivoSettingsEnvPage::KivoSettingsEnvPage(QWidget* parent) : KivoSettingsPage(parent) {
    m_pageKey = QStringLiteral("env_set");
    m_pageTitle = QStringLiteral("Testing");
    // A rule without a selector also reaches the child widgets, so the form is black on white
    // wherever a child does not set its own colours.
    setStyleSheet(QStringLiteral("color:black; background-color:white;"));
}

KivoSettingsEnvPage::~KivoSettingsEnvPage() {
    HALLA_LINE(kTag, "[destruct] testing environment page");
}

// The answer is fixed by whether NDEBUG is defined when this source file is compiled, not by the
// flags of the code that calls it. Being static, it can be asked before a page is created.
bool KivoSettingsEnvPage::mountable() {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

void KivoSettingsEnvPage::setupUi() {
    QWidget* content = settings_page_parts::scrolledContent(this, QMargins(24, 24, 50, 0));

    // The group box is the parent of all three radios, and that makes them exclusive: Qt unchecks
    // sibling radio buttons under the same parent. A radio given another parent would drop out of
    // the group.
    auto* radios = new QGroupBox(content);
    auto* radioRow = new QHBoxLayout(radios);
    radioRow->setSpacing(10);
    radioRow->setContentsMargins(0, 0, 0, 0);
    m_testRadio = radio(radios, "test_env_radio", "Test(Inner)",
                        QStringLiteral("用于在[内网]进行开发和功能测试"));
    m_alphaRadio = radio(radios, "alpha_env_radio", "Alpha(Public)",
                         QStringLiteral("用于在[外网]进行系统测试和预发布"));
    m_customRadio = radio(radios, "custom_env_radio", "Custom",
                          QStringLiteral("多版本并行时，可能需要指定不同的host来进行开发或测试"));
    radioRow->addWidget(m_testRadio);
    radioRow->addWidget(m_alphaRadio);
    radioRow->addWidget(m_customRadio);

    // Created without a parent; column->addLayout below takes ownership of it, as it does for
    // channelsRow.
    auto* form = new QFormLayout;
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(10);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form->setFormAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_mainHost = hostField(content, QStringLiteral("业务后台域名"));
    m_mainHost->setObjectName(QStringLiteral("main_host_edit"));
    m_feedbackHost = hostField(content, QStringLiteral("问题反馈域名"));
    m_docsHost = hostField(content, QStringLiteral("文件服务域名"));
    form->addRow(translucentLabel(QStringLiteral("MainHost"), content), m_mainHost);
    form->addRow(translucentLabel(QStringLiteral("Feedback"), content), m_feedbackHost);
    form->addRow(translucentLabel(QStringLiteral("DocsHost"), content), m_docsHost);

    m_roomAlpha = new QCheckBox(QStringLiteral("Alpha for DezeredIraz"), content);
    m_roomAlpha->setAttribute(Qt::WA_TranslucentBackground);
    m_roomAlpha->setToolTip(QStringLiteral("房间后台的alpha环境，只有涉及房间内部新需求的开发时需要打开"));

    auto* channelsRow = new QHBoxLayout;
    channelsRow->setSpacing(0);
    QLabel* channelsLabel = translucentLabel(QStringLiteral("Max Channel"), content);
    channelsLabel->setToolTip(QStringLiteral("最大拉流数(进房前设置)"));
    m_maxChannels = new QLineEdit(content);
    channelsRow->addWidget(channelsLabel);
    channelsRow->addSpacing(10);
    channelsRow->addWidget(m_maxChannels);

    KivoToolButton* logger = commandButton("logger_btn", "Logger", content);
    logger->setToolTip(QStringLiteral("打开调试日志输出"));
    QHBoxLayout* loggerRow = settings_page_parts::flatRow();
    loggerRow->addWidget(logger);
    loggerRow->addStretch();

    auto* help = new KivoToolButton(QStringLiteral("commit_btn"), content);
    help->setText(QStringLiteral("Help"));
    help->setCursor(Qt::PointingHandCursor);
    KivoToolButton* save = commandButton("commit_btn", "Save", content);
    save->setToolTip(QStringLiteral("保存配置，重新启动app生效"));
    QHBoxLayout* bottomRow = settings_page_parts::flatRow();
    bottomRow->addWidget(help);
    bottomRow->addStretch();
    bottomRow->addWidget(save);

    // The cast is unchecked, so it relies on scrolledContent giving its content widget a
    // QVBoxLayout. Another layout type there would make the calls below undefined.
    auto* column = static_cast<QVBoxLayout*>(content->layout());
    column->setContentsMargins(24, 24, 50, 0);
    column->addWidget(radios);
    column->addSpacing(20);
    column->addLayout(form);
    column->addSpacing(20);
    column->addWidget(m_roomAlpha);
    column->addSpacing(20);
    column->addLayout(channelsRow);
    column->addSpacing(20);
    column->addLayout(loggerRow);
    column->addStretch();
    column->addLayout(bottomRow);
    column->addSpacing(30);

    // Every change of a radio runs its preset: in the exclusive group the
    // one left checked announces itself last, so its preset stays.
    connect(m_testRadio, &QRadioButton::toggled, this, [this] {
        applyPreset(true, m_hosts.testMain, m_hosts.testFeedback, m_hosts.localDocs);
    });
    // Alpha has no feedback address of its own: it shows the test one with a suffix that means
    // "same as the test environment".
    connect(m_alphaRadio, &QRadioButton::toggled, this, [this] {
        applyPreset(true, m_hosts.alphaMain, m_hosts.testFeedback + QStringLiteral("(同测试环境)"),
                    m_hosts.alphaDocs);
    });
    // Custom shows the same placeholders as the test preset but leaves the fields editable, in
    // line with the help text, which says that a host left blank means the test environment.
    connect(m_customRadio, &QRadioButton::toggled, this, [this] {
        applyPreset(false, m_hosts.testMain, m_hosts.testFeedback, m_hosts.localDocs);
    });
    // Connects signal to signal: the click is passed on as openLoggerOutputer, and the page itself
    // opens nothing.
    connect(logger, &KivoToolButton::clicked, this, &KivoSettingsEnvPage::openLoggerOutputer);
    connect(help, &KivoToolButton::clicked, this, &KivoSettingsEnvPage::onHelpClicked);
    connect(save, &KivoToolButton::clicked, this, &KivoSettingsEnvPage::onSaveClicked);
}

// Puts the three host fields into one state. Preset addresses are shown as placeholders, never as
// text, so under a preset the fields read back as empty. Going from test to custom runs this
// twice: first with readOnly true from the test radio being unchecked, then with false from the
// custom radio, and the second call decides.
void KivoSettingsEnvPage::applyPreset(bool readOnly, const QString& main, const QString& feedback,
                                      const QString& docs) {
    const std::pair<QLineEdit*, QString> fields[] = {
        {m_mainHost, main}, {m_feedbackHost, feedback}, {m_docsHost, docs}};
    for (const auto& [field, placeholder] : fields) {
        field->setReadOnly(readOnly);
        // A placeholder is visible only while the field is empty, so old text has to go first.
        // This also discards hosts typed under Custom when another radio is chosen.
        field->clear();
        field->setPlaceholderText(placeholder);
    }
}

void KivoSettingsEnvPage::initParams(const QMap<QString, QVariant>& params) {
    // All widgets are created together in setupUi, so this one pointer stands for the rest.
    // Parameters that arrive earlier are dropped, not kept for later.
    if (m_testRadio == nullptr)
        return;
    // Without the key the box keeps its present state instead of being unchecked.
    if (params.contains(QStringLiteral("room_alpha")))
        m_roomAlpha->setChecked(params.value(QStringLiteral("room_alpha")).toBool());
    if (params.isEmpty()) {
        // toggle() checks an unchecked radio and so fires its preset. On a radio that is already
        // checked it does nothing, because an exclusive group does not let its checked button be
        // unchecked; the fields then stay as they are.
        m_testRadio->toggle();
        return;
    }
    if (params.contains(QStringLiteral("type"))) {
        // 1 is test and 2 is alpha; any other number, and a value that does not convert and so
        // becomes 0, selects Custom. onSaveClicked writes the same codes.
        const int type = params.value(QStringLiteral("type")).toInt();
        if (type == 1) {
            m_testRadio->toggle();
        } else if (type == 2) {
            m_alphaRadio->toggle();
        } else {
            // Has to come before the fields are filled, since the preset it triggers clears them.
            // If Custom is already checked no preset runs, which is why the loop sets the
            // placeholders itself.
            m_customRadio->toggle();
            const std::tuple<QLineEdit*, const char*, QString> fields[] = {
                {m_mainHost, "main_host", m_hosts.testMain},
                {m_feedbackHost, "feedback_host", m_hosts.testFeedback},
                {m_docsHost, "docs_host", m_hosts.localDocs}};
            for (const auto& [field, key, placeholder] : fields) {
                // A missing key gives an empty string here and is treated like a blank host: the
                // placeholder shows.
                const QString value = params.value(QString::fromLatin1(key)).toString();
                if (value.isEmpty())
                    field->setPlaceholderText(placeholder);
                field->setText(value);
            }
        }
    }
    // Reached for any map that is not empty, even one without a type. A missing or blank value
    // empties the field and shows 50 as the placeholder.
    const QString channels = params.value(QStringLiteral("max_channels")).toString();
    if (channels.isEmpty())
        m_maxChannels->setPlaceholderText(QStringLiteral("50"));
    m_maxChannels->setText(channels);
}

// Collects the form into the map that initParams understands. Under test or alpha the three host
// entries are empty strings, because the presets only set placeholders.
void KivoSettingsEnvPage::onSaveClicked() {
    QMap<QString, QVariant> params;
    // 0 stands for Custom and also results when no radio is checked.
    params.insert(QStringLiteral("type"), m_testRadio->isChecked() ? 1 : m_alphaRadio->isChecked() ? 2 : 0);
    params.insert(QStringLiteral("main_host"), m_mainHost->text());
    params.insert(QStringLiteral("feedback_host"), m_feedbackHost->text());
    params.insert(QStringLiteral("docs_host"), m_docsHost->text());
    params.insert(QStringLiteral("room_alpha"), m_roomAlpha->isChecked());
    // A blank field leaves the key out, so a later initParams finds no value and shows its
    // placeholder again. The value travels as text, not as a number.
    if (!m_maxChannels->text().isEmpty())
        params.insert(QStringLiteral("max_channels"), m_maxChannels->text());
    emit envParamsChanged(params);
}

void KivoSettingsEnvPage::onHelpClicked() {
    const QString separator = QStringLiteral("\r\n\r\n");
    const QString text =
        QStringLiteral("在此可选择内网测试环境或外网alpha环境.") + separator +
        QStringLiteral("如果需要联调或测试新功能(比如多版本并行开发,可能有多个环境的时候,或者需要直接连接到某个开发的机器上进行调试),"
                       "可选择自定义模式(Custom),填写相应开发同事提供的后台地址;如未填写,默认接入内网测试环境.") +
        separator +
        QStringLiteral("如果DidozaDuro后台发生变更，需要联调或测试，请使用ZizizuvAzer的alpha环境(内网，相当于Sorvel业务后台的测试环境).") +
        separator + QStringLiteral("重新启动app后设置生效.");
    // The box is modal and blocks until it is closed. With no parent it does not inherit the
    // page's style sheet.
    QMessageBox::information(nullptr, QStringLiteral("帮助"), text, QMessageBox::Ok);
}

// Runs on every show event, not just the first, so an answer through initParams can replace text
// typed under Custom but not yet saved.
void KivoSettingsEnvPage::showEvent(QShowEvent* event) {
    KivoSettingsPage::showEvent(event);
    emit requestInit();
}
