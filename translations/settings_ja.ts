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
    <message><source>You can launch tools that work with Vistrela.</source><translation>Vistrela と連携して動作するツールを起動できます。</translation></message>
    <message><source>Vistrela Process Monitor</source><translation>Vistrela プロセスモニター</translation></message>
    <message><source>&quot;Vistrela Process Monitor&quot; can monitor the running of Vistrela and automatically start it if it is stopped.</source><translation>「Vistrela プロセスモニター」は Vistrela の動作を監視し、停止している場合は自動的に起動できます。</translation></message>
    <message><source>Vistrela Scheduler</source><translation>Vistrela Scheduler</translation></message>
    <message><source>Vistrela Scheduler not found. Please check if it is installed.</source><translation>Vistrela Scheduler が見つかりません。インストールされているか確認してください。</translation></message>
    <message><source>Vistrela Scheduler lets you create and edit schedules (requires separate installation).</source><translation>Vistrela Scheduler でスケジュールを作成・編集できます（別途インストールが必要です）。</translation></message>
    <message><source>Clear Clipboard</source><translation>クリップボードを消去</translation></message>
</context>
<context>
    <name>LicenseView</name>
    <message><source>Licenses</source><translation>ライセンス</translation></message>
    <message><source>Close</source><translation>閉じる</translation></message>
    <message><source>Reading License......</source><translation>ライセンスを読み込み中......</translation></message>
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
    <message><source>Use Schedule</source><translation>スケジュールを使う</translation></message>
    <message><source>To create or edit a schedule file, please use the &lt;b&gt;Vistrela Scheduler&lt;/b&gt;. For details, refer to the &lt;a href="%1" style="color:%2;"&gt;online manual&lt;/a&gt;.</source><translation>スケジュールファイルの作成や編集には &lt;b&gt;Vistrela Scheduler&lt;/b&gt; を使ってください。詳しくは&lt;a href="%1" style="color:%2;"&gt;オンラインマニュアル&lt;/a&gt;をご覧ください。</translation></message>
    <message><source>Use default data folder when schedule type is "Not Scheduled"</source><translation>スケジュールの種類が「Not Scheduled」のときは既定のデータフォルダーを使う</translation></message>
    <message><source>Schedule File Source</source><translation>スケジュールファイルの場所</translation></message>
    <message><source>Default</source><translation>既定</translation></message>
    <message><source>Specify file</source><translation>ファイルを指定</translation></message>
    <message><source>The specified schedule file path is invalid.</source><translation>指定されたスケジュールファイルのパスは無効です。</translation></message>
    <message><source>Specify the schedule file path, or drag and drop the file</source><translation>スケジュールファイルのパスを指定するか、ファイルをドラッグ＆ドロップしてください</translation></message>
    <message><source>Paste to the schedule file field from Clipboard</source><translation>クリップボードからスケジュールファイル欄に貼り付け</translation></message>
    <message><source>Validate Schedule File Path</source><translation>スケジュールファイルのパスを検証する</translation></message>
    <message><source>Holiday Source</source><translation>祝日の情報元</translation></message>
    <message><source>From Schedule File</source><translation>スケジュールファイルから</translation></message>
    <message><source>From Shared File</source><translation>共有ファイルから</translation></message>
    <message><source>View Schedule</source><translation>スケジュールを見る</translation></message>
    <message><source>Launches the Vistrela scheduler</source><translation>Vistrela スケジューラーを起動します</translation></message>
    <message><source>requires separate instration</source><translation>別途インストールが必要です</translation></message>
    <message><source>Vistrela Scheduler not found. Please check if it is installed.</source><translation>Vistrela Scheduler が見つかりません。インストールされているか確認してください。</translation></message>
    <message><source>Undo</source><translation>元に戻す</translation></message>
    <message><source>Redo</source><translation>やり直す</translation></message>
    <message><source>Cut</source><translation>切り取り</translation></message>
    <message><source>Copy</source><translation>コピー</translation></message>
    <message><source>Paste</source><translation>貼り付け</translation></message>
    <message><source>Open in Finder</source><translation>Finder で開く</translation></message>
    <message><source>Open in Explorer</source><translation>エクスプローラーで開く</translation></message>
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
<context>
    <name>ConfigPageOthers</name>
    <message><source>Color of content empty area</source><translation>コンテンツ空領域の色</translation></message>
    <message><source>#RRGGBB</source><translation>#RRGGBB</translation></message>
    <message><source>Select the background color</source><translation>背景色を選択してください</translation></message>
    <message><source>You can select the color of the content free area and background.</source><translation>コンテンツが表示されない領域と背景色を選択できます。</translation></message>
    <message><source>Stretch Content</source><translation>コンテンツの表示方法</translation></message>
    <message><source>Fill</source><translation>表示領域を占める</translation></message>
    <message><source>Uniform</source><translation>縦横比を維持（余白あり）</translation></message>
    <message><source>Uniform to Fill</source><translation>縦横比を維持（切り取り）</translation></message>
    <message><source>The content is resized to fill the display area.
