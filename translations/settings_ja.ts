<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>Config</name>
    <message><source>Settings</source><translation>設定</translation></message>
    <message><source>Close Settings</source><translation>設定を閉じる</translation></message>
    <message><source>Basic</source><translation>基本</translation></message>
    <message><source>Window</source><translation>ウインドウ</translation></message>
    <message><source>Behavior</source><translation>動作</translation></message>
    <message><source>Motion Effect</source><translation>動作効果</translation></message>
    <message><source>Others</source><translation>その他</translation></message>
    <message><source>Tools</source><translation>ツール</translation></message>
    <message><source>About</source><translation>アプリについて</translation></message>
    <message><source>Help</source><translation>ヘルプ</translation></message>
    <message><source>Basic Settings</source><translation>基本の設定</translation></message>
    <message><source>Window Settings</source><translation>ウインドウ設定</translation></message>
    <message><source>Other Settings</source><translation>その他の設定</translation></message>
    <message><source>About This App</source><translation>このアプリについて</translation></message>
</context>
<context>
    <name>ConfigPage</name>
    <message><source>Title is here</source><translation>タイトルはここ</translation></message>
</context>
<context>
    <name>ConfigPageTools</name>
    <message><source>Vistrela Scheduler not found. Please check if it is installed.</source><translation>Vistrela Scheduler が見つかりません。インストールされているか確認してください。</translation></message>
</context>
<context>
    <name>LicenseView</name>
    <message><source>Close</source><translation>閉じる</translation></message>
</context>
<context>
    <name>ConfigPageAbout</name>
    <message><source>App Name: </source><translation>アプリ名: </translation></message>
    <message><source>Version: </source><translation>バージョン: </translation></message>
    <message><source>Device ID: %1</source><translation>デバイスID: %1</translation></message>
    <message><source>Copy Divice ID to Clipboard</source><translation>デバイスIDをクリップボードへコピー</translation></message>
    <message><source>See Software License...</source><translation>ソフトウェア ライセンスを参照...</translation></message>
</context>
<context>
    <name>ConfigPageHelp</name>
    <message><source>You can see the manual using your browser via the Internet.</source><translation>マニュアルはインターネットへ接続されたブラウザで見ることができます。</translation></message>
    <message><source>Open the manual with a browser</source><translation>ブラウザでマニュアルを開く</translation></message>
</context>
</TS>
