<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>Pyra::JovDirectionModel</name>
    <message><source>None</source><translation>なし</translation></message>
    <message><source>Left to Right</source><translation>左から右へ</translation></message>
    <message><source>Bottom to Top</source><translation>下から上へ</translation></message>
    <message><source>Right to Left</source><translation>右から左へ</translation></message>
    <message><source>Top to Bottom</source><translation>上から下へ</translation></message>
    <message><source>To Outside</source><translation>外側へ</translation></message>
    <message><source>To Inside</source><translation>内側へ</translation></message>
    <message><source>Curl</source><translation>めくる</translation></message>
    <message><source>Uncurl</source><translation>戻す</translation></message>
    <message><source>Random</source><translation>ランダム</translation></message>
</context>
<context>
    <name>Pyra::JovConfigManager</name>
    <message><source>Schdule File (*.qxscd);; Others (*.*)</source><translation>スケジュールファイル (*.qxscd);; その他 (*.*)</translation></message>
    <message><source>Open Schedule File</source><translation>スケジュールファイルを開く</translation></message>
</context>
</TS>
