#pragma once

#include "ShortTally.h"

#include <QCoreApplication>
#include <QString>
#include <optional>

namespace morvane {

// The lesson's answer in words, the same in the runs window, its screen-reader text and the
// printed page: how many coins to bring, and in how many meetings they were enough.
class AnswerText {
    Q_DECLARE_TR_FUNCTIONS(AnswerText)
public:
    // "Bring 9 coins: enough in 264 of 302 meetings (87 %)." over the runs of `kind`, or all.
    static QString sentence(const ShortTally& tally, int coins, std::optional<RunKind> kind = {});
    // "A fair coin: 91.0 %." for the same coins.
    static QString fairCoin(int coins);
    // The sentence, then the fair coin's, as the window writes them under the histogram.
    static QString answer(const ShortTally& tally, int coins, std::optional<RunKind> kind = {});
    // What a screen reader reads of the histogram, the same length for any number of runs: the
    // sentence, the runs counted by kind, the 90 % and 95 % marks.
    static QString summary(const ShortTally& tally, int coins);
    // "95 %: 11 coins", where the share of the runs covered first reaches `percent`.
    static QString shareMark(int percent, int coins);
    // "class 3, quick 300", with the opened runs when there are any.
    static QString kindCaption(const ShortTally& tally);
    static QString noRunYet();
    // "lowest by toss 35: −4, 4 coins short" for a run that reached toss 35.
    static QString lowestPoint(int lowest);
    static QString coinsShortAxis();
    static QString runsAxis();
    static QString enoughAxis();
    static QString coinsToBring();

    // A share as the window shows it: whole percents, rounded down so that "100 %" means every
    // run.
    static QString percent(int part, int whole);
    // A chance with one decimal, "91.0 %".
    static QString percent(double chance);
};

} // namespace morvane
