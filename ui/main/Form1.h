#pragma once

#include "Experiment.h"
#include "RunTimers.h"
#include "View.h"
#include "main/Coin.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>

class QPushButton;

namespace morvane {

class Form2;
class TallyTable;

// The main window. It composes the title strip, the tally table, the coin, the buttons and the
// run timers, turns clicks, ticks and activation into the experiment's handlers, and carries
// out the view operations by handing each to the part it concerns.
class Form1 : public QWidget, public View {
    Q_OBJECT
public:
    // On real timers.
    Form1(CuePlayer& cues, RandomSource& random, TimeOfDay& clock, QWidget* parent = nullptr);
    // On the timers given, which must outlive the window: tests hand it a virtual clock.
    Form1(CuePlayer& cues, RandomSource& random, TimeOfDay& clock, RunTimers& timers,
        QWidget* parent = nullptr);
    ~Form1() override;

    void setButtonEnabled(Button button, bool enabled) override;
    bool isButtonEnabled(Button button) const override;
    void setTimerEnabled(Timer timer, bool enabled) override;
    void setCoinVisible(int k, bool visible) override;
    void setLabmeCaption(int k, const std::string& caption) override;
    void setTmCaption(int k, const std::string& caption) override;
    void setLabmeForeColor(int k, Rgb colour) override;
    void showHelpWindow() override;
    BoxAnswer showExitBox() override;
    void endProgram() override;

    const Experiment& experiment() const { return experiment_; }
    const Coin& coin() const { return *coin_; }
    Form2* helpWindow() const;
    // Beside the coin, the way to the runs window: the commands wire it to their action.
    QPushButton* runsButton() const { return runsButton_; }
    // Told of every toss, completion and Init, for what keeps the runs; null for none.
    void setRunObserver(RunObserver* observer) { experiment_.setRunObserver(observer); }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void build(RunTimers& timers);
    void buildTitleStrip();
    void buildButtons();
    void buildRunsButton();
    void rescaled(qreal scale);
    QPushButton* command(Button b) const { return command_[static_cast<std::size_t>(index(b))]; }

    Experiment experiment_;
    std::unique_ptr<RunTimers> ownTimers_; // the real ones, unless the window was given others
    RunTimers* timers_ = nullptr;
    TallyTable* table_ = nullptr;
    std::unique_ptr<Coin> coin_;
    std::array<QPushButton*, buttonCount> command_ {};
    QPushButton* runsButton_ = nullptr;
    QPointer<Form2> form2_;
    bool ending_ = false;
    bool shown_ = false;
};

} // namespace morvane
