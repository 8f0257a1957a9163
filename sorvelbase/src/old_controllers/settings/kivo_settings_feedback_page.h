// The "feedback" page: a question category, a description of at most 200
// characters with its counter, a phone number or e-mail address, and a
// submit button. The page checks nothing before it emits; the controller
// answers an empty description. Main thread only.
#pragma once

#include "old_controllers/settings/kivo_settings_page.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QStringListModel;
class QTextEdit;
class KivoToolButton;

class KivoSettingsFeedbackPage : public KivoSettingsPage {
    Q_OBJECT
  public:
    static constexpr int kMaxLength = 200;

    explicit KivoSettingsFeedbackPage(QWidget* parent);
    ~KivoSettingsFeedbackPage() override;

    void setupUi() override;
    void retranslateUi() override;

    // The code units [start, end) to remove from `text`: `excess` of them
    // ending at `cursor`, from the end of the text where they would start
    // before 0, and one more where the start would split a surrogate pair.
    struct Cut {
        int start = 0;
        int end = 0;
    };
    static Cut overflowCut(const QString& text, int cursor, int excess);

  signals:
    // `category` is the selected row + 1 (0 without a row).
    void commitFeedback(int category, QString contact, QString content);

  public slots:
    void setQuestionModel(QStringListModel* model);
    void reset();

  private slots:
    void onQuestionChanged();
    void onSubmitClicked();

  private:
    void showCount(int length);

    QLabel* m_categoryLabel = nullptr;
    QComboBox* m_categoryList = nullptr;
    QLabel* m_questionLabel = nullptr;
    QTextEdit* m_questionEdit = nullptr;
    QLabel* m_counter = nullptr;
    QLabel* m_contactLabel = nullptr;
    QLineEdit* m_contactEdit = nullptr;
    KivoToolButton* m_submitButton = nullptr;
};
