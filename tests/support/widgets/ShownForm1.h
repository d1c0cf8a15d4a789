#pragma once

#include "Fonts.h"
#include "Form1.h"
#include "ScriptedRandom.h"
#include "VirtualClock.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace morvane::test {

// The main window on test fakes, shown and active; widget tests open a fresh one per function.
class ShownForm1 {
protected:
    // On real timers.
    void openForm1()
    {
        form_.reset();
        show(std::make_unique<Form1>(cues_, random_, clock_));
    }
    // On the virtual clock timers_, which the test runs by hand.
    void openForm1OnVirtualClock()
    {
        form_.reset();
        timers_ = std::make_unique<VirtualClock>();
        show(std::make_unique<Form1>(cues_, random_, clock_, *timers_));
    }
    void closeForm1() { form_.reset(); }

    void show(std::unique_ptr<Form1> form)
    {
        form_ = std::move(form);
        form_->show();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    }

    QPushButton* button(const char* name) const { return form_->findChild<QPushButton*>(name); }
    QLabel* cell(const QString& name) const { return form_->findChild<QLabel*>(name); }

    RecordingCues cues_;
    ScriptedRandom random_;
    FixedTimeOfDay clock_;
    std::unique_ptr<VirtualClock> timers_; // declared before the window, which it outlives
    std::unique_ptr<Form1> form_;
};

} // namespace morvane::test
