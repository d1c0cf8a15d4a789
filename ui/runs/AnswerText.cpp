#include "runs/AnswerText.h"

#include "FairCoin.h"

namespace morvane {

QString AnswerText::percent(int part, int whole)
{
    const long long share = whole > 0 ? 100LL * part / whole : 0;
    return tr("%1 %").arg(share);
}

QString AnswerText::percent(double chance)
{
    return tr("%1 %").arg(100.0 * chance, 0, 'f', 1);
}

QString AnswerText::sentence(const ShortTally& tally, int coins, std::optional<RunKind> kind)
{
    const int all = tally.total(kind);
    const int enough = tally.enoughWith(coins, kind);
    //: %n the coins, %1 the meetings they were enough in, %2 all meetings counted, %3 the share
    return tr("Bring %n coin(s): enough in %1 of %2 meetings (%3).", nullptr, coins)
        .arg(enough)
        .arg(all)
        .arg(percent(enough, all));
}

QString AnswerText::fairCoin(int coins)
{
    return tr("A fair coin: %1.").arg(percent(fairCoinEnough(coins, participants)));
}

QString AnswerText::answer(const ShortTally& tally, int coins, std::optional<RunKind> kind)
{
    //: the sentence of the coins to bring, then the fair coin's
    return tr("%1 %2").arg(sentence(tally, coins, kind), fairCoin(coins));
}

QString AnswerText::summary(const ShortTally& tally, int coins)
{
    if (tally.total() == 0)
        return noRunYet();
    //: %1 the sentence of the coins to bring, %n the runs counted, %2 by kind, %3 and %4 the
    //: 90 % and 95 % marks
    return tr("%1 %n run(s) counted: %2. %3; %4.", nullptr, tally.total())
        .arg(sentence(tally, coins), kindCaption(tally), shareMark(90, tally.coinsFor(90)),
            shareMark(95, tally.coinsFor(95)));
}

QString AnswerText::shareMark(int percentage, int coins)
{
    //: %1 the share, %n the coins that first reached it
    return tr("%1 %: %n coin(s)", nullptr, coins).arg(percentage);
}

QString AnswerText::kindCaption(const ShortTally& tally)
{
    QString caption = tr("class %1, quick %2")
                          .arg(tally.total(RunKind::Class))
                          .arg(tally.total(RunKind::Quick));
    if (tally.total(RunKind::Opened) > 0)
        caption = tr("%1, opened %2").arg(caption).arg(tally.total(RunKind::Opened));
    return caption;
}

QString AnswerText::noRunYet()
{
    return tr("No run has reached toss 35 yet");
}

QString AnswerText::lowestPoint(int lowest)
{
    //: %1 the lowest balance, with its minus sign; %n the coins short
    return tr("lowest by toss 35: %1, %n coin(s) short", nullptr, -lowest)
        .arg(lowest < 0 ? QStringLiteral("\u2212%1").arg(-lowest) : QString::number(lowest));
}

QString AnswerText::coinsShortAxis()
{
    return tr("Coins short by toss 35");
}

QString AnswerText::runsAxis()
{
    return tr("Runs");
}

QString AnswerText::enoughAxis()
{
    return tr("k coins or fewer were enough");
}

QString AnswerText::coinsToBring()
{
    return tr("Coins to bring:");
}

} // namespace morvane
