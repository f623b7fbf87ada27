<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>Pyra::JovManager</name>
    <message><source>File</source><translation>ファイル</translation></message>
    <message><source>Settings</source><translation>設定</translation></message>
    <message><source>About</source><translation>バージョン情報</translation></message>
    <message><source>Quit</source><translation>終了</translation></message>
    <message><source>Window</source><translation>ウインドウ</translation></message>
    <message><source>Move to This Monitor</source><translation>このモニターへ移動</translation></message>
    <message><source>Enter Full Screen</source><translation>フルスクリーンにする</translation></message>
    <message><source>Exit Full Screen</source><translation>フルスクリーンを解除</translation></message>
    <message><source>Help</source><translation>ヘルプ</translation></message>
    <message><source>Vistrela Help</source><translation>Vistrela ヘルプ</translation></message>
    <message><source>Vistrela Process Monitor is not found.</source><translation>Vistrela Process Monitor が見つかりません。</translation></message>
    <message><source>Unable to start Vistrela Process Monitor.</source><translation>Vistrela Process Monitor を起動できません。</translation></message>
    <message><source>The Morvane End User License Agreement applies to this software.
This software uses the Qt libraries as dynamic link libraries.
Copyright (C) The Qt Company Ltd. and other contributors.
The Qt library files are those whose names begin with &quot;Qt&quot; or &quot;libQt&quot; and end in &quot;.dll&quot;, &quot;.dylib&quot;, &quot;.framework&quot; or &quot;.so&quot; followed by a version number.
The GNU Lesser General Public License version 3 (LGPLv3) applies to the Qt libraries.
This software also uses the following libraries:
ICU, Botan, MediaInfoLib, zlib, QtWebEngine, TinyXML-2, TinyEXIF, PDFium, FFmpeg</source><translation>本ソフトウェアには Morvane 使用許諾契約が適用されます。
本ソフトウェアは Qt ライブラリを動的リンクライブラリとして使用しています。
Copyright (C) The Qt Company Ltd. and other contributors.
Qt ライブラリのファイルは、名前が &quot;Qt&quot; または &quot;libQt&quot; で始まり、&quot;.dll&quot;、&quot;.dylib&quot;、&quot;.framework&quot; またはバージョン番号付きの &quot;.so&quot; で終わるファイルです。
Qt ライブラリには GNU Lesser General Public License バージョン 3 (LGPLv3) が適用されます。
本ソフトウェアは以下のライブラリも使用しています:
ICU, Botan, MediaInfoLib, zlib, QtWebEngine, TinyXML-2, TinyEXIF, PDFium, FFmpeg</translation></message>
</context>
</TS>
