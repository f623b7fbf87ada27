import QtQuick
import QtQuick.Controls.Universal
import QtTest
import Vistrela 2.0

// The set-up of the settings screens: the program's real objects and the host's names.
Item {
    id: root
    width: 800
    height: 600

    SettingsHost {
        id: host
        anchors.fill: parent
    }

    TestCase {
        id: testCase
        name: "SettingsSetup"
        when: windowShown

        function initTestCase() {
            verify(settingsSetup.publish())
        }

        function cleanupTestCase() {
            settingsSetup.unpublish()
            compare(appconfig, null)
            compare(configManager, null)
        }

        function test_realObjects() {
            compare(appconfig.id, "WID000000001")
            verify(!appconfig.isSubType)
            verify(appconfig.save())
            verify(settingsSetup.settingsFolder() !== "")
            compare(configManager.fromNativeSeparators("a/b"), "a/b")
            verify(!configManager.isDirectory("not a url"))
            compare(transTypeModel.transitionTypeByIndex(transTypeModel.indexNumber(3)), 3)
            directionModel.reset(0x1e)
            compare(directionModel.directionByIndexNumber(directionModel.indexNumber(2)), 2)
        }

        function test_eachPublishStartsOnNewDatabase() {
            appconfig.duration = 12345
            verify(appconfig.save())
            verify(settingsSetup.publish())
            verify(appconfig.duration !== 12345, appconfig.duration)
        }

        function test_namesThroughTheHost() {
            const probe = host.createInHost(Qt.resolvedUrl("SettingsNameProbe.qml"))
            verify(probe)
            compare(probe.paneWidth, 800)
            compare(probe.paneFontFamily, appconfig.appFontFamily)
            compare(probe.topBarHeight, 40)
            compare(probe.windowFound, testCase.Window.window)
            compare(probe.settingsFound, appconfig)
            verify(probe.backEndFound)
            verify(probe.transitionsFound)
            verify(probe.directionsFound)
            // placed between the bars
            compare(probe.y, 0)
            compare(probe.height, 520)
            probe.hideBars()
            compare(host.bar.state, "hidden")
            probe.destroy()
        }

        function test_themeFollowsRecord() {
            appconfig.themeStyle = 0
            compare(Utils.theme, Universal.Light)
            appconfig.themeStyle = 1
            compare(Utils.theme, Universal.Dark)
        }
    }
}
