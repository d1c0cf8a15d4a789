<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en">
<context>
    <name>AnswerText</name>
    <message>
        <source>%1 %</source>
        <translation>%1%</translation>
    </message>
    <message numerus="yes">
        <source>Bring %n coin(s): enough in %1 of %2 meetings (%3).</source>
        <extracomment>%n the coins, %1 the meetings they were enough in, %2 all meetings counted, %3 the share</extracomment>
        <translation>
            <numerusform>%n枚持っていけば、%2回の会のうち%1回で足りました（%3）。</numerusform>
        </translation>
    </message>
    <message>
        <source>A fair coin: %1.</source>
        <translation>表と裏が半々のコインでは%1。</translation>
    </message>
    <message numerus="yes">
        <source>%1 %: %n coin(s)</source>
        <extracomment>%1 the share, %n the coins that first reached it</extracomment>
        <translation>
            <numerusform>%1%：%n枚</numerusform>
        </translation>
    </message>
    <message>
        <source>class %1, quick %2</source>
        <translation>授業で%1回、クイック%2回</translation>
    </message>
    <message>
        <source>%1, opened %2</source>
        <translation>%1、読み込み%2回</translation>
    </message>
    <message>
        <source>No run has reached toss 35 yet</source>
        <translation>35回目まで進んだ実験はまだありません</translation>
    </message>
    <message numerus="yes">
        <source>lowest by toss 35: %1, %n coin(s) short</source>
        <extracomment>%1 the lowest balance, with its minus sign; %n the coins short</extracomment>
        <translation>
            <numerusform>35回目までのおつりの枚数の最低：%1（%n枚足りない）</numerusform>
        </translation>
    </message>
    <message>
        <source>Coins short by toss 35</source>
        <translation>35回目までに足りなかった枚数</translation>
    </message>
    <message>
        <source>Runs</source>
        <translation>実験の回数</translation>
    </message>
    <message>
        <source>k coins or fewer were enough</source>
        <translation>k枚以下で足りた割合</translation>
    </message>
    <message>
        <source>Coins to bring:</source>
        <translation>用意する枚数：</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <extracomment>the sentence of the coins to bring, then the fair coin&apos;s</extracomment>
        <translation>%1%2</translation>
    </message>
    <message numerus="yes">
        <source>%1 %n run(s) counted: %2. %3; %4.</source>
        <extracomment>%1 the sentence of the coins to bring, %n the runs counted, %2 by kind, %3 and %4 the 90 % and 95 % marks</extracomment>
        <translation>
            <numerusform>%1数えた実験は%n回（%2）。%3、%4。</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ChartText</name>
    <message>
        <source>lowest balance by toss 35: %1</source>
        <translation>35回目までの最低のおつりの枚数：%1</translation>
    </message>
    <message>
        <source>toss 35 not reached</source>
        <translation>35回目に届かず</translation>
    </message>
    <message numerus="yes">
        <source>tosses: %n</source>
        <translation>
            <numerusform>回数：%n</numerusform>
        </translation>
    </message>
    <message>
        <source>balance at the end: %1</source>
        <translation>最後のおつりの枚数：%1</translation>
    </message>
    <message>
        <source>Current run: no toss yet.</source>
        <translation>今の実験：まだ投げていません。</translation>
    </message>
    <message>
        <source>Current run: %1.</source>
        <translation>今の実験：%1。</translation>
    </message>
    <message>
        <source>%1, %2, %3</source>
        <extracomment>%1 the tosses, %2 the lowest balance by toss 35, %3 the balance at the end</extracomment>
        <translation>%1、%2、%3</translation>
    </message>
    <message numerus="yes">
        <source>Drawn behind it: %n run(s), of which played in class: %1.</source>
        <translation>
            <numerusform>後ろに描いた実験：%n回（うち授業：%1回）。</numerusform>
        </translation>
    </message>
    <message>
        <source>Shaded by how many runs take each step.</source>
        <translation>線の濃さは、そこを通った実験の数です。</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage: %1 [--help | --version]
Coin-toss simulation of the change a meeting secretary needs.
Started without options, it opens its main window.

Options:
  -h, --help     Show this help and exit.
  -v, --version  Show the version and exit.
</source>
        <translation>使い方: %1 [--help | --version]
クラス会の幹事が用意するおつりの枚数を、コイン投げで確かめるシミュレーションです。
オプションなしで起動すると、メインウィンドウを開きます。

