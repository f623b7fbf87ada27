import QtQuick
import QtQuick.Controls.Universal
import QtTest
import Vistrela 2.0
import "fakes"

// The settings pane open while another window process rewrites this window's row: every page's
// controls follow the reloaded record, and closing the pane stores what they show.
Item {
    id: root
    width: 800
    height: 600

    SettingsHost {
        id: host
        anchors.fill: parent
    }

    FakeManager {
        id: fakeManager
    }

    SettingsRowFixture {
        id: row
    }

    TestCase {
        id: testCase
        name: "ConfigReload"
        when: windowShown

        property var pane: null

        // a row that differs from a new record in every setting the controls below show
        readonly property var rewritten: ({
            transTypeNumber: 10, transDirections: 256, transDuration: 1500, transColorText: "#ff8800",
            transAngle: 33.5, disableHeadTransitionOnVideo: true, duration: 6000,
            motionEffectType: 2, motionEffectDirection: 5, motionEffectResizeType: 2,
            motionEffectScalingFactor: 1.35, backgroundColorText: "#123456", contentStretch: 0
        })

        function init() {
            verify(settingsSetup.publish())
            fakeManager.fakeReset()
            testSetup.setContextObject("manager", fakeManager)
        }

        function cleanup() {
            if (pane)
                pane.destroy()
            pane = null
            wait(0)
            testSetup.setContextObject("manager", null)
            settingsSetup.unpublish()
        }

        function child(name, page) {
            const item = findChild(page ? findChild(pane, page) : pane, name)
            verify(item, name)
            return item
        }

        // what each control shows, as text, under the setting's name
        function shownValues() {
            const stretchBox = child("stretchComboBox", "configPageOthers")
            return {
                transTypeNumber: transTypeModel.transitionTypeByIndex(child("transitionTypeComboBox").currentIndex),
                transDirections: directionModel.directionByIndexNumber(child("transitionDirectionComboBox").currentIndex),
                transDuration: Math.round(child("transitionDuration").realValue * 1000),
                transColorText: String(child("transColorFields").color),
                transAngle: child("transAngleControl").angle,
                disableHeadTransitionOnVideo: child("checkbox_disableTransition").checked,
                duration: Math.round(child("contentDuration").realValue * 1000),
                motionEffectType: child("radioButton_EffectType_Move").checked ? 2 : -1,
                motionEffectDirection: child("comboBox_Direction").currentValue,
                motionEffectResizeType: child("radioButton_Resize_Shrink").checked ? 2 : -1,
                motionEffectScalingFactor: child("spinBox_ScalingFactor").realValue,
                backgroundColorText: child("colorNameField", "configPageOthers").text + " "
                                     + child("backgroundColorRect", "configPageOthers").color,
                contentStretch: appconfig.contentStretchByText(stretchBox.model.get(stretchBox.currentIndex).key)
            }
        }

        function expectedShown() {
            const expected = Object.assign({}, rewritten)
            expected.backgroundColorText = "#123456 #123456"
            return expected
        }

        function differences(actual, expected) {
            const list = []
            for (const name in expected) {
                if (String(actual[name]) !== String(expected[name]))
                    list.push(name + ": " + actual[name] + " instead of " + expected[name])
            }
            return list
        }

        function test_controlsFollowAnOutsideRewrite_data() {
            const pages = ["Basic", "Window", "Behavior", "Motion Effect", "Others", "Tools", "About", "Help"]
            return pages.map((page, index) => ({ tag: page, index: index }))
        }

        function test_controlsFollowAnOutsideRewrite(data) {
            pane = row.buildPane(host)
            verify(pane)
            pane.showIn()
            tryCompare(pane, "x", 0, 2000)
            child("categoryListView").currentIndex = data.index
            verify(differences(shownValues(), expectedShown()).length > 0, "the new record shows other values")

            verify(settingsSetup.rewriteStoredRow(rewritten))
            const left = differences(shownValues(), expectedShown())
            verify(left.length === 0, left.join("; "))

            mouseClick(child("closeConfigButton"))
            tryCompare(pane, "visible", false, 2000)
            const stored = settingsSetup.storedRecord()
            const lost = []
            for (const name in rewritten) {
                const live = name === "motionEffectScalingFactor" ? appconfig[name].toFixed(2) : appconfig[name]
                const kept = name === "motionEffectScalingFactor" ? stored[name].toFixed(2) : stored[name]
                const wanted = name === "motionEffectScalingFactor" ? rewritten[name].toFixed(2) : rewritten[name]
                if (String(live) !== String(wanted) || String(kept) !== String(wanted))
                    lost.push(name + " live " + live + ", stored " + kept + ", not " + wanted)
            }
            verify(lost.length === 0, lost.join("; "))
        }
    }
}
