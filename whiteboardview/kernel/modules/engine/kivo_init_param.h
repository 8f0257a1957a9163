// What the engine hands to the document service and to its own browser
// step when it initialises: filled by the engine's two init calls only.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace KIVOWHITEBOARDVIEW {

struct InitParam {
    quint64 appID = 0;  // the document library takes the low 32 bits
    QString appSign;    // hexadecimal, two characters a byte
    QString token;
    QString dataFolder;
    QString cacheFolder;
    bool testEnv = false;
    QString logFolder;  // the engine's first non-empty log folder
    bool isUseToken = false;
    int browserArgc = 0;
    char** browserArgv = nullptr;
    QString browserHelperFolder;
    // Key and value pairs for the document library, set before each of its inits.
    QList<QPair<QByteArray, QByteArray>> docsCustomConfig;
};

}  // namespace KIVOWHITEBOARDVIEW