オプション:
  -h, --help     このヘルプを表示して終了します。
  -v, --version  バージョンを表示して終了します。
</translation>
    </message>
    <message>
        <source>Unknown option &apos;%1&apos;.</source>
        <translation>不明なオプション &apos;%1&apos; です。</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;; the program takes no arguments</source>
        <translation>予期しない引数 &apos;%1&apos; です。このプログラムは引数を取りません</translation>
    </message>
</context>
<context>
    <name>CueReport</name>
    <message>
        <source>morvane: cannot play %1: %2
</source>
        <translation>morvane: %1 を鳴らせません：%2
</translation>
    </message>
    <message>
        <source>it cannot be read (%1)</source>
        <translation>読み込めません（%1）</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>フォルダーです</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>通常のファイルではありません</translation>
    </message>
    <message>
        <source>it is larger than %1 MiB</source>
        <translation>%1 MiB より大きいファイルです</translation>
    </message>
    <message>
        <source>it changed while it was read</source>
        <translation>読み込み中に内容が変わりました</translation>
    </message>
    <message>
        <source>it is not a wave file</source>
        <translation>WAVE ファイルではありません</translation>
    </message>
    <message>
        <source>it is in an encoding this program does not play</source>
        <translation>このプログラムが再生できない符号化方式です</translation>
    </message>
    <message>
        <source>its sample rate of %1 Hz is above the %2 Hz the sound server takes</source>
        <translation>サンプリング周波数 %1 Hz は、サウンドサーバーが扱える %2 Hz を超えています</translation>
    </message>
    <message>
        <source>its channel count of %1 is above the %2 the sound server takes</source>
        <translation>チャンネル数 %1 は、サウンドサーバーが扱える %2 を超えています</translation>
    </message>
    <message>
        <source>it lasts a minute or longer</source>
        <translation>長さが 1 分以上あります</translation>
    </message>
    <message>
        <source>it holds more than %1 samples</source>
        <translation>サンプル数が %1 を超えています</translation>
    </message>
    <message>
        <source>it holds no sound</source>
        <translation>音が入っていません</translation>
    </message>
    <message>
        <source>it is damaged</source>
        <translation>ファイルが壊れています</translation>
    </message>
</context>
<context>
    <name>Exit</name>
    <message>
        <source>Morvane</source>
        <translation>Morvane</translation>
    </message>
    <message>
        <source>This software will exit.</source>
        <translation>このソフトウェアを終了します。</translation>
    </message>
</context>
<context>
    <name>Form1</name>
    <message>
        <source>coin: front (表)</source>
        <translation>コイン：表（おもて）</translation>
    </message>
    <message>
        <source>coin: back (裏)</source>
        <translation>コイン：裏（うら）</translation>
    </message>
    <message>
        <source>Clears the table for a new run</source>
        <translation>記録表を消して、新しく実験できるようにします</translation>
    </message>
    <message>
        <source>Ends the program</source>
        <translation>プログラムを終了します</translation>
    </message>
    <message>
        <source>Tosses the coin every 750 ms until toss 100 or AutoStop</source>
        <translation>100回目まで、または自動停止を押すまで、750ミリ秒ごとにコインを投げます</translation>
    </message>
    <message>
        <source>Pauses the run</source>
        <translation>実験を一時停止します</translation>
    </message>
    <message>
        <source>Opens the help window</source>
        <translation>ヘルプ画面を開きます</translation>
    </message>
    <message>
        <source>Morvane 1 （Simulation with coin toss）</source>
        <translation>Morvane 1 （コイン投げによるシミュレーション）</translation>
    </message>
    <message>
        <source>Init</source>
        <translation>初期化</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>終了</translation>
    </message>
    <message>
        <source>AutoStart</source>
        <translation>自動開始</translation>
    </message>
    <message>
        <source>AutoStop</source>
        <translation>自動停止</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <source>Morvane (part 1)</source>
        <translation>Morvane（その1）</translation>
    </message>
    <message>
        <source>Number of times </source>
        <translation>回数</translation>
    </message>
    <message>
        <source>Runs and chart</source>
        <translation>記録とグラフ</translation>
    </message>
    <message>
        <source>Opens the chart and the histogram of the runs</source>
        <translation>実験のグラフとヒストグラムを開きます</translation>
    </message>
