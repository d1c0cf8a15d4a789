<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>ChartText</name>
    <message numerus="yes">
        <source>tosses: %n</source>
        <translation>
            <numerusform>tosses: %n</numerusform>
            <numerusform>tosses: %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Drawn behind it: %n run(s), of which played in class: %1.</source>
        <translation>
            <numerusform>Drawn behind it: %n run, of which played in class: %1.</numerusform>
            <numerusform>Drawn behind it: %n runs, of which played in class: %1.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>morvane::CopyNotice</name>
    <message numerus="yes">
        <source>Copied %n tosses</source>
        <translation>
            <numerusform>Copied %n toss</numerusform>
            <numerusform>Copied %n tosses</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>AnswerText</name>
    <message numerus="yes">
        <source>Bring %n coin(s): enough in %1 of %2 meetings (%3).</source>
        <translation>
            <numerusform>Bring %n coin: enough in %1 of %2 meetings (%3).</numerusform>
            <numerusform>Bring %n coins: enough in %1 of %2 meetings (%3).</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 %n run(s) counted: %2. %3; %4.</source>
        <translation>
            <numerusform>%1 %n run counted: %2. %3; %4.</numerusform>
            <numerusform>%1 %n runs counted: %2. %3; %4.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 %: %n coin(s)</source>
        <translation>
            <numerusform>%1 %: %n coin</numerusform>
            <numerusform>%1 %: %n coins</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>lowest by toss 35: %1, %n coin(s) short</source>
        <translation>
            <numerusform>lowest by toss 35: %1, %n coin short</numerusform>
            <numerusform>lowest by toss 35: %1, %n coins short</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>morvane::LessonsDialog</name>
    <message numerus="yes">
        <source>%n runs</source>
        <translation>
            <numerusform>%n run</numerusform>
            <numerusform>%n runs</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Clear the %n kept runs from the chart and the tally? They stay in this lesson&apos;s journal: Earlier lessons reopens them.</source>
        <translation>
            <numerusform>Clear the %n kept run from the chart and the tally? It stays in this lesson&apos;s journal: Earlier lessons reopens it.</numerusform>
            <numerusform>Clear the %n kept runs from the chart and the tally? They stay in this lesson&apos;s journal: Earlier lessons reopens them.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Runs</name>
    <message numerus="yes">
        <source>Saving %n run(s)...</source>
        <translation>
            <numerusform>Saving %n run...</numerusform>
            <numerusform>Saving %n runs...</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>RunsOpen</name>
    <message numerus="yes">
        <source>the file is larger than %n MB, the most a runs file may be.</source>
        <translation>
            <numerusform>the file is larger than %n MB, the most a runs file may be.</numerusform>
            <numerusform>the file is larger than %n MB, the most a runs file may be.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>the row has %n field(s) where the header has %1.</source>
        <translation>
            <numerusform>the row has %n field where the header has %1.</numerusform>
            <numerusform>the row has %n fields where the header has %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>toss %1: a run has at most %n toss(es).</source>
        <translation>
            <numerusform>toss %1: a run has at most %n toss.</numerusform>
            <numerusform>toss %1: a run has at most %n tosses.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>with it there would be more than %Ln run(s), the most the program keeps.</source>
        <translation>
            <numerusform>with it there would be more than %Ln run, the most the program keeps.</numerusform>
            <numerusform>with it there would be more than %Ln runs, the most the program keeps.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) could not be opened, and none of their runs joined:</source>
        <translation>
            <numerusform>%n file could not be opened, and none of its runs joined:</numerusform>
            <numerusform>%n files could not be opened, and none of their runs joined:</numerusform>
        </translation>
    </message>
</context>
</TS>
