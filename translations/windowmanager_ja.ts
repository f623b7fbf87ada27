<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>Pyra::JovWindowManager</name>
    <message><source>New Sub Window</source><translation>新規サブウインドウ</translation></message>
    <message><source>No Error</source><translation>エラーなし</translation></message>
    <message><source>The name cannot be empty.</source><translation>名前を空にすることはできません。</translation></message>
    <message><source>This name is already used.</source><translation>この名前は既に使われています。</translation></message>
    <message><source>The name was failed to update.</source><translation>名前を更新できませんでした。</translation></message>
</context>
</TS>
