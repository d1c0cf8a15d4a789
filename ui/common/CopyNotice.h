#pragma once

#include <QLabel>
#include <QPointer>

class QTimer;
class QVariantAnimation;

namespace morvane {

// A short confirmation over a window ("Copied 35 tosses") that fades by itself. It is a window of
// its own, so the window it stands over keeps its controls and its screen-reader tree; a screen
// reader finds a notification (installAccessibleFactory) whose name changes to the text.
class CopyNotice : public QLabel {
    Q_OBJECT
public:
    explicit CopyNotice(QWidget* over);

    // The notice over `window`, made on first use.
    static CopyNotice* over(QWidget* window);

    void showNotice(const QString& text);
    void showTossesCopied(int tosses);
    void showHelpCopied();

    static constexpr int holdMs = 1500;
    static constexpr int fadeMs = 600;

private:
    void place();

    QPointer<QWidget> over_;
    QTimer* hold_;
    QVariantAnimation* fade_;
};

} // namespace morvane
