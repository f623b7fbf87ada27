<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>Pyra::JovTransition</name>
    <message><source>None</source><translation>なし</translation></message>
    <message><source>Common</source><translation>共通</translation></message>
    <message><source>Fade</source><translation>フェード</translation></message>
    <message><source>Fade via Color</source><translation>フェード（色経由）</translation></message>
    <message><source>Wipe</source><translation>ワイプ</translation></message>
    <message><source>Blind</source><translation>ブラインド</translation></message>
    <message><source>Slide</source><translation>スライド</translation></message>
    <message><source>Scroll</source><translation>スクロール</translation></message>
    <message><source>Star</source><translation>星形</translation></message>
    <message><source>Circle</source><translation>円形</translation></message>
    <message><source>Page Curl</source><translation>ページカール</translation></message>
    <message><source>Random</source><translation>ランダム</translation></message>
</context>
</TS>
