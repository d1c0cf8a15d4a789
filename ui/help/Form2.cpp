#include "help/Form2.h"

#include "common/CommandButton.h"
#include "common/Fonts.h"
#include "common/ScaleToFit.h"
#include "common/Twips.h"
#include "desktop/WindowHints.h"
#include "help/HelpCanvas.h"
#include "help/HelpText.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QIcon>
#include <QPixmap>

namespace morvane {

namespace {

constexpr const char* caption
    = QT_TRANSLATE_NOOP("Form2", "Morvane 1＿Help（Problem and Opperation method）");
constexpr QRect clientArea = fromTwips(3090, 2040, 9255, 8190);
constexpr QRect closeRect = fromTwips(8400, 0, 735, 375);
// From 9120, 360 to 120, 360, both ends drawn.
constexpr QRect line1Rect { 120 / twipsPerPixel, 360 / twipsPerPixel,
    (9120 - 120) / twipsPerPixel + 1, 1 };
constexpr QRect pictureRect = fromTwips(120, 480, 9015, 7575);
constexpr qreal picturePoints = 11.25;

// Without an icon of its own the window would show the application's. One for every help window:
// Qt caches the pixmaps of each icon it is given, so a new one per window would stay behind.
const QIcon& noIcon()
{
    static const QIcon icon = [] {
        QPixmap blank(32, 32);
        blank.fill(Qt::transparent);
        return QIcon(blank);
    }();
    return icon;
}

} // namespace

Form2::Form2(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , command1_(new CommandButton(QCoreApplication::translate("Form2", "Close"), this))
    , picture1_(new HelpCanvas(this))
{
    setObjectName(QStringLiteral("Form2"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QCoreApplication::translate("Form2", caption));
    setWindowIcon(noIcon());
    setGeometry(clientArea);
    // The content scales up only: a smaller window would cut it off.
    setMinimumSize(clientArea.size());
    forbidWindowButtons(this);

    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setGeometry(closeRect);
    // The platform's face, even where the application's font has been set to the design face.
    command1_->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    connect(command1_, &QPushButton::clicked, this, &QWidget::close);
    command1_->setAccessibleDescription(
        QCoreApplication::translate("Form2", "Closes the help window"));

    auto* line1 = new QFrame(this);
    line1->setObjectName(QStringLiteral("Line1"));
    line1->setFrameStyle(QFrame::HLine | QFrame::Plain);
    line1->setLineWidth(1);
    QPalette ink = line1->palette();
    ink.setColor(QPalette::WindowText, Qt::black);
    line1->setPalette(ink);
    line1->setGeometry(line1Rect);

    picture1_->setObjectName(QStringLiteral("Picture1"));
    picture1_->setGeometry(pictureRect);
    picture1_->setFont(designFont(picturePoints));
    picture1_->condenseAs(helpLines());
    // The canvas has no caption of its own to be read by.
    picture1_->setAccessibleName(QCoreApplication::translate("Form2", "Help text"));
    picture1_->setAccessibleDescription(QCoreApplication::translate(
        "Form2", "The problem, the concept of the experiment and the operation method"));

    auto* fit = new ScaleToFit(this, clientArea.size());
    fit->keepDesignedFont(picture1_);
    connect(fit, &ScaleToFit::rescaled, picture1_, [this](qreal scale) {
        picture1_->setScale(scale, pictureRect.size());
        command1_->setFocusRingWidth(qRound(scale));
    });

    setTabOrder(command1_, picture1_);
    command1_->setFocus();
}

bool Form2::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        activated_ = true;
        activate();
    }
    // Where the window system never activates the window, its first showing prints the text.
    if (event->type() == QEvent::Show && !activated_ && picture1_->lines().isEmpty())
        activate();
    return QWidget::event(event);
}

void Form2::activate()
{
    picture1_->cls();
    for (const QString& line : helpLines())
        picture1_->print(line);
}

} // namespace morvane
