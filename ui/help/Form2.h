#pragma once

#include <QWidget>

class QPushButton;

namespace morvane {

class CommandButton;
class HelpCanvas;

// The help window: the problem behind the experiment, its idea and how to work the program.
// Modeless and unloaded (deleted) when closed, by its Close button or by the window system.
class Form2 : public QWidget {
    Q_OBJECT
public:
    explicit Form2(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;

private:
    void activate();

    bool activated_ = false;
    CommandButton* command1_;
    HelpCanvas* picture1_;
};

} // namespace morvane
