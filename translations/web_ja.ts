<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>Pyra::JovWebLoginScript</name>
    <message><source>The login script file &quot;%1&quot; is refused: it must lie in the folder of the link file.</source><translation>ログインスクリプトファイル「%1」は使用できません。リンクファイルと同じフォルダーに置いてください。</translation></message>
</context>
</TS>
