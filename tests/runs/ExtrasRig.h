#pragma once

#include "ScriptedRandom.h"
#include "SwitchableCues.h"
#include "VirtualClock.h"
#include "common/Fonts.h"
#include "main/Form1.h"
#include "main/TallyTable.h"
#include "menu/Extras.h"

#include <QPushButton>
#include <QtTest>

namespace morvane::test {

// The main window on the virtual clock with what the program adds beyond its buttons, wired as
// the program wires them.
struct ExtrasRig {
    RecordingCues cues;
    SwitchableCues switchable { cues };
    ScriptedRandom random;
    FixedTimeOfDay timeOfDay;
    VirtualClock timers;
    Form1 form { switchable, random, timeOfDay, timers };
    Extras extras { form, switchable, timeOfDay };

    ExtrasRig()
    {
        form.show();
        if (!QTest::qWaitForWindowActive(&form))
            qWarning("the main window did not become active");
    }

    QPushButton* button(const char* name) const { return form.findChild<QPushButton*>(name); }
    const TallyCell* cell(const QString& name) const
    {
        return form.findChild<TallyTable*>()->cell(name);
    }

    // Plays the faces ("表裏...") with AutoStart, then pauses unless the run completed.
    bool play(const QString& faces)
    {
        for (const QChar face : faces)
            random.draws.push_back(face == u'表' ? 0.25f : 0.75f);
        const int last = form.experiment().state().tossNo + int(faces.size()) - 1;
        QTest::mouseClick(button("Command4"), Qt::LeftButton);
        const bool made = timers.runUntil(
            [&] { return !cell(QStringLiteral("Labme(%1)").arg(last))->text.isEmpty(); });
        if (button("Command5")->isEnabled())
            QTest::mouseClick(button("Command5"), Qt::LeftButton);
        return made;
    }

    // The balances the table shows, column 1 onwards.
    std::vector<int> tableBalances() const
    {
        std::vector<int> balances;
        for (int k = 1; k <= 100; ++k) {
            const QString text = cell(QStringLiteral("tm(%1)").arg(k))->text.trimmed();
            if (text.isEmpty())
                break;
            balances.push_back(text.toInt());
        }
        return balances;
    }
};

} // namespace morvane::test
