#include "platform/widget_toolkit/kivo_return_key.h"

#include <QAbstractButton>
#include <QPointer>
#include <QShortcut>

namespace kivo_return_key {

namespace {

constexpr char kName[] = "kivo_return_key";

// The window's two keys and the button they press.
class ReturnKeys : public QObject {
  public:
    explicit ReturnKeys(QWidget* window) : QObject(window) {
        setObjectName(QLatin1String(kName));
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            auto* shortcut = new QShortcut(QKeySequence(key), window);
            connect(shortcut, &QShortcut::activated, this, [this] {
                if (!m_button.isNull() && m_button->isVisible() && m_button->isEnabled())
                    m_button->click();
            });
        }
    }
    void setButton(QAbstractButton* button) { m_button = button; }

  private:
    QPointer<QAbstractButton> m_button;
};

}  // namespace

void clickOnReturn(QWidget* window, QAbstractButton* button) {
    if (window == nullptr)
        return;
    auto* keys = static_cast<ReturnKeys*>(
        window->findChild<QObject*>(QLatin1String(kName), Qt::FindDirectChildrenOnly));
    if (keys == nullptr)
        keys = new ReturnKeys(window);
    keys->setButton(button);
}

}  // namespace kivo_return_key