</context>
<context>
    <name>Form2</name>
    <message>
        <source>Morvane 1＿Help（Problem and Opperation method）</source>
        <translation>Morvane 1＿ヘルプ（問題と操作方法）</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Closes the help window</source>
        <translation>ヘルプ画面を閉じます</translation>
    </message>
    <message>
        <source>Help text</source>
        <translation>ヘルプの本文</translation>
    </message>
    <message>
        <source>The problem, the concept of the experiment and the operation method</source>
        <translation>問題、実験の考え方と操作方法</translation>
    </message>
</context>
<context>
    <name>HelpText</name>
    <message>
        <source>&#x3000;【Problem】
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;Have you ever been secretary of your class meeting?
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;Imagine that you are the secretary yourself.
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;Suppose that the class meeting has 35 participants and that the membership 
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;fee is 3,500 yen per guest.
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;Let us also suppose that there are just two kinds of participants: those who need
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;change, paying four 1,000-yen bills, and the rest, who pay with three 1,000-yen 
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;bills plus one coin of 500 yen.
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;The fees are collected one at a time in order of arrival at the venue, and those
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;who need change are handed one 500-yen coin back right then and there.
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;Experience from previous class meetings shows that the ratio of those who need
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;change to those who do not is very nearly half and half.
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;Then how many 500-yen coins should the secretary prepare in advance for change?</source>
        <extracomment>Keep the line count, the heading in 【】 and the indents of ideographic spaces; the canvas never wraps, so every line must fit its width.</extracomment>
        <translation>&#x3000;【問題】
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;あなたは、クラス会の幹事をしたことがありますか。
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;ここでは、自分がその幹事になったつもりで考えてみましょう。
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;今度のクラス会には35人が参加する予定で、会費は参加者1人につき
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;3,500円だとします。
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;また、参加者は次の2通りの人だけだとします。1,000円札4枚で
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;払うのでおつりが必要な人と、1,000円札3枚と500円玉1枚で払うので
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;おつりのいらない人です。
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;会費は会場に着いた人から順に1人ずつ集め、おつりが必要な人には、
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;その場ですぐに500円玉を1枚返します。
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;これまでのクラス会の経験から、おつりが必要な人とおつりのいらない
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;人の割合は、ほぼ半々だとわかっています。
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;では、幹事はおつり用の500円玉を何枚用意しておけばよいでしょうか。</translation>
    </message>
    <message>
        <source>&#x3000;【Concept of experiment】
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;Since the two kinds of participant are 50/50, for each new person who arrives 
&#x3000;&#x3000;&#x3000;&#x3000;  a coin is tossed. Let us agree that heads means that a person who needs no 
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;change arrives at the venue, and that tails means, in its turn, that a person 
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;who does need change comes.
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;In other words, heads means that 3,000 yen plus a 500-yen coin are paid in, 
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;so the number of 500-yen coins on hand grows by one,
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;  and tails means that 4,000 yen is paid using four bills, so change is required, 
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;and then one 500-yen coin is lost.</source>
        <extracomment>Keep the line count, the heading in 【】 and the indents of ideographic spaces; the canvas never wraps, so every line must fit its width.</extracomment>
        <translation>&#x3000;【実験の考え方】
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;2通りの人は半々なので、参加者が1人来るたびにコインを1回投げ、
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;どちらの人が来たのかを決めることにします。表が出たら、おつりの
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;いらない人が会場に来たことにし、裏が出たら、おつりが必要な人が
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;来たことにします。
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;つまり、表が出たときは3,000円と500円玉1枚が払われるので、
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;幹事の手元にある500円玉が1枚増えます。
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;裏が出たときは4,000円が払われ、おつりを渡さなければならないので、
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;手元の500円玉が1枚減ります。</translation>
    </message>
    <message>
        <source>&#x3000;【Operation method】
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;■A coin-tossing experiment can be performed on a computer.
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;Click the [AutoStart] button to start the experiment.
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;Click the [AutoStop] button to stop the experiment.
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;By clicking the [Init] button , the table is cleared and the experiment can be 
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;restarted from the beginning.</source>
        <extracomment>Keep the line count, the heading in 【】 and the indents of ideographic spaces; the canvas never wraps, so every line must fit its width.</extracomment>
        <translation>&#x3000;【操作方法】
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;■コイン投げの実験を、コンピュータで行うことができます。
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;［自動開始］ボタンをクリックすると、実験が始まります。
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;［自動停止］ボタンをクリックすると、実験が止まります。
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;［初期化］ボタンをクリックすると、記録表が消えて、実験を最初から
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;やり直すことができます。</translation>
    </message>
