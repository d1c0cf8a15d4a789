#pragma once

#include <QCoreApplication>
#include <QTranslator>

namespace morvane::test {

// The program's Japanese translation for as long as it lives, when asked for; the source texts
// otherwise. A test checks loaded(), so that a missing translation fails rather than passes in
// English.
class JapaneseTexts {
public:
    explicit JapaneseTexts(bool wanted)
    {
        loaded_ = translator_.load(QStringLiteral(":/i18n/morvane_ja.qm"));
        if (wanted && loaded_)
            installed_ = QCoreApplication::installTranslator(&translator_);
    }
    ~JapaneseTexts()
    {
        if (installed_)
            QCoreApplication::removeTranslator(&translator_);
    }
    JapaneseTexts(const JapaneseTexts&) = delete;
    JapaneseTexts& operator=(const JapaneseTexts&) = delete;

    bool loaded() const { return loaded_; }

private:
    QTranslator translator_;
    bool loaded_ = false;
    bool installed_ = false;
};

} // namespace morvane::test
