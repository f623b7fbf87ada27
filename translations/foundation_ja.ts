<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>Pyra::JovLog</name>
    <message><source>Content Start</source><translation>コンテンツ開始</translation></message>
    <message><source>Information</source><translation>情報</translation></message>
    <message><source>Notice</source><translation>通知</translation></message>
    <message><source>Warning</source><translation>警告</translation></message>
    <message><source>Critical</source><translation>重大</translation></message>
    <message><source>Unknown</source><translation>不明</translation></message>
    <message><source>Logging started</source><translation>ログが開始されました</translation></message>
    <message><source>Logging will end</source><translation>ログが終了します</translation></message>
    <message><source>Expired log file deleted (%1)</source><translation>期限切れのログファイルが削除されました (%1)</translation></message>
</context>
</TS>
