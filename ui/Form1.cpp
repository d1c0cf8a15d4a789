#include "Form1.h"

#include "CommandButton.h"
#include "FitText.h"
#include "Fonts.h"
#include "Form1Layout.h"
#include "Form2.h"
#include "SwitchedTimer.h"
#include "WindowActivation.h"
#include "WindowHints.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>

namespace morvane {

namespace {

void setCellText(QLabel* cell, const QString& text)
{
    const int room = cell->contentsRect().width();
    cell->setFont(fittedFont(cell->font(), text, room));
    cell->setText(text);
}

void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

QPixmap coinPicture(int k, qreal devicePixelRatio)
{
    // The 2x drawing serves every denser screen, shrunk where the ratio is fractional: Qt 6.4's
    // QIcon hands out the 1x drawing at 1.5, which the label would then blow up and blur.
    const bool dense = devicePixelRatio > 1.0;
    QPixmap picture(QStringLiteral(":/coin%1%2.png").arg(k).arg(dense ? "@2x" : ""));
    const QSize device = (QSizeF(form1::coinRect.size()) * devicePixelRatio).toSize();
    if (picture.size() != device)
        picture = picture.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    picture.setDevicePixelRatio(devicePixelRatio);
    return picture;
}

// What a screen reader says for each picture, indexed like coin(1) and coin(2).
constexpr std::array<const char*, 3> coinNames { nullptr, "coin: front (表)", "coin: back (裏)" };

struct ButtonHelp {
    int k; // Command1 to Command6
    const char* description;
};

// Read after a button's caption, for those who cannot see where the button sits or what it
// changes.
constexpr ButtonHelp buttonHelp[] = {
    { 2, "Clears the table for a new run" },
    { 3, "Ends the program" },
    { 4, "Tosses the coin every 750 ms until toss 100 or AutoStop" },
    { 5, "Pauses the run" },
    { 6, "Opens the help window" },
};

// Events after which the window may stand on another pixel density: its first showing (it was
// built for the primary screen), a move to another screen, and on newer Qt a density change.
bool mayChangeDevicePixelRatio(const QEvent* event)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    if (event->type() == QEvent::DevicePixelRatioChange)
        return true;
#endif
    return event->type() == QEvent::ScreenChangeInternal || event->type() == QEvent::Show;
}

} // namespace

Form1::Form1(CuePlayer& cues, RandomSource& random, TimeOfDay& clock, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , cues_(cues)
    , experiment_(*this, cues, random, clock)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromUtf8(form1::caption));
    setWindowIcon(QIcon(QStringLiteral(":/icon.png")));
    setFont(designFont(11.25));
    setGeometry(form1::clientArea);
    forbidWindowButtons(this);

    buildTitleStrip();
    buildTable();
    buildCoins();
    buildButtons();
    buildTimers();
    experiment_.Form1_Load();
}

Form1::~Form1()
{
    delete form2_;
}

Form2* Form1::helpWindow() const
{
    return form2_;
}

