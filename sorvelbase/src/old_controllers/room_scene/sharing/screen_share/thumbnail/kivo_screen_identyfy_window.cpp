/*
 * Centres one number in large type in a small frameless window; the label fills the window and
 * holds the number, which numberText() reads back.
 */
#include "old_controllers/room_scene/sharing/screen_share/thumbnail/kivo_screen_identyfy_window.h"

#include <QHBoxLayout>
#include <QLabel>

KivoScreenIdentyfyWindow::KivoScreenIdentyfyWindow(QWidget* parent) : QWidget(parent) {
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    setFixedSize(120, 120);
    setAttribute(Qt::WA_DeleteOnClose);
    m_label = new QLabel(this);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setStyleSheet(
        QStringLiteral("background-color: rgba(0,0,0,0.9); font-size: 90px; color:#eff3fb"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);
}

KivoScreenIdentyfyWindow::~KivoScreenIdentyfyWindow() = default;

void KivoScreenIdentyfyWindow::setNumber(int number) {
    m_label->setText(QString::number(number));
    // Paints the new number at once instead of waiting for the event loop; on a hidden window it
    // does nothing.
    repaint();
}

QString KivoScreenIdentyfyWindow::numberText() const {
    return m_label->text();
}
