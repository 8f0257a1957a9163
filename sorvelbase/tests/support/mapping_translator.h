// A translator that knows a few keys of the context "sorvel" and nothing
// else, for tests of the text table and the texts read from it.
#pragma once

#include <QHash>
#include <QString>
#include <QTranslator>

namespace sorvel_test {

class MappingTranslator : public QTranslator {
  public:
    explicit MappingTranslator(QHash<QString, QString> texts) : m_texts(std::move(texts)) {}

    bool isEmpty() const override { return m_texts.isEmpty(); }
    QString translate(const char* context,
                      const char* sourceText,
                      const char* disambiguation = nullptr,
                      int n = -1) const override {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        if (qstrcmp(context, "sorvel") != 0)
            return QString();
        return m_texts.value(QString::fromUtf8(sourceText));
    }

  private:
    QHash<QString, QString> m_texts;
};

}  // namespace sorvel_test
