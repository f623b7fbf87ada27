<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>main</name>
    <message><source>Vistrela</source><translation>Vistrela</translation></message>
    <message><source>Settings</source><translation>設定</translation></message>
    <message><source>Close</source><translation>閉じる</translation></message>
    <message><source>Full Screen</source><translation>全画面</translation></message>
    <message><source>Exit Full Screen Mode</source><translation>全画面解除</translation></message>
    <message><source>Maximize</source><translation>最大化</translation></message>
    <message><source>Normalize</source><translation>元に戻す（縮小）</translation></message>
    <message><source>Minimize</source><translation>最小化</translation></message>
    <message><source>Morvane Inc.</source><translation>モルヴァン株式会社</translation></message>
</context>
<context>
    <name>MessageArea</name>
    <message><source>No message</source><translation>メッセージはありません</translation></message>
</context>
</TS>
