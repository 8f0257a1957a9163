// The developers' links window: four tabs of named links (team documents,
// SDK paths, build jobs, packaged outputs) read from a JSON configuration;
// a click on a link opens it with the desktop's handler. The shipped
// configuration has no rows. Main thread.
#pragma once

#include <QTabWidget>

namespace sorvel::inroom::ui {

class TDevHelperLinkItem : public QWidget {
    Q_OBJECT

  public:
    TDevHelperLinkItem(const QString& name, const QString& link, QWidget* parent = nullptr);
};

class TDevHelperWindow : public QTabWidget {
    Q_OBJECT

  public:
    static constexpr char kDefaultConfiguration[] = ":/_sorvel_base_internal/config/dev_links";
    // Larger configurations are refused.
    static constexpr qint64 kMaxConfigurationBytes = 256 * 1024;

    explicit TDevHelperWindow(QWidget* parent = nullptr);

    // Where the configuration is read from; empty restores the default.
    static void setConfigurationPath(const QString& path);
};

}  // namespace sorvel::inroom::ui