</context>
<context>
    <name>Modules</name>
    <message>
        <source>%1 has no entry point %2.</source>
        <translation>%1 には関数 %2 がありません。</translation>
    </message>
    <message>
        <source>%1 is missing.</source>
        <translation>%1 がありません。</translation>
    </message>
    <message>
        <source>%1 cannot be opened: %2</source>
        <translation>%1 を開けません：%2</translation>
    </message>
    <message>
        <source>%1 is not a regular file.</source>
        <translation>%1 は通常のファイルではありません。</translation>
    </message>
    <message>
        <source>%1 is not an ELF module for this system.</source>
        <translation>%1 はこのシステム用の ELF モジュールではありません。</translation>
    </message>
    <message>
        <source>%1 is cut short: its headers reach past its end.</source>
        <translation>%1 は途中で切れています：ヘッダーがファイルの終わりを越えています。</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>%1 を読み込めません：%2</translation>
    </message>
</context>
<context>
    <name>Runs</name>
    <message>
        <source>Run</source>
        <translation>実験</translation>
    </message>
    <message>
        <source>%1 is a folder.</source>
        <translation>%1 はフォルダです。</translation>
    </message>
    <message>
        <source>Save the runs</source>
        <translation>実験を保存</translation>
    </message>
    <message>
        <source>The runs could not be saved to %1:
%2</source>
        <translation>実験を %1 に保存できませんでした：
%2</translation>
    </message>
    <message>
        <source>The disk is full.</source>
        <translation>ディスクがいっぱいです。</translation>
    </message>
    <message>
        <source>The folder does not allow new files, so the file was written over in place, and that failed too: %1
Its earlier content has been put back.</source>
        <translation>このフォルダには新しいファイルを作れないため、ファイルにそのまま上書きしようとしましたが、それもできませんでした：%1
元の内容に戻してあります。</translation>
    </message>
    <message>
        <source>The folder does not allow new files, so the file was written over in place, and that failed too: %1
Its earlier content could not be put back, and the file may be incomplete.</source>
        <translation>このフォルダには新しいファイルを作れないため、ファイルにそのまま上書きしようとしましたが、それもできませんでした：%1
元の内容に戻せなかったため、ファイルが不完全になっているおそれがあります。</translation>
    </message>
    <message>
        <source>The name is too long for this folder. Choose a shorter one (a Japanese character takes as much room as three letters).</source>
        <translation>名前が長すぎて、このフォルダには保存できません。短い名前にしてください（日本語の文字は英字3文字分の長さになります）。</translation>
    </message>
    <message>
        <source>The name is too long for this folder. Choose a shorter one.</source>
        <translation>名前が長すぎて、このフォルダには保存できません。短い名前にしてください。</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message numerus="yes">
        <source>Saving %n run(s)...</source>
        <translation>
            <numerusform>実験%n回分を保存しています…</numerusform>
        </translation>
    </message>
    <message>
        <source>Runs, one row per toss (*.csv)</source>
        <translation>実験（1回投げるごとに1行） (*.csv)</translation>
    </message>
    <message>
        <source>Runs, one row per run (*.csv)</source>
        <translation>実験（1つの実験ごとに1行） (*.csv)</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>CSVファイル (*.csv)</translation>
    </message>
