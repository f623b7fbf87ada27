<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>AboutDialog</name>
    <message><source>About this app</source><translation>このアプリについて</translation></message>
    <message><source>Vistrela Process Monitor</source><translation>Vistrela プロセスモニター</translation></message>
    <message><source>Version %1</source><translation>バージョン %1</translation></message>
    <message><source>This app is a part of Vistrela. It is licensed with Vistrela.</source><translation>このアプリは Vistrela の一部です。Vistrela とともにライセンスされています。</translation></message>
    <message><source>Close</source><translation>閉じる</translation></message>
</context>
</TS>
