#include "ModuleCues.h"

#include "Modules.h"
#include "SoundModuleEntry.h"

#include <QCoreApplication>
#include <QEvent>
#include <cstdio>
#include <functional>
#include <mutex>
#include <thread>

namespace morvane {

namespace {

// Calls `then` at the first press of a key, a mouse button, a pen or the screen that reaches any
// of the program's objects; gone after that, so that no later event passes through it.
class AtFirstPress : public QObject {
public:
    AtFirstPress(QObject& owner, std::function<void()> then)
        : QObject(&owner)
        , then_(std::move(then))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            // Presses before the deletion call it again, for nothing: loading starts once.
            then_();
            deleteLater();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> then_;
};

} // namespace

// What the loading thread shares with the cues: where to hand the control, while they exist.
struct ModuleCues::Handoff {
    std::mutex mutex;
    ModuleCues* cues = nullptr;
};

ModuleCues::ModuleCues()
    : handoff_(std::make_shared<Handoff>())
{
    handoff_->cues = this;
}

ModuleCues::~ModuleCues()
{
    // Whatever the loading thread hands over from now on is dropped: a control handed over
    // before, still queued, goes with this object's events.
    const std::lock_guard lock(handoff_->mutex);
    handoff_->cues = nullptr;
}

void ModuleCues::load()
{
    if (state_ != State::NotTried)
        return;
    state_ = State::Loading;
    // A thread of its own rather than a pool's: a read on a stalled disk may never return, and
    // the program must still end without waiting for it.
    std::thread([handoff = handoff_, path = modulePath(QString::fromLatin1(soundModuleName))] {
        QString error;
        std::shared_ptr<MediaControl> control;
        if (const auto make = reinterpret_cast<SoundControlFactory>(
                moduleFileFunction(path, soundFunctionName, &error)))
            control.reset(make());
        const std::lock_guard lock(handoff->mutex);
        if (handoff->cues == nullptr)
            return;
        ModuleCues* cues = handoff->cues;
        QMetaObject::invokeMethod(
            cues, [cues, control, error] { cues->take(control, error); }, Qt::QueuedConnection);
    }).detach();
}

void ModuleCues::loadAtFirstPress()
{
    if (state_ == State::NotTried)
        new AtFirstPress(*this, [this] { load(); });
}

void ModuleCues::take(std::shared_ptr<MediaControl> control, const QString& error)
{
    state_ = State::Done;
    control_ = std::move(control);
    if (control_ && pending_)
        control_->playCue(*pending_);
    if (control_)
        return;
    const QByteArray line = QCoreApplication::translate("Startup", "morvane: no sound: %1\n")
                                .arg(error)
                                .toLocal8Bit();
    std::fputs(line.constData(), stderr);
}

void ModuleCues::playCue(const std::string& fileName)
{
    if (control_) {
        control_->playCue(fileName);
        return;
    }
    if (state_ == State::Done)
        return;
    pending_ = fileName;
    load();
}

} // namespace morvane
