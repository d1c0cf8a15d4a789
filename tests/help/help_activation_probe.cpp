// Shows the help window beside a second window under a real window manager and reports, one line
// on stdout per event, each activation of the help window and how many lines it then shows.
// A close of the second window is reported too, so that a close meant for the help window that
// went astray is named rather than waited for.
// The canvas is cleared whenever the help window loses the activation, so a report of all lines
// on the next activation proves that the activation printed them again.
#include "WidgetTestMain.h"
#include "help/Form2.h"
#include "help/HelpCanvas.h"
#include "help/HelpText.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <cstdio>

namespace {

void report(const QString& text)
{
    std::printf("%s\n", qPrintable(text));
    std::fflush(stdout);
}

class ActivationWatch : public QObject {
public:
    ActivationWatch(morvane::Form2* form, QWidget* other)
        : canvas_(form->findChild<morvane::HelpCanvas*>(QStringLiteral("Picture1")))
        , other_(other)
    {
        form->installEventFilter(this);
        other->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == other_) {
            if (event->type() == QEvent::Close)
                report(QStringLiteral("other closed"));
        } else if (event->type() == QEvent::Close) {
            // The window deletes itself after its close; a deactivation sent while its children
            // are being destroyed must not reach the half-destroyed canvas.
            canvas_ = nullptr;
        } else if (event->type() == QEvent::WindowActivate) {
            ++activations_;
            // Read the canvas once the window has handled its own activation.
            QTimer::singleShot(0, this, [this] { reportLines(); });
        } else if (event->type() == QEvent::WindowDeactivate) {
            if (canvas_)
                canvas_->cls();
            report(QStringLiteral("deactivated"));
        }
        return false;
    }

private:
    void reportLines()
    {
        if (!canvas_)
            return;
        const bool same = canvas_->lines() == morvane::helpLines();
        report(QStringLiteral("activated %1 lines %2 %3")
                   .arg(activations_)
                   .arg(canvas_->lines().size())
                   .arg(same ? QStringLiteral("text-ok") : QStringLiteral("text-wrong")));
    }

    QPointer<morvane::HelpCanvas> canvas_;
    QObject* other_;
    int activations_ = 0;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    morvane::test::setUpAsTheProgram();

    QWidget other;
    other.setWindowTitle(QStringLiteral("help-probe-other"));
    other.setGeometry(850, 100, 240, 120);
    other.show();

    auto* form = new morvane::Form2;
    ActivationWatch watch(form, &other);
    QObject::connect(form, &QObject::destroyed, &app, [] {
        report(QStringLiteral("destroyed"));
        QCoreApplication::quit();
    });
    form->show();
    form->raise();
    form->activateWindow();
    report(QStringLiteral("windows %1 %2").arg(form->winId()).arg(other.winId()));
    return app.exec();
}