</context>
<context>
    <name>RunsOpen</name>
    <message numerus="yes">
        <source>the file is larger than %n MB, the most a runs file may be.</source>
        <translation>
            <numerusform>ファイルが%n MBを超えています。実験のファイルは%n MBまでです。</numerusform>
        </translation>
    </message>
    <message>
        <source>the file is empty.</source>
        <translation>ファイルが空です。</translation>
    </message>
    <message>
        <source>this is not a text file.</source>
        <translation>テキストのファイルではありません。</translation>
    </message>
    <message>
        <source>the text is not UTF-8.</source>
        <translation>文字コードがUTF-8ではありません。</translation>
    </message>
    <message>
        <source>a quotation mark is not closed, or text follows a closing one.</source>
        <translation>引用符が閉じていないか、閉じた引用符の後に文字があります。</translation>
    </message>
    <message>
        <source>this is not the header of a runs file, which is “%1”.</source>
        <translation>実験のファイルの見出しではありません。見出しは「%1」です。</translation>
    </message>
    <message>
        <source>the file holds the header and no runs.</source>
        <translation>見出しだけで、実験がありません。</translation>
    </message>
    <message numerus="yes">
        <source>the row has %n field(s) where the header has %1.</source>
        <translation>
            <numerusform>この行の欄は%n個で、見出しの欄は%1個です。</numerusform>
        </translation>
    </message>
    <message>
        <source>“%1” is not a number (%2).</source>
        <translation>「%1」は数ではありません（%2）。</translation>
    </message>
    <message>
        <source>the first run is numbered %1, not 1.</source>
        <translation>最初の実験の番号が1ではなく%1です。</translation>
    </message>
    <message>
        <source>run %1 follows run %2: the runs are numbered 1, 2, 3 and so on.</source>
        <translation>実験%2の次が実験%1です。実験の番号は1、2、3と順に続きます。</translation>
    </message>
    <message>
        <source>toss %1 where toss %2 was due.</source>
        <translation>%2回目のところが%1回目です。</translation>
    </message>
    <message numerus="yes">
        <source>toss %1: a run has at most %n toss(es).</source>
        <translation>
            <numerusform>%1回目：1回の実験は%n回までです。</numerusform>
        </translation>
    </message>
    <message>
        <source>“%1” is not a face, which is %2 or %3.</source>
        <translation>「%1」は表・裏ではありません。%2か%3です。</translation>
    </message>
    <message>
        <source>the balance is %1, but the faces so far make it %2.</source>
        <translation>おつりの枚数が%1ですが、ここまでの表・裏からは%2です。</translation>
    </message>
    <message>
        <source>“%1” is not a kind of run, which is %2 or %3.</source>
        <translation>「%1」は実験の種類ではありません。種類は%2か%3です。</translation>
    </message>
    <message>
        <source>the kind changes within run %1.</source>
        <translation>実験%1の途中で種類が変わっています。</translation>
    </message>
    <message numerus="yes">
        <source>with it there would be more than %Ln run(s), the most the program keeps.</source>
        <translation>
            <numerusform>このファイルを加えると実験が%Ln回を超えます。残せるのは%Ln回までです。</numerusform>
        </translation>
    </message>
    <message>
        <source>%1, line %2: %3</source>
        <translation>%1、%2行目：%3</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>Reading %1…</source>
        <translation>%1を読み込んでいます…</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Open runs</source>
        <translation>実験を開く</translation>
    </message>
    <message>
        <source>%1: the file could not be read: %2</source>
        <translation>%1：ファイルを読み込めませんでした：%2</translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) could not be opened, and none of their runs joined:</source>
        <translation>
            <numerusform>%n個のファイルを開けませんでした。その実験はどれも加わっていません：</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>RunsPage</name>
    <message>
        <source>Print the run</source>
        <translation>実験を印刷</translation>
    </message>
    <message>
        <source>Printing is not available:
%1</source>
        <translation>印刷できません：
%1</translation>
    </message>
    <message>
        <source>Coins</source>
        <translation>枚数</translation>
    </message>
    <message>
        <source>These runs</source>
        <translation>この実験</translation>
    </message>
    <message>
        <source>A fair coin</source>
        <translation>半々のコイン</translation>
    </message>
    <message>
        <source>Morvane 1: the runs</source>
        <translation>Morvane 1：実験の記録</translation>
    </message>
    <message>
        <source>Preparing the page...</source>
        <translation>ページを用意しています…</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>morvane: no Japanese fonts are installed; install fonts-ipafont-gothic
</source>
        <translation>morvane: 日本語フォントがインストールされていません。fonts-ipafont-gothic をインストールしてください
</translation>
    </message>
    <message>
        <source>morvane: no display to open a window on (DISPLAY is not set, and Wayland needs the qt6-wayland package)
</source>
        <translation>morvane: ウィンドウを開くディスプレイがありません（DISPLAY が設定されていません。Wayland には qt6-wayland パッケージが必要です）
</translation>
    </message>
    <message>
        <source>morvane: no display to open a window on (DISPLAY is not set)
</source>
        <translation>morvane: ウィンドウを開くディスプレイがありません（DISPLAY が設定されていません）
</translation>
    </message>
    <message>
        <source>cannot connect to DISPLAY %1</source>
        <translation>DISPLAY %1 に接続できません</translation>
    </message>
    <message>
        <source>no platform plugin &apos;%1&apos; is installed</source>
        <translation>プラットフォームプラグイン「%1」がインストールされていません</translation>
    </message>
    <message>
        <source>morvane: write error: %1
