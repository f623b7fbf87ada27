/*
 * Runs the Quick tests on the offscreen platform with screens described by a JSON file written
 * just before. main takes its own switch out of the arguments, writes the file, names it in
 * QT_QPA_PLATFORM and hands over to Qt Quick Test.
 */
#include "QmlTestSetup.h"

#include <QDir>
#include <QFile>
#include <QtQuickTest>

#include <cstring>
#include <vector>

int main(int argc, char **argv)
{
    // two screens meeting at x = 1920 on the offscreen platform, or with "--screen-1440" one
    // screen of 1440 x 900 at (0, 0)
    std::vector<char *> args;
    bool single = false;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--screen-1440") == 0)
            single = true;
        else
            args.push_back(argv[i]);
    }
    const QString config = QDir::temp().filePath(QStringLiteral("vistrela-screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    if (single) {
        file.write(R"({"screens": [
            {"name": "Only", "x": 0, "y": 0, "width": 1440, "height": 900, "logicalDpi": 96, "dpr": 1}]})");
    } else {
        file.write(R"({"screens": [
            {"name": "Left", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "dpr": 1},
            {"name": "Right", "x": 1920, "y": 0, "width": 1440, "height": 900, "logicalDpi": 96, "dpr": 1}]})");
    }
    file.close();
    // Has to be in the environment before the application object exists, because the platform
    // plugin is chosen when that is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toUtf8());
    QTEST_SET_MAIN_SOURCE_PATH
    QmlTestSetup setup;
    int count = int(args.size());
    // Added after the count was taken, so args[count] is the null pointer that C's argv ends with.
    args.push_back(nullptr);
    return quick_test_main_with_setup(count, args.data(), "vistrela_qml_windows", QUICK_TEST_SOURCE_DIR, &setup);
}
