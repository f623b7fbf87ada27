<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>ConfigPageWindow</name>
    <message>
        <source>Window Type:</source>
        <translation>ウインドウの種類:</translation>
    </message>
    <message>
        <source>Main</source>
        <translation>メイン</translation>
    </message>
    <message>
        <source>Sub</source>
        <translation>サブ</translation>
    </message>
    <message>
        <source>Window Name</source>
        <translation>ウインドウ名</translation>
    </message>
    <message>
        <source>Input a name for this window</source>
        <translation>このウインドウの名前を入力してください</translation>
    </message>
    <message>
        <source>If the window type is &quot;Main&quot;, the window name can be empty.</source>
        <translation>ウインドウの種類が「メイン」の場合、ウインドウ名は空でもかまいません。</translation>
    </message>
    <message>
        <source>Topmost</source>
        <translation>最前面に表示</translation>
    </message>
    <message>
        <source>Pinned Window</source>
        <translation>ウインドウを固定</translation>
    </message>
    <message>
        <source>Manage Sub Windows</source>
        <translation>サブウインドウの管理</translation>
    </message>
</context>
</TS>
