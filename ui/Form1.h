#pragma once

#include "Experiment.h"
#include "TallyCell.h"
#include "View.h"

#include <QPointer>
#include <QWidget>
#include <array>

class QLabel;
class QPushButton;

namespace morvane {

class Form2;
class SwitchedTimer;

// The main window: the tally table, the coin and the buttons. It draws what the experiment tells
// it through View and turns clicks, ticks and activation into the experiment's handlers.
class Form1 : public QWidget, public View {
    Q_OBJECT
public:
    Form1(CuePlayer& cues, RandomSource& random, TimeOfDay& clock, QWidget* parent = nullptr);
    ~Form1() override;

    void setButtonEnabled(Button button, bool enabled) override;
    void setTimerEnabled(Timer timer, bool enabled) override;
    void setCoinVisible(int k, bool visible) override;
    void setLabmeCaption(int k, const std::string& caption) override;
    void setTmCaption(int k, const std::string& caption) override;
    void setLabmeForeColor(int k, Rgb colour) override;

    const Experiment& experiment() const { return experiment_; }
    Form2* helpWindow() const;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildTitleStrip();
    void buildTable();
    void buildCoins();
    void buildButtons();
    void buildTimers();
    QLabel* addCell(const QString& name, const QRect& rect, const QString& text, qreal points,
        QWidget* parent = nullptr);
    TallyCell* addTallyCell(TallyCell::Row row, int k, const QRect& rect);
    void styleCell(
        QLabel* label, const QString& name, const QRect& rect, const QString& text, qreal points);
    void refreshCoinPictures();

    void Command3_Click(); // Exit
    void Command6_Click(); // Help
    void endProgram();

    CuePlayer& cues_;
    Experiment experiment_;
    std::array<QPushButton*, 7> command_ {}; // indexed 1 to 6 like the buttons' names
    std::array<SwitchedTimer*, 4> timer_ {}; // indexed 1 to 3
    std::array<QLabel*, 3> coin_ {}; // indexed 1 and 2
    std::array<TallyCell*, 101> labme_ {}; // face cells, indexed by toss
    std::array<TallyCell*, 101> tm_ {}; // change cells, indexed by toss
    QWidget* sheet_ = nullptr; // holds the table's cells
    QPointer<Form2> form2_;
    bool ending_ = false;
};

} // namespace morvane
