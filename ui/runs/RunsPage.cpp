/*
 * Lays out and paints the runs as a single page, and hands that page to a print function looked up
 * in a separate module. layoutFor turns the page's size and the history into rectangles measured
 * in one common unit; paint fills them with the title, the chart, the histogram beside the table
 * of shares, the answer and, when there is a current run, its tosses. Printing goes through
 * painterFor, whose function holds its own copy of the history, so later changes to the runs do
 * not reach the page.
 */
#include "runs/RunsPage.h"

#include "FairCoin.h"
#include "Modules.h"
#include "common/Fonts.h"
#include "common/TallyWords.h"
#include "runs/AnswerText.h"
#include "runs/BalanceChart.h"
#include "runs/LowestHistogram.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPainter>
#include <array>
#include <memory>

namespace morvane {

namespace {

constexpr int tossesPerBlock = 20;
// 100 / 20 gives 5 blocks. The 100 comes back as the loop limit in paintTable, so the two must
// change together.
constexpr int blocks = 100 / tossesPerBlock;

// The page's parts in units of a 180th of the page's width, top to bottom.
constexpr qreal pageUnits = 180;
constexpr qreal titleUnits = 8;
constexpr qreal gapUnits = 3;
constexpr qreal chartUnits = 62; // about the window's chart's shape
constexpr qreal histogramUnits = 56;
constexpr qreal sharesUnits = 58; // the shares table's width beside the histogram
constexpr qreal answerUnits = 11; // two lines
constexpr qreal lineUnits = 4.8; // a row of the run's table
// Each block has three rows and half a row of space after it: 5 * 3.5 * 4.8 = 84 units.
constexpr qreal tableUnits = blocks * (3 + 0.5) * lineUnits;
constexpr qreal textUnits = 3.2; // the height of the text's letters

// The size is set in pixels so that text scales with the page's unit and not with the device's
// resolution. At least 1, since Qt refuses a pixel size of 0.
QFont pageFont(qreal pixels, bool bold = false)
{
    QFont font = designFont(10, bold);
    font.setPixelSize(std::max(1, static_cast<int>(pixels)));
    return font;
}

// Draws one row for each number of coins, with the share of these runs it was enough for beside a
// fair coin's. The row for `coins` is bold on yellow; a number above `most` has no row to mark.
void paintShares(QPainter& painter, const QRectF& area, const ShortTally& tally, int coins,
    int most, const QFont& base)
{
    const int rows = most + 2; // the header, then none to `most` coins
    const qreal row = area.height() / rows;
    QFont font = base;
    // Letters take at most 0.7 of a row's height, so a long list shrinks its text, and a short one
    // never exceeds the page's font.
    font.setPixelSize(std::max(1, std::min(base.pixelSize(), static_cast<int>(row * 0.7))));
    QFont bold = font;
    bold.setBold(true);
    const std::array<qreal, 3> widths { 0.2, 0.4, 0.4 };
    const std::array<QString, 3> headers { RunsPage::tr("Coins"), RunsPage::tr("These runs"),
        RunsPage::tr("A fair coin") };
    const int all = tally.total();
    painter.save();
    painter.setPen(Qt::black);
    for (int r = 0; r < rows; ++r) {
        const int k = r - 1;
        painter.setFont(r == 0 || k == coins ? bold : font);
        if (k == coins)
            painter.fillRect(QRectF(area.left(), area.top() + row * r, area.width(), row),
                QColor(255, 236, 170));
        qreal x = area.left();
        for (std::size_t c = 0; c < widths.size(); ++c) {
            const QRectF cell(x, area.top() + row * r, area.width() * widths[c], row);
            QString text = headers[c];
            if (r > 0 && c == 0)
                text = QString::number(k);
            else if (r > 0 && c == 1)
                text = all > 0 ? AnswerText::percent(tally.enoughWith(k), all) : QString();
            else if (r > 0)
                text = AnswerText::percent(fairCoinEnough(k, participants));
            painter.drawText(cell, Qt::AlignCenter, text);
            x += cell.width();
        }
        // Width 0 makes a cosmetic pen, one pixel wide at any scale.
        painter.setPen(QPen(QColor(150, 150, 150), 0));
        painter.drawLine(QPointF(area.left(), area.top() + row * (r + 1)),
            QPointF(area.right(), area.top() + row * (r + 1)));
        // Back to black, or the next row's text would be grey.
        painter.setPen(Qt::black);
    }
    painter.restore();
}

// Draws the 100 tosses in blocks of 20, each with a row of numbers, of faces and of balances. The
// grid is always complete: after a run of 35 tosses, boxes 36 to 100 keep their numbers and are
// otherwise blank.
void paintTable(
    QPainter& painter, const QRectF& area, const Run& run, qreal unit, const QFont& font)
{
    // The same 3.5 lines a block as in tableUnits, so the last block's space ends at the bottom of
    // the area.
    const qreal line = area.height() / (blocks * 3.5);
    const std::vector<int> balances = run.balances();
    const qreal headerWidth = area.width() * 0.2;
    // A fifth of the width goes to the row headers, which leaves each toss 4% of it.
    const qreal cell = (area.width() - headerWidth) / tossesPerBlock;
    const std::array<QString, 3> headers { TallyWords::rowHeader(TallyWords::Row::Number),
        TallyWords::rowHeader(TallyWords::Row::Face),
        TallyWords::rowHeader(TallyWords::Row::Change) };
    painter.save();
    painter.setFont(font);
    painter.setPen(QPen(Qt::black, 0));
    qreal y = area.top();
    for (int first = 1; first <= 100; first += tossesPerBlock) {
        for (int row = 0; row < 3; ++row) {
            const QRectF head(area.left(), y, headerWidth, line);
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
}

} // namespace

// Finds the smallest number of coins that is enough for a fair coin at least 95% of the time,
// takes the tally's own figure if larger, and adds two rows. With 10 and 12 the list ends at 14,
// or at `participants` if that is lower.
int RunsPage::mostCoinsListed(const ShortTally& tally)
{
    int fair = 0;
    while (fair < participants && fairCoinEnough(fair, participants) < 0.95)
        ++fair;
    return std::min(participants, std::max(fair, tally.coinsFor(95)) + 2);
}

RunsPage::Layout RunsPage::layoutFor(const QRectF& page, const RunHistory& history)
{
    const bool withTable = !history.current().empty();
    // 146 units without the table: 137 for the four parts and 9 for the gaps between them. The
    // table and its gap make it 233.
    const qreal natural = titleUnits + chartUnits + histogramUnits + answerUnits + 3 * gapUnits
        + (withTable ? gapUnits + tableUnits : 0);
    // Sizes follow the page, so paper and resolution do not matter; on paper too short for
    // every part at the page's width, as in landscape, they grow less.
    Layout l;
    // With the table, a page of 1800 by 2000 gets min(10, 8.58), so the height decides; without
    // it, min(10, 13.7) leaves it to the width.
    l.unit = std::min(page.width() / pageUnits, page.height() / natural);
    const qreal u = l.unit;
    qreal y = page.top();
    // Hands out the next strip over the full page width and moves y past it and a gap, so the
    // calls must follow the page's order from top to bottom.
    const auto take = [&](qreal units) {
        const QRectF part(page.left(), y, page.width(), units * u);
        y += (units + gapUnits) * u;
        return part;
    };
    l.title = take(titleUnits);
    l.chart = take(chartUnits);
    const QRectF row = take(histogramUnits);
    const qreal sharesWidth = std::min(sharesUnits * u, page.width() * 0.4);
    // The histogram gets what the shares leave, so it widens when a short page makes the unit
    // smaller.
    l.histogram = row.adjusted(0, 0, -sharesWidth - gapUnits * u, 0);
    l.shares = QRectF(row.right() - sharesWidth, row.top(), sharesWidth, row.height());
    l.answer = take(answerUnits);
    // Left out, the rectangle stays empty, which is how paint knows to draw no table.
    if (withTable)
        l.table = take(tableUnits);
    return l;
}

void RunsPage::paint(QPainter& painter, const QRectF& page, const RunHistory& history, int coins)
{
    const Layout l = layoutFor(page, history);
    const QFont font = pageFont(l.unit * textUnits);
    const QFont title = pageFont(l.unit * 5, true);
    const ShortTally& tally = history.tally();

    painter.save();
    painter.setPen(Qt::black);
    painter.setFont(title);
    painter.drawText(l.title, Qt::AlignLeft | Qt::AlignVCenter, tr("Morvane 1: the runs"));
    painter.restore();

    BalanceChart::paintChart(painter, l.chart, history, font);
    LowestHistogram::paintHistogram(painter, l.histogram, history, font, coins);
    paintShares(painter, l.shares, tally, coins, mostCoinsListed(tally), font);

    painter.save();
    painter.setPen(Qt::black);
    painter.setFont(font);
    // Negative `coins` means there is no answer to judge, so the fair coin's line is left out as
    // well. With an answer but no runs yet, that line still appears below the notice.
    QString answer = tally.total() > 0 && coins >= 0 ? AnswerText::sentence(tally, coins)
                                                     : AnswerText::noRunYet();
    if (coins >= 0)
        answer += u'\n' + AnswerText::fairCoin(coins);
    painter.drawText(l.answer, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, answer);
    painter.restore();

    if (!l.table.isEmpty())
        paintTable(painter, l.table, history.current(), l.unit, font);
}

PagePainter RunsPage::painterFor(const RunHistory& history, int coins)
{
    // The worker draws from its own copy; the fonts are settled here, where the face is
    // resolved, before the worker asks for them.
    auto copy = std::make_shared<const RunHistory>(history);
    designFont(10);
    return [copy, coins](
               QPainter& painter, const QRectF& page) { paint(painter, page, *copy, coins); };
}

bool RunsPage::print(const RunHistory& history, int coins, QWidget* parent)
{
    const QString title = tr("Print the run");
    QString error;
    // The cast is unchecked: PrintFunction has to match the signature the module gives the
    // function of that name.
    const auto print = reinterpret_cast<PrintFunction>(
        moduleFunction(QString::fromLatin1(printModuleName), printFunctionName, &error));
    if (!print) {
        QMessageBox::warning(parent, title, tr("Printing is not available:\n%1").arg(error));
        return false;
    }
    return print({ parent, title, QStringLiteral("morvane-runs"), painterFor(history, coins),
        tr("Preparing the page...") });
}

} // namespace morvane