The aspect ratio is not preserved.</source><translation>コンテンツは表示領域に合わせて大きさが変更されます。
縦横の比率は変ることがあります。</translation></message>
    <message><source>The content is resized to fill the display area while
 it preserves its native aspect ratio.</source><translation>コンテンツは縦横の比率を保ったまま表示領域に合わせられます。
縦横のどちらかにコンテンツがない領域（背景色）ができることがあります。</translation></message>
    <message><source>The content is resized to fill the display area while
 it preserves its native aspect ratio.
If the aspect ratio of the display area differs from the source,
 the source content is clipped to fit in the display area demensions.</source><translation>コンテンツは縦横の比率を保ったまま表示領域に合わせられます。
元のコンテンツの縦横比が表示領域の縦横比と異なった場合、
表示領域からはみ出した部分は切り取られます。</translation></message>
    <message><source>Web Cache</source><translation>ウェブのキャッシュ</translation></message>
    <message><source>On Disk</source><translation>ディスク上</translation></message>
    <message><source>On Memory</source><translation>メモリ上</translation></message>
    <message><source>No Cache</source><translation>キャッシュ不使用</translation></message>
    <message><source>The cache will remain even after Vistrela is terminated.</source><translation>キャッシュは、Vistrelaが終了後も残ります。</translation></message>
    <message><source>The cache will disappear when Vistrela is closed.</source><translation>キャッシュは、Vistrelaが閉じられると消えます。</translation></message>
    <message><source>The cache will not be used.</source><translation>キャッシュは使用されません。</translation></message>
    <message><source>Show Only First Page in PDF</source><translation>PDFは最初のページのみを表示する</translation></message>
    <message><source>Mute</source><translation>ミュート</translation></message>
    <message><source>Hide Mouse Pointer on This App</source><translation>マウスポインタを隠す</translation></message>
    <message><source>Correct Image Orientation with EXIF</source><translation>画像の方向をEXIFにより修正</translation></message>
    <message><source>Expand the Video Playback Buffer</source><translation>動画再生のバッファを拡大する</translation></message>
    <message><source>Enabling this may improve video playback quality at low resolutions. However, performance may be reduced.</source><translation>有効にすると、低解像度での動画再生画質が向上するかもしれません。しかし、動作性能が低下する可能性があります。</translation></message>
    <message><source>Auto Start after Login</source><translation>ログイン時に自動起動</translation></message>
    <message><source>Auto Start after Sign-in</source><translation>サインイン時に自動起動</translation></message>
    <message><source>Contrast Adjustment - BT.2020 Only</source><translation>コントラスト調整 - BT.2020のみ</translation></message>
    <message><source>Using FFmpeg for Video Playback</source><translation>動画再生にFFmpegを使用する</translation></message>
    <message><source>Enabling this may improve video playback. If you have a &quot;WMV&quot; video, turn this off. Otherwise the video will play very slowly.
Vistrela should be restarted after changing the check.</source><translation>有効にすると動画再生が向上するかもしれません。「WMV」形式の動画を再生する場合は無効にしてください。有効の場合、再生が非常に遅くなります。
変更後、Vistrelaを再起動する必要があります。</translation></message>
    <message><source>Enable Trackpad Gesture Resizing</source><translation>トラックパッドのジェスチャによるサイズ変更を有効にする</translation></message>
    <message><source>Hide the Control Bar at Regular Intervals</source><translation>一定間隔でコントロールバーを隠す</translation></message>
    <message><source>Enabling this improve the hiding sensitivity of the control bar. Enable this if the control bar does not disappear after starting Vistrela.</source><translation>この機能を有効にするとコントロールバーを隠す感度が向上します。Vistrela起動後にコントロールバーが非表示にならない場合、有効にしてください。</translation></message>
    <message><source>Prevent Monitor Power Off</source><translation>モニタ電源オフを抑制する</translation></message>
    <message><source>When enabled, prevent monitor power off and sleep by OS settings.</source><translation>有効にすると、OSの設定によるモニタ電源オフやスリープを抑制します。</translation></message>
    <message><source>Pressing Key with a Click Required to Show the Control Bar</source><translation>コントロールバーの表示には、クリックと同時にキーを押下することを必要とする</translation></message>
    <message><source>⌘ commnad</source><translation>⌘ commnad</translation></message>
    <message><source>⇧ shift</source><translation>⇧ shift</translation></message>
    <message><source>⌥ option</source><translation>⌥ option</translation></message>
    <message><source>⌃ control</source><translation>⌃ control</translation></message>
    <message><source>Ctrl</source><translation>Ctrl</translation></message>
    <message><source>Shift</source><translation>Shift</translation></message>
    <message><source>Alt</source><translation>Alt</translation></message>
    <message><source>Windows</source><translation>Windows</translation></message>
    <message><source>Debugging</source><translation>デバッグ</translation></message>
    <message><source>Navigation Buttons</source><translation>ナビゲーションボタン</translation></message>
