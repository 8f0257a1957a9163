// The settings window's body: a narrow list of page titles on the left and
// the pages in a stack on the right. List row, stack index and page order
// coincide. Pages are made by key from the page table (registerPage); a key
// without a page class makes nothing.
//
// Owned by the settings window; main thread only.
#pragma once

#include <functional>
#include <memory>

#include <QFrame>
#include <QString>
#include <QStringList>
#include <QVector>

class QAction;
class QDialog;
class QListWidget;
class QStackedWidget;
class KivoSettingsPage;

class KivoSettingsContainer : public QFrame {
    Q_OBJECT
  public:
    using PageFactory = std::function<KivoSettingsPage*(QWidget* parent)>;
    // Called with the index of the pressed button.
    using DialogFunc = std::function<void(int index)>;

    // The page class of a settings page key (one of the exported page keys;
    // any other key is refused). A later call for a key replaces its class;
    // an empty factory brings back the library's own (kivo_settings_pages.h).
    static bool registerPage(const QString& key, PageFactory factory);
    // The exported page keys.
    static QStringList pageKeys();

    explicit KivoSettingsContainer(QWidget* parent);
    ~KivoSettingsContainer() override;

    // Makes, sets up and lists the page of `key`; an existing page is shown
    // again and returned. Null for a key without a page class.
    KivoSettingsPage* addPage(const QString& key);
    KivoSettingsPage* pageOf(const QString& key) const;
    template <typename Page>
    Page* pageAs(const QString& key) const {
        return qobject_cast<Page*>(pageOf(key));
    }
    // Shows or hides the key's list row; the page stays in the stack.
    void enablePage(const QString& key, bool enabled);
    // Nothing changes for a key without a page.
    void setCurrentPage(const QString& key);
    // Empty when the stack shows no settings page.
    QString currentPage() const;
    QString title() const { return m_titleText; }
    void retranslateUi();

    // The About page's row among the visible rows, for the upgrade dot.
    void updateUpgradePageIndex();
    int upgradeRow() const { return m_upgradeRow; }
    // A checked action draws the dot.
    void attachUpgradePendingAction(std::shared_ptr<QAction> action);
    // Code 0 with an upgrade shows nothing; -102 the network failure.
    void onCheckUpgradeFinished(bool hasUpgrade, bool ignored, int code);

    void showTextHUD(const QString& text, bool modal);
    void showProgressHUD(const QString& text);
    void hideHUD();
    // A "dialog_common" dialog over the pages named `name`.
    virtual QDialog* showTipDialog(const QString& name,
                                   const QStringList& buttons,
                                   const QString& title,
                                   const QString& text,
                                   const QString& detail,
                                   DialogFunc func,
                                   bool modal,
                                   const QVector<QStringList>& rows);
    void hideTipDialog(const QString& name);

    QListWidget* pageList() const { return m_pageList; }
    QStackedWidget* pageStack() const { return m_pageStack; }

  signals:
    void currentPageChanged(QString fromItem, QString toItem);

  public slots:
    void onPageStackChanged(int index);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void paintList();
    int rowOf(const QString& key) const;

    int m_currentIndex = -1;
    QVector<int> m_hiddenRows;
    QString m_titleText;
    QListWidget* m_pageList = nullptr;
    QStackedWidget* m_pageStack = nullptr;
    QVector<KivoSettingsPage*> m_pages;
    std::shared_ptr<QAction> m_upgradePendingAction;
    int m_upgradeRow = 5;
};
