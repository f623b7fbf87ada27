<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>Pyra::JovConfig</name>
    <message><source>Failed to open the database of the config.</source><translation>設定のデータベースを開くことに失敗しました。</translation></message>
    <message><source>Failed to execute the SQL to get a table.</source><translation>テーブル取得のためのSQL実行に失敗しました。</translation></message>
    <message><source>Unable to read the SQL to create the table.</source><translation>テーブル作成のためのSQLを読み込むことができません。</translation></message>
    <message><source>Unable to create the table of database for config.</source><translation>設定用のデータベーステーブルを作成できません。</translation></message>
    <message><source>Unable to open the database of the configuration.</source><translation>設定用データベースを開けません。</translation></message>
    <message><source>Failed to insert a record to the database.</source><translation>データベースへのレコード挿入に失敗しました。</translation></message>
    <message><source>This data contains no Id.</source><translation>このデータにはIDが含まれていません。</translation></message>
    <message><source>Unable to execute the SQL for the database of the configuration.(%1)</source><translation>設定用データベースのためのSQLが実行できません。(%1)</translation></message>
    <message><source>Id is empty.</source><translation>IDが空です。</translation></message>
    <message><source>Failed to open the database.</source><translation>データベースを開くことに失敗しました。</translation></message>
    <message><source>The record of Id (%1) was not found.</source><translation>ID(%1)のレコードが見つかりませんでした。</translation></message>
    <message><source>To specify the columns are required.</source><translation>カラム指定が必要です。</translation></message>
    <message><source>The column (%1) is not in the table of the configuration.</source><translation>カラム(%1)は設定用のテーブルにありません。</translation></message>
</context>
</TS>
