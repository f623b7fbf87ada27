<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>DateSelector</name>
    <message><source>Year</source><translation>年</translation></message>
    <message><source>Month</source><translation>月</translation></message>
    <message><source>Day</source><translation>日</translation></message>
</context>
<context>
    <name>TimeSelector</name>
    <message><source>Hour</source><translation>時</translation></message>
    <message><source>Minute</source><translation>分</translation></message>
</context>
</TS>
