// Answers the next modal file or folder chooser the way a user would: picks
// `path` and accepts, or cancels for an empty path. Call it before the code
// that opens the chooser; the answer comes from the chooser's event loop.
#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>

namespace sorvel_test {

// Where the chooser opened and the kinds of file it offered, noted as it is
// answered.
struct FileDialogSeen {
    QString directory;
    QStringList nameFilters;
    bool shown = false;
};

inline void answerNextFileDialog(const QString& path, FileDialogSeen* seen = nullptr) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, path, seen] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        timer->stop();
        timer->deleteLater();
        if (seen != nullptr) {
            seen->shown = true;
            seen->directory = dialog->directory().absolutePath();
            seen->nameFilters = dialog->nameFilters();
        }
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        const QFileInfo info(path);
        if (dialog->fileMode() == QFileDialog::Directory) {
            dialog->setDirectory(info.absoluteFilePath());
        } else {
            dialog->setDirectory(info.absolutePath());
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(info.fileName());
        }
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    timer->start(20);
}

}  // namespace sorvel_test
