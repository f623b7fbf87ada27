import QtQuick
import QtTest
import Vistrela 2.0
import "fakes"
import "fakes/Fit.js" as Fit

// The Behavior page in Japanese: the models translate their names once, at their first use in
// the process, so this file installs the translation before anything shows them.
Item {
    id: root
    width: 800
    height: 600

    SettingsHost {
        id: host
        anchors.fill: parent
    }

    SettingsRowFixture {
        id: row
    }

    TestCase {
        name: "ConfigPageBehaviorJa"
        when: windowShown

        function initTestCase() {
            verify(settingsSetup.installTranslation("ja"))
            verify(settingsSetup.publish())
        }

        function cleanupTestCase() {
            settingsSetup.unpublish()
            settingsSetup.installTranslation("")
        }

        function test_entriesFitTheirBoxes() {
            const pane = row.buildPane(host)
            verify(pane)
            pane.showIn()
            tryCompare(pane, "x", 0, 2000)
            findChild(pane, "categoryListView").currentIndex = 2
            const types = findChild(pane, "transitionTypeComboBox")
            types.currentIndex = 2
            compare(types.currentText, "フェード（色経由）")
            const clipped = Fit.clippedTransitionEntries(types, findChild(pane, "transitionDirectionComboBox"))
            verify(clipped.length === 0, clipped.join("; "))
            pane.destroy()
        }
    }
}