</context>
<context>
    <name>ConfigPageBehavior</name>
    <message><source>Duration for each content</source><translation>コンテンツの表示時間</translation></message>
    <message><source>Seconds</source><translation>秒</translation></message>
    <message><source>1/10 second increments</source><translation>1/10秒単位の増減</translation></message>
    <message><source>Video playback use its own duration</source><translation>動画再生は動画の時間を使用する</translation></message>
    <message><source>Using values embedded in the file name</source><translation>ファイル名に埋め込まれた値を使用する</translation></message>
    <message><source>Transition</source><translation>トランジッション</translation></message>
    <message><source>Type</source><translation>タイプ</translation></message>
    <message><source>Duration</source><translation>時間</translation></message>
    <message><source>Direction</source><translation>方向</translation></message>
    <message><source>Color</source><translation>色</translation></message>
    <message><source>You can select the color of the transition.</source><translation>トランジッションの色を選択できます。</translation></message>
    <message><source>Angle</source><translation>角度</translation></message>
    <message><source>Disable Transition on Video Content</source><translation>動画再生時はトランジッションを無効にする</translation></message>
    <message><source>Preview Transition</source><translation>トランジッションのプレビュー</translation></message>
    <message><source>Start Preview</source><translation>プレビュー開始</translation></message>
</context>
<context>
    <name>ConfigPageMotionEffect</name>
    <message><source>This feature gives motion to the display of images and PDFs.</source><translation>この機能は静止画やPDFの表示に動きを与えます。</translation></message>
    <message><source>Use Motion Effect</source><translation>動作効果を使用する</translation></message>
    <message><source>Effect Type</source><translation>効果の種類</translation></message>
    <message><source>Scale</source><translation>拡大縮小</translation></message>
    <message><source>Move</source><translation>移動</translation></message>
    <message><source>Random</source><translation>ランダム</translation></message>
    <message><source>Scaling Factor</source><translation>拡大率</translation></message>
    <message><source>Step by 0.01</source><translation>増減 0.01 毎</translation></message>
    <message><source>Reset to Default</source><translation>デフォルトに戻す</translation></message>
    <message><source>Reffrence Point</source><translation>参照位置</translation></message>
    <message><source>Direction</source><translation>方向</translation></message>
    <message><source>Center</source><translation>中央</translation></message>
    <message><source>Left</source><translation>左</translation></message>
    <message><source>Right</source><translation>右</translation></message>
    <message><source>Top</source><translation>上</translation></message>
    <message><source>Bottom</source><translation>下</translation></message>
    <message><source>Top Left</source><translation>左上</translation></message>
    <message><source>Top Right</source><translation>右上</translation></message>
    <message><source>Bottom Left</source><translation>左下</translation></message>
    <message><source>Bottom Right</source><translation>右下</translation></message>
    <message><source>Scale Type</source><translation>拡大縮小の種類</translation></message>
    <message><source>Enlarge</source><translation>拡大</translation></message>
    <message><source>Shrink</source><translation>縮小</translation></message>
    <message><source>Preview Motion Effect</source><translation>動作効果のプレビュー</translation></message>
    <message><source>Start Preview</source><translation>プレビュー開始</translation></message>
    <message><source>Reset</source><translation>リセット</translation></message>
    <message><source>Duration</source><translation>時間</translation></message>
    <message><source>sec.</source><translation>秒</translation></message>
    <message><source>- This duration is specified only for Preview. -</source><translation>- この時間はプレビューのみ適用されます。 -</translation></message>
    <message><source>EffectType:</source><translation>効果の種類：</translation></message>
    <message><source>Direction:</source><translation>方向：</translation></message>
    <message><source>Scale Type:</source><translation>拡大縮小の種類：</translation></message>
</context>
</TS>
