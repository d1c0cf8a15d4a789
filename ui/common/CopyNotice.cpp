/*
 * Shows a short message over a window, holds it, fades it out and hides it. Each public show call
 * ends in showNotice(), which sets the text, places the label and starts the hold timer; the
 * timer's timeout starts the fade, and the fade's end hides the label for reuse.
 */
#include "common/CopyNotice.h"

#include <QAccessible>
#include <QTimer>
#include <QVariantAnimation>

namespace morvane {

CopyNotice::CopyNotice(QWidget* over)
    : QLabel(over, Qt::ToolTip | Qt::FramelessWindowHint)
    , over_(over)
    , hold_(new QTimer(this))
    , fade_(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("copyNotice"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAlignment(Qt::AlignCenter);
    setMargin(10);
    setStyleSheet(QStringLiteral(
        "background: #202020; color: white; border: 1px solid #808080; border-radius: 6px;"));
    hold_->setSingleShot(true);
    hold_->setInterval(holdMs);
    fade_->setDuration(fadeMs);
    fade_->setStartValue(1.0);
    fade_->setEndValue(0.0);
    connect(hold_, &QTimer::timeout, fade_, [this] { fade_->start(); });
    connect(fade_, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { setWindowOpacity(value.toReal()); });
    connect(fade_, &QVariantAnimation::finished, this, &QWidget::hide);
}

CopyNotice* CopyNotice::over(QWidget* window)
{
    // Looks only among the window's direct children, where the constructor puts the notice, so
    // repeated copies share one label and one timer.
    auto* notice = window->findChild<CopyNotice*>(QString(), Qt::FindDirectChildrenOnly);
    return notice ? notice : new CopyNotice(window);
}

void CopyNotice::showTossesCopied(int tosses)
{
    showNotice(tr("Copied %n tosses", nullptr, tosses));
}

void CopyNotice::showHelpCopied()
{
    showNotice(tr("Copied the help text"));
}

void CopyNotice::showNotice(const QString& text)
{
    // A message may arrive in mid-fade: stop() emits no finished(), so nothing hides the notice,
    // but the opacity stays where the fade left it and must be reset.
    fade_->stop();
    setWindowOpacity(1.0);
    setText(text);
    setAccessibleName(text);
    place();
    show();
    raise();
    hold_->start();
    // Qt 6.4 has no announcement event: the notification's name change is what a screen reader
    // reads, and an alert asks it to read it now.
    QAccessibleEvent nameChanged(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&nameChanged);
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void CopyNotice::place()
{
    if (!over_)
        return;
    // The window's font is sized in pixels, which a point size would not change.
    QFont big = over_->font();
    if (big.pixelSize() > 0)
        big.setPixelSize(qRound(big.pixelSize() * 1.3));
    else
        big.setPointSizeF(big.pointSizeF() * 1.3);
    setFont(big);
    adjustSize();
    const QRect frame = over_->geometry();
    // Centred two thirds of the way down: with top 100, height 600 and a notice 40 high, y is 100
    // + 400 - 20 = 480. Needs the size adjustSize() has just set.
    move(frame.center().x() - width() / 2, frame.top() + frame.height() * 2 / 3 - height() / 2);
}

} // namespace morvane