</source>
        <translation>morvane: 書き込みエラー: %1
</translation>
    </message>
    <message>
        <source>morvane: no display to open a window on (%1)
</source>
        <translation>morvane: ウィンドウを開くディスプレイがありません（%1）
</translation>
    </message>
    <message>
        <source>morvane: no sound: %1
</source>
        <translation>morvane: 音が出せません：%1
</translation>
    </message>
</context>
<context>
    <name>TallyCell</name>
    <message>
        <source>front</source>
        <translation>おもて</translation>
    </message>
    <message>
        <source>back</source>
        <translation>うら</translation>
    </message>
    <message>
        <source>empty</source>
        <translation>空欄</translation>
    </message>
    <message>
        <source>toss %1</source>
        <translation>%1回目</translation>
    </message>
    <message>
        <source>toss %1: %2</source>
        <translation>%1回目：%2</translation>
    </message>
    <message>
        <source>toss %1 balance: %2</source>
        <translation>%1回目のおつりの枚数：%2</translation>
    </message>
</context>
<context>
    <name>TallyWords</name>
    <message>
        <source>Number of times</source>
        <translation>回数</translation>
    </message>
    <message>
        <source>Front or Back</source>
        <translation>表・裏</translation>
    </message>
    <message>
        <source>Number of change</source>
        <translation>おつりの枚数</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>種類</translation>
    </message>
    <message>
        <source>class</source>
        <translation>授業</translation>
    </message>
    <message>
        <source>quick</source>
        <translation>クイック</translation>
    </message>
    <message>
        <source>Tosses</source>
        <translation>投げた回数</translation>
    </message>
    <message>
        <source>Lowest balance by toss 35</source>
        <translation>35回目までの最低のおつりの枚数</translation>
    </message>
    <message>
        <source>Coins short by toss 35</source>
        <translation>35回目までに足りなかった枚数</translation>
    </message>
    <message>
        <source>Balance at the end</source>
        <translation>最後のおつりの枚数</translation>
    </message>
</context>
<context>
    <name>morvane::AnswerPanel</name>
    <message>
        <source>Class runs only</source>
        <translation>授業の実験だけ</translation>
    </message>
</context>
<context>
    <name>morvane::BalanceChart</name>
    <message>
        <source>Balance chart</source>
        <translation>おつりの枚数のグラフ</translation>
    </message>
    <message>
        <source>toss 35: the 35 participants</source>
        <translation>35回目：参加者35人</translation>
    </message>
    <message>
        <source>class</source>
        <translation>授業</translation>
    </message>
    <message>
        <source>quick</source>
        <translation>クイック</translation>
    </message>
    <message>
        <source>opened</source>
        <translation>開いた記録</translation>
    </message>
</context>
<context>
    <name>morvane::Commands</name>
    <message>
        <source>&amp;Runs window</source>
        <translation>実験の記録(&amp;R)</translation>
    </message>
    <message>
        <source>Opens the chart and the histogram of the runs</source>
        <translation>実験のグラフとヒストグラムを開きます</translation>
    </message>
    <message>
        <source>&amp;Copy the run</source>
        <translation>実験をコピー(&amp;C)</translation>
    </message>
    <message>
        <source>Copies the table&apos;s tosses for a spreadsheet</source>
        <translation>記録表の結果を表計算ソフト用にコピーします</translation>
    </message>
    <message>
        <source>&amp;Save the runs...</source>
        <translation>実験を保存(&amp;S)...</translation>
    </message>
    <message>
        <source>Saves the kept runs and the current one as a CSV file</source>
        <translation>これまでの実験と今の実験をCSVファイルに保存します</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>印刷(&amp;P)...</translation>
    </message>
    <message>
        <source>&amp;Full screen</source>
        <translation>全画面表示(&amp;F)</translation>
    </message>
    <message>
        <source>Shows the window on the whole screen, or as before</source>
        <translation>ウィンドウを画面いっぱいに表示するか、元に戻します</translation>
    </message>
    <message>
        <source>S&amp;ound</source>
        <translation>音(&amp;O)</translation>
    </message>
    <message>
        <source>Plays the chimes, or keeps the room quiet</source>
        <translation>チャイムを鳴らすか、鳴らさないようにします</translation>
    </message>
    <message>
        <source>Commands</source>
        <translation>コマンド</translation>
    </message>
    <message>
        <source>100 &amp;quick runs</source>
        <translation>すばやく100回実験(&amp;Q)</translation>
    </message>
    <message>
        <source>Adds 100 runs of 100 tosses each, without animation</source>
        <translation>100回投げる実験を、アニメーションなしで100回加えます</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Closes the window</source>
        <translation>ウィンドウを閉じます</translation>
    </message>
    <message>
        <source>Copy the help text</source>
        <translation>説明をコピー</translation>
    </message>
    <message>
        <source>&amp;Earlier lessons...</source>
        <translation>以前の授業(&amp;E)...</translation>
    </message>
    <message>
        <source>Lists the lessons kept on this computer and reopens one</source>
        <translation>このコンピューターに残した授業を一覧にし、その一つを開き直します</translation>
    </message>
    <message>
        <source>C&amp;lear the kept runs...</source>
        <translation>残した実験を消す(&amp;L)...</translation>
    </message>
    <message>
        <source>Starts a fresh lesson; the cleared runs stay among the earlier lessons</source>
        <translation>新しい授業を始めます。消した実験は以前の授業に残ります</translation>
    </message>
    <message>
        <source>Prints the chart, the histogram and the coins to bring on one page</source>
        <translation>グラフ、ヒストグラム、用意するおつりの枚数を1ページに印刷します</translation>
    </message>
    <message>
        <source>&amp;Open runs...</source>
        <translation>実験を開く(&amp;O)...</translation>
    </message>
    <message>
        <source>Adds the runs of saved CSV files to the kept ones</source>
        <translation>保存したCSVファイルの実験を、残してある実験に加えます</translation>
    </message>
