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
        <source>Lowest balance by toss 35 (runs counted: %n)</source>
        <translation>
            <numerusform>Lowest balance by toss 35 (runs counted: %n)</numerusform>
            <numerusform>Lowest balance by toss 35 (runs counted: %n)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Balance %1: %n runs.</source>
        <translation>
            <numerusform>Balance %1: %n run.</numerusform>
            <numerusform>Balance %1: %n runs.</numerusform>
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
</TS>
