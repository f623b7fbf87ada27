#include "JovConfig.h"
#include "TestSupport.h"

#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using Pyra::JovConfig;

// Messages and names that loading a window's settings gives under the Japanese translation.
class tst_JovConfigStoreJa : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void databaseCannotBeOpened();
    void missingSubWindowRow();

private:
    QTemporaryDir m_dir;
};

void tst_JovConfigStoreJa::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(TestSupport::installTranslation(QStringLiteral("ja")));
}

void tst_JovConfigStoreJa::databaseCannotBeOpened()
{
    // a thread of its own: its connection names the file of a folder that does not exist
    QString message;
    bool loaded = true;
    QThread *worker = QThread::create([&] {
        JovConfig config;
        config.setDirPath(m_dir.filePath(QStringLiteral("missing/folder")));
        loaded = config.loadFromDataBase(&message, true, false);
    });
    worker->start();
    QVERIFY(worker->wait(30000));
    delete worker;
    QVERIFY(!loaded);
    QCOMPARE(message, QStringLiteral("設定のデータベスを開けません。"));
}

void tst_JovConfigStoreJa::missingSubWindowRow()
{
    JovConfig main;
    main.setDirPath(m_dir.path());
    QVERIFY(main.load());

    JovConfig sub;
    sub.setDirPath(m_dir.path());
    sub.setId(QStringLiteral("WID000000011"));
    QString message;
    QVERIFY(!sub.load(&message));
    QCOMPARE(message, QStringLiteral("サブウインドウ WID000000011 の設定がありません。"));
}

QTEST_MAIN(tst_JovConfigStoreJa)
#include "tst_jovconfigstore_ja.moc"
