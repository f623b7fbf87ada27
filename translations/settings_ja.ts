<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>Config</name>
    <message><source>Settings</source><translation>設定</translation></message>
    <message><source>Close Settings</source><translation>設定を閉じる</translation></message>
    <message><source>Basic</source><translation>基本</translation></message>
    <message><source>Window</source><translation>ウインドウ</translation></message>
    <message><source>Behavior</source><translation>動作</translation></message>
    <message><source>Motion Effect</source><translation>動作効果</translation></message>
    <message><source>Others</source><translation>その他</translation></message>
    <message><source>Tools</source><translation>ツール</translation></message>
    <message><source>About</source><translation>アプリについて</translation></message>
    <message><source>Help</source><translation>ヘルプ</translation></message>
    <message><source>Basic Settings</source><translation>基本の設定</translation></message>
    <message><source>Window Settings</source><translation>ウインドウ設定</translation></message>
    <message><source>Other Settings</source><translation>その他の設定</translation></message>
    <message><source>About This App</source><translation>このアプリについて</translation></message>
</context>
<context>
    <name>ConfigPage</name>
    <message><source>Title is here</source><translation>タイトルはここ</translation></message>
</context>
<context>
    <name>ConfigPageTools</name>
    <message><source>Vistrela Scheduler not found. Please check if it is installed.</source><translation>Vistrela Scheduler が見つかりません。インストールされているか確認してください。</translation></message>
</context>
<context>
    <name>LicenseView</name>
    <message><source>Close</source><translation>閉じる</translation></message>
</context>
<context>
    <name>ConfigPageAbout</name>
    <message><source>App Name: </source><translation>アプリ名: </translation></message>
    <message><source>Version: </source><translation>バージョン: </translation></message>
    <message><source>Device ID: %1</source><translation>デバイスID: %1</translation></message>
    <message><source>Copy Divice ID to Clipboard</source><translation>デバイスIDをクリップボードへコピー</translation></message>
    <message><source>See Software License...</source><translation>ソフトウェア ライセンスを参照...</translation></message>
</context>
<context>
    <name>ConfigPageHelp</name>
    <message><source>You can see the manual using your browser via the Internet.</source><translation>マニュアルはインターネットへ接続されたブラウザで見ることができます。</translation></message>
    <message><source>Open the manual with a browser</source><translation>ブラウザでマニュアルを開く</translation></message>
</context>
<context>
    <name>ConfigPageBasic</name>
    <message><source>Theme</source><translation>テーマ</translation></message>
    <message><source>Light</source><translation>ライト</translation></message>
    <message><source>Dark</source><translation>ダーク</translation></message>
    <message><source>System</source><translation>システム</translation></message>
    <message><source>Data Folder</source><translation>データフォルダー</translation></message>
    <message><source>The specifed folder path is invalid.</source><translation>指定されたフォルダーのパスは無効です。</translation></message>
    <message><source>Specify the data folder path, or drag and drop the folder</source><translation>データフォルダーのパスを指定するか、フォルダーをドラッグ＆ドロップしてください</translation></message>
    <message><source>Browse...</source><translation>参照...</translation></message>
    <message><source>Paste to the data folder field from Clipboard</source><translation>クリップボードからデータフォルダー欄に貼り付け</translation></message>
    <message><source>Enable Data Folder Path Validation</source><translation>データフォルダーのパスを検証する</translation></message>
    <message><source>Contents Playback Order</source><translation>コンテンツの再生順</translation></message>
    <message><source>Name</source><translation>名前順</translation></message>
    <message><source>Random</source><translation>ランダム</translation></message>
    <message><source>Folder Hierarchy Depth</source><translation>フォルダー階層の深さ</translation></message>
    <message><source>- Subfolders are not included -</source><translation>- サブフォルダーは含まれません -</translation></message>
    <message><source>Refer to the main window settings</source><translation>メインウインドウの設定を参照する</translation></message>
    <message><source>When enabled, the main window settings are used, with some exceptions.</source><translation>有効にすると、一部を除きメインウインドウの設定が使われます。</translation></message>
    <message><source>Automatic startup by the main window</source><translation>メインウインドウによる自動起動</translation></message>
    <message><source>Enable Logging</source><translation>ログを有効にする</translation></message>
    <message><source>Log Folder Path</source><translation>ログフォルダーのパス</translation></message>
    <message><source>Within the specified folder, a subfolder named after the window ID -&lt;strong&gt;%1&lt;/strong&gt;- is created, and log files are stored there.</source><translation>指定したフォルダーの中にウインドウID -&lt;strong&gt;%1&lt;/strong&gt;- の名前のサブフォルダーが作られ、そこにログファイルが保存されます。</translation></message>
    <message><source>The specifed log folder path is invalid.</source><translation>指定されたログフォルダーのパスは無効です。</translation></message>
    <message><source>Enter the log folder path or drag and drop a folder</source><translation>ログフォルダーのパスを入力するか、フォルダーをドラッグ＆ドロップしてください</translation></message>
    <message><source>Paste to the log folder path field from Clipboard</source><translation>クリップボードからログフォルダー欄に貼り付け</translation></message>
    <message><source>Reset to default path</source><translation>既定のパスに戻す</translation></message>
    <message><source>Validate Log Folder Path</source><translation>ログフォルダーのパスを検証する</translation></message>
    <message><source>Log Retention (Days)</source><translation>ログの保存期間（日）</translation></message>
    <message><source>Automatically deletes logs after the number of days specified here.</source><translation>ここで指定した日数を過ぎたログは自動的に削除されます。</translation></message>
    <message><source>Log content start</source><translation>コンテンツの開始をログに記録する</translation></message>
</context>
</TS>
