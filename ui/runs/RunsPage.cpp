#include "runs/RunsPage.h"

#include "Modules.h"
#include "common/Fonts.h"
#include "common/TallyWords.h"
#include "runs/BalanceChart.h"
#include "runs/PrintJob.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPainter>

namespace morvane {

namespace {

constexpr int tossesPerBlock = 20;

} // namespace

void RunsPage::paint(QPainter& painter, const QRectF& page, const RunHistory& history)
{
    // Sizes follow the page, so paper and resolution do not matter.
    const qreal unit = page.width() / 180.0;
    QFont font = designFont(10);
    font.setPixelSize(std::max(1, static_cast<int>(unit * 3.2)));
    QFont title = font;
    title.setPixelSize(static_cast<int>(unit * 5));
    title.setBold(true);
    const qreal line = QFontMetricsF(font).height() * 1.25;

    painter.save();
    painter.setFont(title);
    painter.setPen(Qt::black);
    qreal y = page.top();
    const qreal titleHeight = QFontMetricsF(title).height() * 1.4;
    painter.drawText(QRectF(page.left(), y, page.width(), titleHeight), Qt::AlignLeft,
        tr("Morvane 1: the current run"));
    y += titleHeight;

    // The table in blocks of 20 tosses: a header cell, then one cell per toss.
    painter.setFont(font);
    const Run& run = history.current();
    const std::vector<int> balances = run.balances();
    const qreal headerWidth = page.width() * 0.2;
    const qreal cell = (page.width() - headerWidth) / tossesPerBlock;
    const std::array<QString, 3> headers { TallyWords::rowHeader(TallyWords::Row::Number),
        TallyWords::rowHeader(TallyWords::Row::Face),
        TallyWords::rowHeader(TallyWords::Row::Change) };
    for (int first = 1; first <= 100; first += tossesPerBlock) {
        for (int row = 0; row < 3; ++row) {
            const QRectF head(page.left(), y, headerWidth, line);
            painter.drawRect(head);
            painter.drawText(head.adjusted(unit, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                headers[static_cast<std::size_t>(row)]);
            for (int k = first; k < first + tossesPerBlock; ++k) {
                const QRectF box(head.right() + cell * (k - first), y, cell, line);
                painter.drawRect(box);
                QString text;
                if (row == 0)
                    text = QString::number(k);
                else if (k <= run.tosses() && row == 1)
                    text = TallyWords::face(run.faces[static_cast<std::size_t>(k - 1)]);
                else if (k <= run.tosses())
                    text = QString::number(balances[static_cast<std::size_t>(k - 1)]);
                painter.drawText(box, Qt::AlignCenter, text);
            }
            y += line;
        }
        y += line * 0.5;
    }
    painter.restore();

    y += line;
    const qreal chartHeight = std::min(page.bottom() - y, page.width() * 0.6);
    if (chartHeight > 0) {
        BalanceChart::paintChart(
            painter, QRectF(page.left(), y, page.width(), chartHeight), history, font);
    }
}

bool RunsPage::print(const RunHistory& history, QWidget* parent)
{
    const QString title = tr("Print the run");
    QString error;
    const auto print = reinterpret_cast<PrintFunction>(
        moduleFunction(QString::fromLatin1(printModuleName), printFunctionName, &error));
    if (!print) {
        QMessageBox::warning(parent, title, tr("Printing is not available:\n%1").arg(error));
        return false;
    }
    return print({ parent, title, QStringLiteral("morvane-runs"),
        [&history](QPainter& painter, const QRectF& page) { paint(painter, page, history); } });
}

} // namespace morvane
