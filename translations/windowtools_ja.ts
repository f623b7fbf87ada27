<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>PinnedValues</name>
    <message>
        <source>Pinned Values - physical pixels</source>
        <translation>固定値 - 物理ピクセル</translation>
    </message>
    <message>
        <source>[Monitor] left:%1 top:%2 width:%3 height:%4 dpi:%5
</source>
        <translation>[モニター] 左:%1 上:%2 幅:%3 高さ:%4 dpi:%5
</translation>
    </message>
    <message>
        <source>[Window] left:%1 top:%2 width:%3 height:%4</source>
        <translation>[ウィンドウ] 左:%1 上:%2 幅:%3 高さ:%4</translation>
    </message>
</context>
<context>
    <name>PositionAndSizeWindow</name>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
</context>
</TS>
