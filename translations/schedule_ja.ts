<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>DateSelector</name>
    <message><source>Year</source><translation>年</translation></message>
    <message><source>Month</source><translation>月</translation></message>
    <message><source>Day</source><translation>日</translation></message>
</context>
<context>
    <name>TimeSelector</name>
    <message><source>Hour</source><translation>時</translation></message>
    <message><source>Minute</source><translation>分</translation></message>
</context>
<context>
    <name>ScheduleChecker</name>
    <message><source>View Type</source><translation>表示タイプ</translation></message>
    <message><source>Schedule Type</source><translation>スケジュールタイプ</translation></message>
    <message><source>Date</source><translation>日付</translation></message>
    <message><source>Day of Week</source><translation>曜日</translation></message>
    <message><source>Time</source><translation>時刻</translation></message>
    <message><source>Name</source><translation>名前</translation></message>
    <message><source>Folder</source><translation>フォルダ</translation></message>
    <message><source>Property</source><translation>プロパティ</translation></message>
    <message><source>Type</source><translation>種類</translation></message>
    <message><source>Path</source><translation>パス</translation></message>
    <message><source>Arguments</source><translation>引数</translation></message>
    <message><source>Working Directory</source><translation>作業ディレクトリ</translation></message>
    <message><source>Description</source><translation>説明</translation></message>
    <message><source>An error occurred</source><translation>エラーが発生しました</translation></message>
    <message><source>Trigger</source><translation>トリガー</translation></message>
    <message><source>You can view the schedule stored in the schedule file that is set to run at the specified date and time.</source><translation>スケジュールファイルに保存されている、指定した日時に実行されるスケジュールを確認できます。</translation></message>
    <message><source>Set to current time</source><translation>現在の日時に設定</translation></message>
    <message><source>View</source><translation>表示</translation></message>
    <message><source>Shows schedules set to run at the specified date and time</source><translation>指定した日時に実行されるスケジュールを表示します</translation></message>
</context>
</TS>
