// Answers the next modal file or folder chooser the way a user would: picks
// `path` and accepts, or cancels for an empty path. Call it before the code
// that opens the chooser; the answer comes from the chooser's event loop.
// ScratchHome gives the choosers a home of the test's own.
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QSize>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

namespace sorvel_test {

// Where the chooser opened, its title and size, the kinds of file it offered
// (and the one its type box shows) and the name its file-name box held, noted
// as it is answered.
struct FileDialogSeen {
    QString directory;
    QString title;
    QStringList nameFilters;
    QString typeShown;
    QString fileName;
    QSize size;
    bool shown = false;
};

// A home folder of the test's own, with the documents folder the desktop
// names in it, for as long as the object lives; `name` gives it a name as a
// user's home has, in place of the scratch folder's own.
class ScratchHome {
  public:
    explicit ScratchHome(const QString& name = QString()) : m_oldHome(qgetenv("HOME")) {
        m_path = name.isEmpty() ? m_home.path() : QDir(m_home.path()).filePath(name);
        qputenv("HOME", m_path.toUtf8());
        m_documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        m_ready = m_home.isValid() && QDir().mkpath(m_documents);
    }
    ~ScratchHome() { qputenv("HOME", m_oldHome); }
    ScratchHome(const ScratchHome&) = delete;
    ScratchHome& operator=(const ScratchHome&) = delete;

    bool ready() const { return m_ready; }
    QString home() const { return QDir(m_path).absolutePath(); }
    QString documents() const { return m_documents; }

  private:
    QTemporaryDir m_home;
    QString m_path;
    QByteArray m_oldHome;
    QString m_documents;
    bool m_ready = false;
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
            seen->title = dialog->windowTitle();
            seen->size = dialog->size();
            seen->nameFilters = dialog->nameFilters();
            if (auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
                seen->typeShown = types->currentText();
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                seen->fileName = name->text();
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
