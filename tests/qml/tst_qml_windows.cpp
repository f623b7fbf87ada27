#include "QmlTestSetup.h"

#include <QDir>
#include <QFile>
#include <QtQuickTest>

int main(int argc, char **argv)
{
    // two screens meeting at x = 1920 on the offscreen platform
    const QString config = QDir::temp().filePath(QStringLiteral("vistrela-screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(R"({"screens": [
        {"name": "Left", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "dpr": 1},
        {"name": "Right", "x": 1920, "y": 0, "width": 1440, "height": 900, "logicalDpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toUtf8());
    QTEST_SET_MAIN_SOURCE_PATH
    QmlTestSetup setup;
    return quick_test_main_with_setup(argc, argv, "vistrela_qml_windows", QUICK_TEST_SOURCE_DIR, &setup);
}
