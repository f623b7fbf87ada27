<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>JovPmDefs</name>
    <message><source>Infomation</source><translation>情報</translation></message>
    <message><source>Notice</source><translation>通知</translation></message>
    <message><source>Warning</source><translation>警告</translation></message>
    <message><source>Unkown</source><translation>不明</translation></message>
</context>
<context>
    <name>Manager</name>
    <message><source>Failed to start the process with %1. This is because the Vistrela executable file is not found.</source><translation>%1 のプロセスを起動できませんでした。Vistrela の実行ファイルが見つかりません。</translation></message>
    <message><source>Failed to start the process with %1.</source><translation>%1 のプロセスを起動できませんでした。</translation></message>
    <message><source>Process start failed due to timeout (%1).</source><translation>タイムアウトのためプロセスを起動できませんでした (%1)。</translation></message>
    <message><source>Failed to stop the process with %1.</source><translation>%1 のプロセスを停止できませんでした。</translation></message>
</context>
<context>
    <name>ProcessInfoModel</name>
    <message><source>Initializing...</source><translation>初期化しています...</translation></message>
    <message><source>The settings of Vistrela does not exist.</source><translation>Vistrela の設定が存在しません。</translation></message>
    <message><source>The settings of Vistrela can not be opened.</source><translation>Vistrela の設定を開けません。</translation></message>
    <message><source>The settings of Vistrela is probably corrupted.</source><translation>Vistrela の設定が壊れている可能性があります。</translation></message>
    <message><source>The settings of Vistrela is not initialized.</source><translation>Vistrela の設定が初期化されていません。</translation></message>
    <message><source>Unable to open the settings of Vistrela.</source><translation>Vistrela の設定を開けませんでした。</translation></message>
    <message><source>Main Window</source><translation>メインウィンドウ</translation></message>
    <message><source>Started Monitoring.</source><translation>監視を開始しました。</translation></message>
    <message><source>Stopped Monitoring.</source><translation>監視を停止しました。</translation></message>
    <message><source>Starting up Vistrela (%1)...</source><translation>Vistrela (%1) を起動しています...</translation></message>
    <message><source>Vistrela (%1) is working.</source><translation>Vistrela (%1) は動作しています。</translation></message>
    <message><source>Vistrela (%1) is down.</source><translation>Vistrela (%1) が停止しています。</translation></message>
    <message><source>Vistrela (%1) is being stopped...</source><translation>Vistrela (%1) を停止しています...</translation></message>
    <message><source>Vistrela (%1) is unmonitored.</source><translation>Vistrela (%1) は監視対象外です。</translation></message>
    <message><source>Unmonitoring</source><translation>監視対象外</translation></message>
    <message><source>Error</source><translation>エラー</translation></message>
    <message><source>Ready</source><translation>準備完了</translation></message>
    <message><source>Starting</source><translation>起動中</translation></message>
    <message><source>Running</source><translation>実行中</translation></message>
    <message><source>Stopping</source><translation>停止中</translation></message>
    <message><source>Stopped</source><translation>停止</translation></message>
    <message><source>Enabled</source><translation>有効</translation></message>
    <message><source>Disabled</source><translation>無効</translation></message>
    <message><source>Window ID</source><translation>ウィンドウ ID</translation></message>
    <message><source>Name</source><translation>名前</translation></message>
    <message><source>Auto Start</source><translation>自動起動</translation></message>
    <message><source>Update</source><translation>更新日時</translation></message>
</context>
</TS>
