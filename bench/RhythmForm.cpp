#include "RhythmForm.h"

#include "main/CoinPicture.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace morvane {

RhythmForm::RhythmForm(CuePlayer& cues, RandomSource& random, TimeOfDay& clock)
    : Form1(cues, random, clock)
{
    // Watching the coin's paints counts the frames that reach the screen, not just ticks. coin(2)
    // stands on top and draws whichever picture shows.
    findChild<CoinPicture*>(QStringLiteral("coin(2)"))->installEventFilter(this);
}

void RhythmForm::startRun(std::function<void()> onComplete)
{
    record_ = RunRecord {};
    onComplete_ = std::move(onComplete);
    ticks_ = changes_ = paints_ = 0;
    recording_ = true;
    // A button clicks on release; the press before it repaints the button at once, which is the
    // user's business, not the rhythm's, so the clock starts between the two.
    auto* autoStart = findChild<QPushButton*>(QStringLiteral("Command4"));
    QTest::mousePress(autoStart, Qt::LeftButton);
    record_.usageStart = processUsage();
    record_.startNs = monotonicNs();
    QTest::mouseRelease(autoStart, Qt::LeftButton);
}

void RhythmForm::clear()
{
    click("Command2");
}

void RhythmForm::click(const char* button)
{
    QTest::mouseClick(findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
}

void RhythmForm::setLabmeCaption(int k, const std::string& caption)
{
    const std::int64_t now = monotonicNs();
    Form1::setLabmeCaption(k, caption);
    if (!recording_ || caption.empty())
        return;
    record_.columns.push_back(k);
    record_.tossNs.push_back(now);
    record_.cycleNs.push_back(cycleNs_);
    record_.stopNs.push_back(stopNs_);
    record_.ticks.push_back(ticks_);
    record_.changes.push_back(changes_);
    record_.paints.push_back(paints_);
    ticks_ = changes_ = paints_ = 0;
    tossShowPending_ = true;
    if (k == tossesPerRun) {
        record_.endNs = monotonicNs();
        record_.usageEnd = processUsage();
        recording_ = false;
        if (onComplete_)
            QMetaObject::invokeMethod(this, onComplete_, Qt::QueuedConnection);
    }
}

void RhythmForm::setButtonEnabled(Button button, bool enabled)
{
    // Command1 is the first control both AutoStart and the toss step touch: it marks when their
    // timer ticks were delivered.
    if (button == Button::Command1 && recording_)
        (enabled ? cycleNs_ : stopNs_) = monotonicNs();
    Form1::setButtonEnabled(button, enabled);
}

void RhythmForm::setCoinVisible(int k, bool visible)
{
    Form1::setCoinVisible(k, visible);
    if (!visible)
        return;
    // Every show follows the hides of its handler, so the coin shown last is the one on screen.
    if (tossShowPending_) {
        tossShowPending_ = false;
    } else {
        ++ticks_;
        if (k != lastShown_)
            ++changes_;
    }
    lastShown_ = k;
}

bool RhythmForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && qobject_cast<CoinPicture*>(watched))
        ++paints_;
    return Form1::eventFilter(watched, event);
}

} // namespace morvane
