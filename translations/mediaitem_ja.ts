<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>Pyra::JovImageProvider</name>
    <message><source>The image file cannot be opened: %1</source><translation>画像ファイルを開けません: %1</translation></message>
    <message><source>The image file cannot be decoded: %1</source><translation>画像ファイルを読み込めません: %1</translation></message>
    <message><source>The SVG file cannot be drawn: %1</source><translation>SVGファイルを描画できません: %1</translation></message>
</context>
</TS>
