<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>Pyra::JovConfig</name>
    <message><source>Unable to open the database of the config.</source><translation>設定のデータベスを開けません。</translation></message>
    <message><source>The settings of the sub window %1 do not exist.</source><translation>サブウインドウ %1 の設定がありません。</translation></message>
    <message><source>The settings have not been read from the database yet, so they were not saved.</source><translation>設定がまだデータベースから読み込まれていないため、保存しませんでした。</translation></message>
    <message><source>Setting Load Error

There is no folder for the setting file.
And creation of the folder failed.</source><translation>設定の読み込みエラー

設定ファイル用のフォルダがありません。
また、フォルダの作成に失敗しました。</translation></message>
    <message><source>Setting Save Error

There is no folder for the setting file.
And creation of the folder failed.</source><translation>設定の保存エラー

設定ファイル用のフォルダがありません。
また、フォルダの作成に失敗しました。</translation></message>
</context>
</TS>
