/*
 * Puts off loading the sound module until it is wanted and passes media commands on to the control
 * made there. An event filter waits for the window's first paint and then calls load(); a command
 * or file name arriving sooner calls load() itself. Both routes share tried_, so one attempt is
 * made, on the calling thread.
 */
#include "ModuleMediaControl.h"

#include "SoundModuleEntry.h"
#include "common/Modules.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <functional>

namespace morvane {

namespace {

// Calls `then` once the watched window's first paint and its flush are over; gone after that.
class AfterFirstFrame : public QObject {
public:
    AfterFirstFrame(QWidget& window, std::function<void()> then)
        : QObject(&window)
        , then_(std::move(then))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !due_) {
            due_ = true;
            // A zero timer fires once control is back in the event loop, after this paint has
            // ended; due_ keeps a second paint from queuing another.
            QTimer::singleShot(0, this, [this] {
                then_();
                deleteLater();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> then_;
    bool due_ = false;
};

} // namespace

ModuleMediaControl::ModuleMediaControl() = default;
ModuleMediaControl::~ModuleMediaControl() = default;

void ModuleMediaControl::load()
{
    if (tried_)
        return;
    // Set before the attempt, so a failed load is neither repeated nor reported again by later
    // commands.
    tried_ = true;
    QString error;
    const auto make = reinterpret_cast<SoundControlFactory>(
        moduleFunction(QString::fromLatin1(soundModuleName), soundFunctionName, &error));
    if (make) {
        player_.reset(make());
        return;
    }
    const QByteArray line = QCoreApplication::translate("Startup", "morvane: no sound: %1\n")
                                .arg(error)
                                .toLocal8Bit();
    std::fputs(line.constData(), stderr);
}

void ModuleMediaControl::loadAfterFirstFrame(QWidget& window)
{
    // Owned by the window: if that goes first, the filter and its pending timer go too.
    new AfterFirstFrame(window, [this] { load(); });
}

void ModuleMediaControl::setCommand(MediaCommand command)
{
    load();
    if (player_)
        player_->setCommand(command);
}

void ModuleMediaControl::setFileName(const std::string& fileName)
{
    load();
    if (player_)
        player_->setFileName(fileName);
}

} // namespace morvane
