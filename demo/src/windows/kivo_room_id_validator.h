// The class ID field's rule: digits only, at most kMaxDigits of them. It
// keeps why it last refused an input, so the field can say so. GUI thread.
#pragma once

#include <QValidator>

class KivoRoomIdValidator : public QValidator {
    Q_OBJECT
  public:
    enum Refusal { kNoRefusal, kNotADigit, kTooLong };
    static constexpr int kMaxDigits = 20;

    explicit KivoRoomIdValidator(QObject* parent = nullptr) : QValidator(parent) {}

    // Empty is intermediate; digits up to the limit are acceptable.
    State validate(QString& input, int& position) const override;
    Refusal lastRefusal() const { return m_lastRefusal; }

  private:
    mutable Refusal m_lastRefusal = kNoRefusal;
};
