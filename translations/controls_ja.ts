<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>ColorPicker</name>
    <message><source>Select Color</source><translation>色の選択</translation></message>
    <message><source>You can select the color.</source><translation>色を選択できます。</translation></message>
    <message><source>RGB</source><translation>RGB</translation></message>
    <message><source>HSL</source><translation>HSL</translation></message>
    <message><source>Color</source><translation>色</translation></message>
    <message><source>#RRGGBB</source><translation>#RRGGBB</translation></message>
    <message><source>R</source><translation>赤(R)</translation></message>
    <message><source>G</source><translation>緑(G)</translation></message>
    <message><source>B</source><translation>青(B)</translation></message>
    <message><source>H</source><translation>色相(H)</translation></message>
    <message><source>S</source><translation>彩度(S)</translation></message>
    <message><source>L</source><translation>輝度(L)</translation></message>
    <message><source>Done</source><translation>完了</translation></message>
    <message><source>Cancel</source><translation>キャンセル</translation></message>
</context>
<context>
    <name>AngleComplex</name>
    <message><source>Defined Angle</source><translation>定義済みの角度</translation></message>
</context>
<context>
    <name>ColorFields</name>
    <message><source>Select Color</source><translation>色の選択</translation></message>
    <message><source>#RRGGBB</source><translation>#RRGGBB</translation></message>
    <message><source>You can select the color.</source><translation>色を選択できます。</translation></message>
</context>
<context>
    <name>ExpandingMarker</name>
    <message><source>Collapse</source><translation>縮小</translation></message>
    <message><source>Expand</source><translation>展開</translation></message>
</context>
</TS>
