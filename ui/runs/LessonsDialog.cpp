/*
 * Lists earlier lessons for reopening, and words two messages about the kept runs. Each row
 * carries the index of its lesson, and a row that can't be read is disabled; that one flag governs
 * the double click, the first selection, the Reopen button and chosen(). Accepting the dialog
 * reopens nothing by itself: it leaves the choice to be read through chosen(). The failure notice
 * and the clearing question stand apart from the list and only return words or an answer.
 */
#include "runs/LessonsDialog.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cstring>

namespace morvane {

namespace {

enum Column { DateColumn, TimeColumn, RunsColumn };

// The journal's names and paths as it holds them: the file system's bytes, in the locale's
// encoding, on Linux; UTF-8 on Windows, whose wide paths the journal converts.
QString fromJournal(const std::string& text)
{
#ifdef _WIN32
    return QString::fromStdString(text);
#else
    return QString::fromLocal8Bit(text.c_str());
#endif
}

} // namespace

LessonsDialog::LessonsDialog(std::vector<Lesson> lessons, QWidget* parent)
    : QDialog(parent)
    , lessons_(std::move(lessons))
    , list_(new QTreeWidget(this))
    , empty_(new QLabel(tr("No earlier lesson is kept."), this))
    , reopen_(new QPushButton(tr("&Reopen"), this))
{
    setObjectName(QStringLiteral("LessonsDialog"));
    setWindowTitle(tr("Earlier lessons"));
    list_->setObjectName(QStringLiteral("lessons"));
    list_->setRootIsDecorated(false);
    list_->setHeaderLabels({ tr("Date"), tr("Time"), tr("Runs") });
    list_->setAccessibleName(windowTitle());
    for (std::size_t i = 0; i < lessons_.size(); ++i) {
        const Lesson& lesson = lessons_[i];
        const QDateTime began = QDateTime::fromMSecsSinceEpoch(lesson.createdMs);
        auto* item = new QTreeWidgetItem(list_);
        item->setText(DateColumn,
            began.toString(tr("yyyy-MM-dd", "the lesson's date, as QDateTime writes it")));
        item->setText(
            TimeColumn, began.toString(tr("HH:mm", "the lesson's time, as QDateTime writes it")));
        // Ties the row to its place in lessons_, which chosen() reads back; the vector must
        // therefore keep its order while the dialog lives.
        item->setData(DateColumn, Qt::UserRole, static_cast<int>(i));
        if (lesson.readable) {
            item->setText(RunsColumn, tr("%n runs", "", static_cast<int>(lesson.runs.size())));
        } else {
            item->setText(RunsColumn, tr("unreadable: %1").arg(fromJournal(lesson.name)));
            // Replaces all the flags, so the row loses ItemIsEnabled and can't be selected. The
            // other methods take that as the sign of an unreadable lesson.
            item->setFlags(Qt::ItemNeverHasChildren);
        }
    }
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    empty_->setVisible(lessons_.empty());
    list_->setVisible(!lessons_.empty());

    auto* buttons = new QDialogButtonBox(this);
    reopen_->setObjectName(QStringLiteral("reopen"));
    buttons->addButton(reopen_, QDialogButtonBox::AcceptRole);
    auto* cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (item->flags() & Qt::ItemIsEnabled)
            accept();
    });
    // Enables Reopen just when a readable row is current, so the button can't accept the dialog
    // without a lesson.
    const auto choosable = [this] { reopen_->setEnabled(chosen() != nullptr); };
    connect(list_, &QTreeWidget::currentItemChanged, this, choosable);
    // The newest lesson that can be read, ready to reopen.
    for (int row = 0; row < list_->topLevelItemCount(); ++row) {
        if (list_->topLevelItem(row)->flags() & Qt::ItemIsEnabled) {
            list_->setCurrentItem(list_->topLevelItem(row));
            break;
        }
    }
    // Called once by hand: when the list is empty or no row is readable, no current row is set
    // above and the signal may not have come, which would leave the button enabled.
    choosable();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addWidget(empty_);
    layout->addWidget(buttons);
    resize(480, 360);
}

// Null when no row is current or the current one is unreadable. Otherwise the pointer leads into
// lessons_, so it must not be used after the dialog is gone.
const Lesson* LessonsDialog::chosen() const
{
    const QTreeWidgetItem* item = list_->currentItem();
    if (!item || !(item->flags() & Qt::ItemIsEnabled))
        return nullptr;
    return &lessons_[static_cast<std::size_t>(item->data(DateColumn, Qt::UserRole).toInt())];
}

QString LessonsDialog::failureNotice(const Journal::Failure& failure)
{
    // The error number goes through strerror, whose text is in the locale's encoding, unlike the
    // path, which fromJournal decodes by platform.
    return tr("The runs cannot be kept on disk (%1: %2); they stay here until the program ends.")
        .arg(fromJournal(failure.path), QString::fromLocal8Bit(std::strerror(failure.error)));
}

// Only asks; clearing is left to the caller.
bool LessonsDialog::confirmClear(QWidget* parent, int runs)
{
    QMessageBox box(QMessageBox::Question, tr("Clear the kept runs"),
        tr("Clear the %n kept runs from the chart and the tally? They stay in this lesson's "
           "journal: Earlier lessons reopens them.",
            "", runs),
        QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("clearRunsBox"));
    QPushButton* clear = box.addButton(tr("C&lear"), QMessageBox::AcceptRole);
    clear->setObjectName(QStringLiteral("clear"));
    QPushButton* cancel = box.addButton(tr("Cancel"), QMessageBox::RejectRole);
    // Enter and Escape both lead to Cancel, so a key pressed in haste keeps the runs. Closing the
    // box counts as Escape and gives false as well.
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == clear;
}

} // namespace morvane
