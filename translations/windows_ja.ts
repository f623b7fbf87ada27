<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>Pyra::JovWindowMonitor</name>
    <message><source>Failed to start the process with %1.</source><translation>%1 のプロセスを開始できませんでした。</translation></message>
    <message><source>Failed to stop the process with %1.</source><translation>%1 のプロセスを停止できませんでした。</translation></message>
    <message><source>Set Rect command was rejected.</source><translation>位置とサイズの設定コマンドが拒否されました。</translation></message>
    <message><source>Move to Screen command was rejected.</source><translation>モニターへの移動コマンドが拒否されました。</translation></message>
    <message><source>Set Window State command was rejected.</source><translation>ウィンドウ状態の設定コマンドが拒否されました。</translation></message>
    <message><source>Set Window Pinning command was rejected.</source><translation>ウィンドウ固定の設定コマンドが拒否されました。</translation></message>
</context>
</TS>
