<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>MoveToMonitorMenu</name>
    <message>
        <source>Move to Monitor</source>
        <translation>モニターへ移動</translation>
    </message>
    <message>
        <source>This Monitor</source>
        <translation>このモニター</translation>
    </message>
</context>
<context>
    <name>SubWindowManagerItem</name>
    <message>
        <source>Normal</source>
        <translation>通常</translation>
    </message>
    <message>
        <source>Maximized</source>
        <translation>最大化</translation>
    </message>
    <message>
        <source>FullScreen</source>
        <translation>フルスクリーン</translation>
    </message>
    <message>
        <source>Minimized</source>
        <translation>最小化</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>不明</translation>
    </message>
    <message>
        <source>Finish Editting</source>
        <translation>編集を終了</translation>
    </message>
    <message>
        <source>Edit Properties</source>
        <translation>プロパティを編集</translation>
    </message>
    <message>
        <source>Quit Sub Window</source>
        <translation>サブウィンドウを終了</translation>
    </message>
    <message>
        <source>Start Sub Window</source>
        <translation>サブウィンドウを開始</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>実行中</translation>
    </message>
    <message>
        <source>Not Running</source>
        <translation>停止中</translation>
    </message>
    <message>
        <source>Left:</source>
        <translation>左:</translation>
    </message>
    <message>
        <source>Top:</source>
        <translation>上:</translation>
    </message>
    <message>
        <source>Width:</source>
        <translation>幅:</translation>
    </message>
    <message>
        <source>Height:</source>
        <translation>高さ:</translation>
    </message>
    <message>
        <source>Auto Start</source>
        <translation>自動開始</translation>
    </message>
    <message>
        <source>Edit properties</source>
        <translation>プロパティを編集</translation>
    </message>
    <message>
        <source>Sub Window Name</source>
        <translation>サブウィンドウ名</translation>
    </message>
    <message>
        <source>Finish edit mode</source>
        <translation>編集モードを終了</translation>
    </message>
    <message>
        <source>Input the sub window name.</source>
        <translation>サブウィンドウ名を入力してください。</translation>
    </message>
    <message>
        <source>Window State</source>
        <translation>ウィンドウの状態</translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation>フルスクリーン</translation>
    </message>
    <message>
        <source>Pinned</source>
        <translation>固定</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>左</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>幅</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>上</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>高さ</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>終了</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>開始</translation>
    </message>
    <message>
        <source>Quit sub window</source>
        <translation>サブウィンドウを終了</translation>
    </message>
    <message>
        <source>Start sub window</source>
        <translation>サブウィンドウを開始</translation>
    </message>
    <message>
        <source>Delete sub window</source>
        <translation>サブウィンドウを削除</translation>
    </message>
    <message>
        <source>The sub window did not stop, so it was not deleted.</source>
        <translation>サブウインドウが停止しなかったため、削除しませんでした。</translation>
    </message>
    <message>
        <source>The sub window did not stop.</source>
        <translation>サブウインドウが停止しませんでした。</translation>
    </message>
</context>
<context>
    <name>PositionAndSizeBox</name>
    <message>
        <source>Position and Size</source>
        <translation>位置とサイズ</translation>
    </message>
    <message>
        <source>Move to Monitor</source>
        <translation>モニターへ移動</translation>
    </message>
    <message>
        <source>Open move and resize window</source>
        <translation>移動とサイズ変更のウィンドウを開く</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>左</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>幅</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>上</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>高さ</translation>
    </message>
    <message>
        <source>Move To</source>
        <translation>移動先</translation>
    </message>
    <message>
        <source>Top-Left</source>
        <translation>左上</translation>
    </message>
    <message>
        <source>Top-Right</source>
        <translation>右上</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>中央</translation>
    </message>
    <message>
        <source>Bottom-Left</source>
        <translation>左下</translation>
    </message>
    <message>
        <source>Bottom-Right</source>
        <translation>右下</translation>
    </message>
</context>
<context>
    <name>SubWindowManager</name>
    <message>
        <source>Number of Sub Windows: </source>
        <translation>サブウィンドウ数: </translation>
    </message>
    <message>
        <source>Create new sub window</source>
        <translation>新しいサブウィンドウを作成</translation>
    </message>
</context>
</TS>
