// Fills the record of the feature-condition language from the current room:
// the user's role and share right, the preference's release and sharing
// flags, the room mode, open shares and, in large rooms, stage, hand-up and
// live state. Static; main thread (where the room services live).
#pragma once

#include <QString>

#include "common/utils/kivo_edu_interpreter.h"

class KivoEvalArgumentWrapper {
  public:
    static eval_arguments getEvalArguments(const QString& currentScene, bool multiScreenMode);
    static void updateLargeEvalArguments(eval_arguments* arguments);
    static QString toString(eval_arguments arguments);
    // Copies at most 127 bytes of `text`, cut on a UTF-8 character boundary.
    static void setField(char (&field)[KIVO_EVAL_FIELD_SIZE], const QByteArray& text);
};
