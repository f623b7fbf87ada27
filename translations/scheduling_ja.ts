<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>Nerot::ZibExecutableInfo</name>
    <message><source>Shutdown</source><translation>シャットダウン</translation></message>
    <message><source>Restart</source><translation>再起動</translation></message>
    <message><source>Sleep</source><translation>スリープ</translation></message>
    <message><source>Custom Trigger</source><translation>カスタム起動項目</translation></message>
    <message><source>Undefined</source><translation>未定義</translation></message>
    <message><source>To allow the scheduled execution of sudo /sbin/shutdown -h now, you must run sudo visudo in the terminal and add the following line.
&lt;user_name&gt; ALL=(ALL) NOPASSWD: /sbin/shutdown</source><translation>"sudo /sbin/shutdown -h now"の実行を許可するには、"sudo visudo"をターミナルで実行し、次の行を追加しなければなりません。
&lt;user_name&gt; ALL=(ALL) NOPASSWD: /sbin/shutdown</translation></message>
    <message><source>To allow the scheduled execution of sudo /sbin/shutdown -r now, you must run sudo visudo in the terminal and add the following line.
&lt;user_name&gt; ALL=(ALL) NOPASSWD: /sbin/shutdown</source><translation>"sudo /sbin/shutdown -r now"の実行を許可するには、"sudo visudo"をターミナルで実行し、次の行を追加しなければなりません。
&lt;user_name&gt; ALL=(ALL) NOPASSWD: /sbin/shutdown</translation></message>
    <message><source>To allow the scheduled execution of sudo /sbin/shutdown -s now, you must run sudo visudo in the terminal and add the following line.
&lt;user_name&gt; ALL=(ALL) NOPASSWD: /sbin/shutdown</source><translation>"sudo /sbin/shutdown -s now"の実行を許可するには、"sudo visudo"をターミナルで実行し、次の行を追加しなければなりません。
&lt;user_name&gt; ALL=(ALL) NOPASSWD: /sbin/shutdown</translation></message>
</context>
<context>
    <name>Nerot::ZibDataInfo</name>
    <message><source>Specify Date</source><translation>日付指定</translation></message>
    <message><source>Weekly</source><translation>毎週</translation></message>
    <message><source>Holiday</source><translation>祝日</translation></message>
    <message><source>Default</source><translation>デフォルト</translation></message>
    <message><source>User Defined</source><translation>ユーザー定義</translation></message>
    <message><source>Unknown</source><translation>不明</translation></message>
    <message><source>All Day Schedule</source><translation>終日スケジュール</translation></message>
    <message><source>Trigger</source><translation>起動項目</translation></message>
    <message><source>Time Schedule</source><translation>時間スケジュール</translation></message>
    <message><source>Not Scheduled</source><translation>スケジュールなし</translation></message>
    <message><source>Display depends on viewer settings</source><translation>表示はビューアーの設定によります</translation></message>
    <message><source>&lt;i&gt;- None -&lt;/i&gt;</source><translation>&lt;i&gt;- なし -&lt;/i&gt;</translation></message>
    <message><source>The specified date and time is invalid.</source><translation>指定された日時が無効です。</translation></message>
    <message><source>The specified data path is empty.</source><translation>指定されたデータのパスが空です。</translation></message>
    <message><source>The specified data path does not exist. (%1)</source><translation>指定されたデータのパスが存在しません。(%1)</translation></message>
    <message><source>Unable to open the file. %1</source><translation>ファイルを開けません。%1</translation></message>
    <message><source>The specified file is not a schedule file. (%1)</source><translation>指定されたファイルはスケジュールファイルではありません。(%1)</translation></message>
    <message><source>Unable to open the schedule file.</source><translation>スケジュールファイルを開けません。</translation></message>
    <message><source>Unable to open the schedule file.
%1</source><translation>スケジュールファイルを開けません。
%1</translation></message>
    <message><source>An error occurred while cheking the table of the schedule file.
%1</source><translation>スケジュールファイルのテーブルの確認中にエラーが発生しました。
%1</translation></message>
    <message><source>An error occurred while retreiving the index of schedule file.
%1</source><translation>スケジュールファイルのインデックスの取得中にエラーが発生しました。
%1</translation></message>
    <message><source>Unable to retrieve the schema of the schedule file.</source><translation>スケジュールファイルのスキーマを取得できません。</translation></message>
    <message><source>Unable to create the table of %1 in the schedule file.
%2</source><translation>スケジュールファイルに %1 のテーブルを作成できません。
%2</translation></message>
    <message><source>Unable to retrieve ths parameters of index.</source><translation>インデックスのパラメーターを取得できません。</translation></message>
    <message><source>Unable to create the index of %1 in the schedule file.
%2</source><translation>スケジュールファイルに %1 のインデックスを作成できません。
%2</translation></message>
    <message><source>An error occurred while updating the schedule file (holidays).
%1</source><translation>スケジュールファイル（祝日）の更新中にエラーが発生しました。
%1</translation></message>
    <message><source>An error occurred while updating the schedule file (information).
%1</source><translation>スケジュールファイル（情報）の更新中にエラーが発生しました。
%1</translation></message>
</context>
<context>
    <name>Nerot::ZibScheduler</name>
    <message><source>The locale "%1" has no territory, so the holidays of a territory do not apply to the schedule. Choose a locale with the --locale option, for example --locale ja_JP.</source><translation>ロケール"%1"には地域がないため、地域の祝日はスケジュールに適用されません。--locale オプションでロケールを選んでください（例: --locale ja_JP）。</translation></message>
    <message><source>"%1" (row %2)</source><translation>"%1"（行 %2）</translation></message>
    <message><source>Several triggers are due at %1; only "%2" (row %3) runs. Skipped: %4</source><translation>%1 に複数の起動項目が予定されています。実行されるのは"%2"（行 %3）のみです。スキップ: %4</translation></message>
</context>
</TS>
