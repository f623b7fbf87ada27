<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>Lumo::TeskPdf</name>
    <message><source>No error.</source><translation>エラーはありません。</translation></message>
    <message><source>Unknown error.</source><translation>不明なエラーです。</translation></message>
    <message><source>File not found or could not be opened.</source><translation>ファイルが見つからないか、開けませんでした。</translation></message>
    <message><source>File not in PDF format or corrupted.</source><translation>ファイルがPDF形式でないか、破損しています。</translation></message>
    <message><source>Password required or incorrect password.</source><translation>パスワードが必要か、パスワードが正しくありません。</translation></message>
    <message><source>Unsupported security scheme.</source><translation>サポートされていないセキュリティ方式です。</translation></message>
    <message><source>Page not found or content error.</source><translation>ページが見つからないか、内容にエラーがあります。</translation></message>
    <message><source>The PDF engine cannot be loaded: %1</source><translation>PDFエンジンを読み込めません: %1</translation></message>
</context>
<context>
    <name>Lumo::TeskPdfImageProvider</name>
    <message><source>The PDF file cannot be loaded: %1</source><translation>PDFファイルを読み込めません: %1</translation></message>
    <message><source>The PDF page cannot be rendered: %1 (page %2)</source><translation>PDFのページを描画できません: %1 (%2ページ)</translation></message>
</context>
<context>
    <name>Lumo::TeskContentReader_Thr</name>
    <message><source>pageIndex must be -1 or grater.</source><translation>pageIndex は -1 以上でなければなりません。</translation></message>
    <message><source>The file does not exist.</source><translation>ファイルが存在しません。</translation></message>
    <message><source>The content type is unsupported.</source><translation>サポートされていないコンテンツの種類です。</translation></message>
    <message><source>An error occured while reading the image file.</source><translation>画像ファイルの読み込み中にエラーが発生しました。</translation></message>
    <message><source>The pdf file does not exist.</source><translation>PDFファイルが存在しません。</translation></message>
    <message><source>The pdf file can not be opened.</source><translation>PDFファイルを開くことができません。</translation></message>
    <message><source>An error occured while reading the pdf file.</source><translation>PDFファイルの読み込み中にエラーが発生しました。</translation></message>
    <message><source>Aborted while reading the pdf file.</source><translation>PDFファイルの読み込み中に中止されました。</translation></message>
    <message><source>The pdf file cannot be opened.</source><translation>PDFファイルを開けません。</translation></message>
    <message><source>The pdf file does not have a page.</source><translation>PDFファイルにページがありません。</translation></message>
    <message><source>The specified page index is over page count. The page count is %1.</source><translation>指定されたページ番号がページ数を超えています。ページ数は %1 です。</translation></message>
    <message><source>Cannot get a image from the pdf file.</source><translation>PDFファイルから画像を取得できません。</translation></message>
</context>
</TS>
