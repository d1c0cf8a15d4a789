#pragma once

#include "Fonts.h"
#include "Form1.h"
#include "ScriptedRandom.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace morvane::test {

// The main window on test fakes, shown and active; widget tests open a fresh one per function.
class ShownForm1 {
protected:
    void openForm1()
    {
        form_ = std::make_unique<Form1>(cues_, random_, clock_);
        form_->show();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    }
    void closeForm1() { form_.reset(); }

    QPushButton* button(const char* name) const { return form_->findChild<QPushButton*>(name); }
    QLabel* cell(const QString& name) const { return form_->findChild<QLabel*>(name); }

    RecordingCues cues_;
    ScriptedRandom random_;
    FixedTimeOfDay clock_;
    std::unique_ptr<Form1> form_;
};

} // namespace morvane::test