void Form1::buildTitleStrip()
{
    auto* title = addCell(QString::fromUtf8(form1::title.name), form1::title.rect,
        QString::fromUtf8(form1::title.text), form1::title.points);
    title->setFont(designFont(form1::title.points, form1::title.bold));
    title->setAutoFillBackground(true);
    setColour(title, QPalette::Window, form1::cyan);

    auto* line = new QWidget(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setGeometry(form1::line1);
    line->setAutoFillBackground(true);
    setColour(line, QPalette::Window, Qt::black);
}

void Form1::buildTable()
{
    using namespace form1;
    // The 318 cells sit on a see-through sheet of their own that ends above the coin: showing or
    // hiding a coin makes Qt recompute its siblings' opaque region and repaint what overlaps the
    // coin, and walking the 200 opaque cells for that was most of the CPU of the 10 ms flip.
    sheet_ = new QWidget(this);
    sheet_->setObjectName(QStringLiteral("table"));
    sheet_->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (const HeaderRow& row : headers) {
        for (int r = 0; r < blocks; ++r) {
            const char* text = (r == 3 || r == 5) ? row.captionWithSpace : row.caption;
            addCell(QString::fromUtf8(row.names[r]), headerRect(r, row.rowTop),
                QString::fromUtf8(text), row.points, sheet_);
        }
    }
    for (int k = 1; k <= tossesPerRun; ++k) {
        addTallyCell(TallyCell::Row::Number, k, cellRect(k, numberRowTop));
        labme_[k] = addTallyCell(TallyCell::Row::Face, k, cellRect(k, faceRowTop));
        tm_[k] = addTallyCell(TallyCell::Row::Change, k, cellRect(k, changeRowTop));
        for (QLabel* cell : { labme_[k], tm_[k] }) {
            cell->setAutoFillBackground(true);
            setColour(cell, QPalette::Window, white);
        }
    }
    // At the window's origin, so the cells keep the window's coordinates.
    sheet_->setGeometry(QRect(QPoint(0, 0), sheet_->childrenRect().bottomRight()));
}

QLabel* Form1::addCell(
    const QString& name, const QRect& rect, const QString& text, qreal points, QWidget* parent)
{
    auto* label = new QLabel(parent != nullptr ? parent : this);
    styleCell(label, name, rect, text, points);
    return label;
}

TallyCell* Form1::addTallyCell(TallyCell::Row row, int k, const QRect& rect)
{
    static constexpr std::array<const char*, 3> names { "Lab(%1)", "Labme(%1)", "tm(%1)" };
    auto* cell = new TallyCell(row, k, sheet_);
    const QString number = row == TallyCell::Row::Number ? QString::number(k) : QString();
    styleCell(cell, QString::fromLatin1(names[static_cast<int>(row)]).arg(k), rect, number,
        form1::cellPoints);
    return cell;
}

void Form1::styleCell(
    QLabel* label, const QString& name, const QRect& rect, const QString& text, qreal points)
{
    label->setObjectName(name);
    label->setGeometry(rect);
    label->setFont(designFont(points, true));
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setLineWidth(1);
    label->setAlignment(Qt::AlignCenter);
    setColour(label, QPalette::WindowText, Qt::black);
    setCellText(label, text);
}

void Form1::buildCoins()
{
    for (int k = 1; k <= 2; ++k) {
        coin_[k] = new QLabel(this);
        coin_[k]->setObjectName(QStringLiteral("coin(%1)").arg(k));
        coin_[k]->setGeometry(form1::coinRect);
        coin_[k]->setAccessibleName(QString::fromUtf8(coinNames[k]));
    }
    refreshCoinPictures();
    coin_[2]->hide();
}

void Form1::refreshCoinPictures()
{
    // Pictures drawn for another pixel density would be blurred or the wrong size on this one.
    const qreal ratio = devicePixelRatioF();
    for (int k = 1; k <= 2; ++k) {
        if (coin_[k]->pixmap().isNull() || coin_[k]->pixmap().devicePixelRatio() != ratio)
            coin_[k]->setPixmap(coinPicture(k, ratio));
    }
}

void Form1::buildButtons()
{
    for (int k = 1; k <= 6; ++k) {
        const ControlDesign& design = form1::buttons[k - 1];
        auto* button = new CommandButton(QString::fromUtf8(design.text), this);
        button->setObjectName(QString::fromUtf8(design.name));
        button->setGeometry(design.rect);
        button->setFont(designFont(design.points, design.bold));
        button->setAutoDefault(false);
        command_[k] = button;
    }
    for (const ButtonHelp& help : buttonHelp)
        command_[help.k]->setAccessibleDescription(QString::fromUtf8(help.description));
    command_[1]->setEnabled(false);
    command_[1]->hide();
    command_[1]->setFocusPolicy(Qt::NoFocus);
    command_[5]->setEnabled(false);

    connect(command_[2], &QPushButton::clicked, this, [this] { experiment_.Command2_Click(); });
    connect(command_[3], &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(command_[4], &QPushButton::clicked, this, [this] { experiment_.Command4_Click(); });
    connect(command_[5], &QPushButton::clicked, this, [this] { experiment_.Command5_Click(); });
    connect(command_[6], &QPushButton::clicked, this, [this] { Command6_Click(); });

    setTabOrder(command_[4], command_[3]);
    setTabOrder(command_[3], command_[2]);
    setTabOrder(command_[2], command_[5]);
    setTabOrder(command_[5], command_[6]);
    command_[4]->setFocus();
}

void Form1::buildTimers()
{
    timer_[1] = new SwitchedTimer(
        10, [this] { experiment_.Timer1_Timer(); }, this);
    timer_[2] = new SwitchedTimer(
        500, [this] { experiment_.Timer2_Timer(); }, this);
    timer_[3] = new SwitchedTimer(
        750, [this] { experiment_.Timer3_Timer(); }, this);
    for (int k = 1; k <= 3; ++k)
        timer_[k]->setObjectName(QStringLiteral("Timer%1").arg(k));
}

void Form1::setButtonEnabled(Button button, bool enabled)
{
    command_[static_cast<int>(button)]->setEnabled(enabled);
}

void Form1::setTimerEnabled(Timer timer, bool enabled)
{
    timer_[static_cast<int>(timer)]->setEnabled(enabled);
}

void Form1::setCoinVisible(int k, bool visible)
{
    coin_[k]->setVisible(visible);
}

void Form1::setLabmeCaption(int k, const std::string& caption)
{
    setCellText(labme_[k], QString::fromStdString(caption));
    labme_[k]->announceCaption();
}

void Form1::setTmCaption(int k, const std::string& caption)
{
    setCellText(tm_[k], QString::fromStdString(caption));
}

void Form1::setLabmeForeColor(int k, Rgb colour)
{
    setColour(labme_[k], QPalette::WindowText, QColor(colour.r, colour.g, colour.b));
}

bool Form1::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && !ending_)
        experiment_.Form1_Activate();
    if (mayChangeDevicePixelRatio(event))
        refreshCoinPictures();
    return QWidget::event(event);
}

void Form1::closeEvent(QCloseEvent* event)
{
    // A close from the window system (Alt+F4, logout) ends the program as Exit does, so no
    // timers or help window outlive the main window.
    event->accept();
    endProgram();
}

void Form1::Command3_Click()
{
    cues_.playCue("endpinpon.wav");
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Morvane"),
        QStringLiteral("This software will exit."), QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("exitBox"));
    forbidWindowButtons(&box);
    if (box.exec() == QMessageBox::Ok)
        endProgram();
}

void Form1::Command6_Click()
{
    cues_.playCue("pinpon.wav");
    if (!form2_)
        form2_ = new Form2();
    bringToFront(form2_);
}

void Form1::endProgram()
{
    if (ending_)
        return;
    ending_ = true;
    for (int k = 1; k <= 3; ++k)
        timer_[k]->setEnabled(false);
    delete form2_;
    hide();
    QCoreApplication::exit(0);
}

} // namespace morvane
