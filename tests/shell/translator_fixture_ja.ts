<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>Pyra::JovDirectionModel</name>
    <message><source>Left to Right</source><translation>FIXTURE Left to Right</translation></message>
</context>
<context>
    <name>fixture</name>
    <message><source>Only in the fixture</source><translation>フィクスチャだけ</translation></message>
</context>
</TS>
