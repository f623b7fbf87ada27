<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>AppMain</name>
    <message><source>Vistrela Process Monitor</source><translation>Vistrela プロセスモニター</translation></message>
    <message><source>Monitoring Now</source><translation>監視中</translation></message>
    <message><source>The settings file of the monitor could not be read: %1. The settings that could not be read keep their defaults, so some windows may not be monitored.</source><translation>モニターの設定ファイルを読み込めませんでした: %1。読み込めなかった設定は既定値のままのため、監視されないウインドウがあるかもしれません。</translation></message>
    <message><source>Monitoring is Stopped</source><translation>監視は停止しています</translation></message>
    <message><source>Hide Window</source><translation>ウィンドウを隠す</translation></message>
    <message><source>Show Window</source><translation>ウィンドウを表示</translation></message>
    <message><source>Stop Monitoring</source><translation>監視を停止</translation></message>
    <message><source>Start Monitoring</source><translation>監視を開始</translation></message>
    <message><source>Include All</source><translation>すべて含める</translation></message>
    <message><source>Exclude All</source><translation>すべて除外</translation></message>
    <message><source>Monitoring Targets</source><translation>監視対象</translation></message>
    <message><source>Settings</source><translation>設定</translation></message>
    <message><source>Open Window at Launched</source><translation>起動時にウィンドウを開く</translation></message>
    <message><source>Start Monitoring at Launched</source><translation>起動時に監視を開始</translation></message>
    <message><source>Prevent Monitor PowerOff</source><translation>モニターの電源オフを防ぐ</translation></message>
    <message><source>Launch at Login</source><translation>ログイン時に起動</translation></message>
    <message><source>Open Log Folder...</source><translation>ログフォルダを開く...</translation></message>
    <message><source>About...</source><translation>このアプリについて...</translation></message>
    <message><source>Quit</source><translation>終了</translation></message>
    <message><source>Menu</source><translation>メニュー</translation></message>
    <message><source>Monitoring</source><translation>監視中</translation></message>
    <message><source>Stopped</source><translation>停止</translation></message>
    <message><source>Unable to start monitoring.</source><translation>監視を開始できません。</translation></message>
    <message><source>&quot;Process Monitor&quot; does not quit even if you click the close button.</source><translation>閉じるボタンをクリックしても「プロセスモニター」は終了しません。</translation></message>
    <message><source>To quit, select &quot;Quit&quot; from the menu.</source><translation>終了するには、メニューから「終了」を選択してください。</translation></message>
    <message><source>Prevent it from being displayed next time.</source><translation>次回から表示しない。</translation></message>
    <message><source>Quit the Sentrel...
</source><translation>Sentrel を終了します...
</translation></message>
    <message><source>( None )</source><translation>( なし )</translation></message>
</context>
</TS>
