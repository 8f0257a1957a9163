// The scripted user's report: one line a step, unbuffered, so the test
// reads each line as soon as it is written.
#pragma once

#include <QFile>
#include <QString>

class ResultFile {
  public:
    explicit ResultFile(const QString& path) : m_file(path) {
        m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
    }
    void write(const QString& line) { m_file.write((line + "\n").toUtf8()); }

  private:
    QFile m_file;
};

// Writes "<key> <value>" whenever the value differs from the last one written.
class ChangeLine {
  public:
    ChangeLine(ResultFile* out, const QString& key) : m_out(out), m_key(key) {}
    void set(const QString& value) {
        if (value.isEmpty() || value == m_last)
            return;
        m_last = value;
        m_out->write(m_key + ' ' + value);
    }
    QString value() const { return m_last; }
    // The next value is written even when it repeats the last one.
    void forget() { m_last.clear(); }

  private:
    ResultFile* m_out;
    QString m_key;
    QString m_last;
};
