#include "ui/in_room/dev_helper/t_dev_helper_window.h"

#include <QDesktopServices>
#include <QFile>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

#include "common/log/preformatted_line.h"
#include "platform/widget_toolkit/kivo_mouse_area.h"

namespace sorvel::inroom::ui {

namespace {

constexpr char kLogTag[] = "DevHelper";

QString& configurationPath() {
    static QString path;
    return path;
}

QJsonObject readConfiguration() {
    const QString path = configurationPath().isEmpty()
                             ? QString::fromLatin1(TDevHelperWindow::kDefaultConfiguration)
                             : configurationPath();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > TDevHelperWindow::kMaxConfigurationBytes) {
        HALLA_WARN_LINE(kLogTag, "links configuration unreadable: %s", path.toUtf8().constData());
        return {};
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        HALLA_WARN_LINE(kLogTag, "links configuration is no JSON object");
        return {};
    }
    return document.object();
}

// Rows are {"name", "link"} objects with a valid address; others are skipped.
QWidget* linkPage(const QJsonArray& rows) {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    for (const QJsonValue& value : rows) {
        const QJsonObject row = value.toObject();
        const QString name = row.value(QStringLiteral("name")).toString();
        const QString link = row.value(QStringLiteral("link")).toString();
        if (name.isEmpty() || !QUrl(link, QUrl::TolerantMode).isValid() || link.isEmpty())
            continue;
        column->addWidget(new TDevHelperLinkItem(name, link, page));
    }
    column->addStretch();
    return page;
}

}  // namespace

TDevHelperLinkItem::TDevHelperLinkItem(const QString& name, const QString& link, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    auto* title = new QLabel(name + QStringLiteral(" : "), this);
    title->setTextFormat(Qt::PlainText);
    auto* address = new QLabel(link, this);
    address->setTextFormat(Qt::PlainText);
    address->setAlignment(Qt::AlignLeft);
    address->setStyleSheet(QStringLiteral("color: blue"));
    auto* area = new KivoMouseArea(address);
    area->setClickFunction([link] { QDesktopServices::openUrl(QUrl(link, QUrl::TolerantMode)); });
    row->addWidget(title);
    row->addWidget(address);
}

TDevHelperWindow::TDevHelperWindow(QWidget* parent) : QTabWidget(parent) {
    setFixedSize(800, 500);
    const QJsonObject configuration = readConfiguration();
    const struct {
        QString title;
        const char* key;
    } tabs[] = {
        {QString::fromUtf8("常用链接"), "common_links"},
        {QString::fromUtf8("SDK路径"), "sdk_paths"},
        {configuration.value(QStringLiteral("build_server_title")).toString(), "build_jobs"},
        {QString::fromUtf8("打包输出"), "package_outputs"},
    };
    for (const auto& tab : tabs)
        addTab(linkPage(configuration.value(QString::fromLatin1(tab.key)).toArray()), tab.title);
}

void TDevHelperWindow::setConfigurationPath(const QString& path) {
    configurationPath() = path;
}

}  // namespace sorvel::inroom::ui