</context>
<context>
    <name>morvane::CopyNotice</name>
    <message numerus="yes">
        <source>Copied %n tosses</source>
        <translation>
            <numerusform>%n回分をコピーしました</numerusform>
        </translation>
    </message>
    <message>
        <source>Copied the help text</source>
        <translation>説明をコピーしました</translation>
    </message>
</context>
<context>
    <name>morvane::LessonsDialog</name>
    <message>
        <source>No earlier lesson is kept.</source>
        <translation>以前の授業の記録はありません。</translation>
    </message>
    <message>
        <source>&amp;Reopen</source>
        <translation>開き直す(&amp;R)</translation>
    </message>
    <message>
        <source>Earlier lessons</source>
        <translation>以前の授業</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日付</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>時刻</translation>
    </message>
    <message>
        <source>Runs</source>
        <translation>実験の回数</translation>
    </message>
    <message>
        <source>yyyy-MM-dd</source>
        <comment>the lesson&apos;s date, as QDateTime writes it</comment>
        <translation>yyyy年M月d日</translation>
    </message>
    <message>
        <source>HH:mm</source>
        <comment>the lesson&apos;s time, as QDateTime writes it</comment>
        <translation>H:mm</translation>
    </message>
    <message numerus="yes">
        <source>%n runs</source>
        <translation>
            <numerusform>%n回</numerusform>
        </translation>
    </message>
    <message>
        <source>unreadable: %1</source>
        <translation>読めません：%1</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>The runs cannot be kept on disk (%1: %2); they stay here until the program ends.</source>
        <translation>実験をディスクに残せません（%1：%2）。プログラムを終えるまではここに残ります。</translation>
    </message>
    <message>
        <source>Clear the kept runs</source>
        <translation>残した実験を消す</translation>
    </message>
    <message numerus="yes">
        <source>Clear the %n kept runs from the chart and the tally? They stay in this lesson&apos;s journal: Earlier lessons reopens them.</source>
        <translation>
            <numerusform>残した%n回の実験をグラフと集計から消しますか？この授業の記録には残るので、「以前の授業」で開き直せます。</numerusform>
        </translation>
    </message>
    <message>
        <source>C&amp;lear</source>
        <translation>消す(&amp;L)</translation>
    </message>
</context>
<context>
    <name>morvane::LowestHistogram</name>
    <message>
        <source>Histogram of the coins short by toss 35</source>
        <translation>35回目までに足りなかった枚数のヒストグラム</translation>
    </message>
    <message>
        <source>a fair coin</source>
        <translation>表と裏が半々のコイン</translation>
    </message>
</context>
<context>
    <name>morvane::RunsWindow</name>
    <message>
        <source>Morvane 1＿Runs</source>
        <translation>Morvane 1＿実験の記録</translation>
    </message>
</context>
</TS>
