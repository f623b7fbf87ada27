import QtQuick
import QtQuick.Controls.Universal
import QtTest
import Vistrela 2.0
import "fakes"
import "fakes/Fit.js" as Fit

// The Behavior page in the settings pane, on the real record, models and settings back end.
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
        name: "ConfigPageBehavior"
        when: windowShown

        property var pane: null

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

        function build() {
            pane = row.buildPane(host)
            verify(pane)
            return pane
        }

        function child(name) {
            const item = findChild(pane, name)
            verify(item, name)
            return item
        }

        function texts(box) {
            const list = []
            for (let i = 0; i < box.count; ++i)
                list.push(box.textAt(i))
            return list
        }

        function openBehavior() {
            pane.showIn()
            tryCompare(pane, "x", 0, 2000)
            child("categoryListView").currentIndex = 2
            tryCompare(child("configPageBehavior"), "opacity", 1, 1000)
        }

        function test_typeTable_data() {
            const wipe = ["Left to Right", "Bottom to Top", "Right to Left", "Top to Bottom"]
            return [
                { tag: "None", row: 0, dirs: ["None"], type: 0, dir: 0, color: false, angle: false },
                { tag: "Fade", row: 1, dirs: ["None"], type: 2, dir: 0, color: false, angle: false },
                { tag: "Fade via Color", row: 2, dirs: ["None"], type: 9, dir: 0, color: true, angle: false },
                { tag: "Wipe", row: 3, dirs: wipe, type: 3, dir: 2, color: false, angle: false },
                { tag: "Blind", row: 4, dirs: wipe, type: 4, dir: 2, color: false, angle: false },
                { tag: "Slide", row: 5, dirs: wipe, type: 5, dir: 2, color: false, angle: false },
                { tag: "Scroll", row: 6, dirs: wipe, type: 6, dir: 2, color: false, angle: false },
                { tag: "Star", row: 7, dirs: ["To Outside", "To Inside"], type: 7, dir: 64, color: false, angle: false },
                { tag: "Circle", row: 8, dirs: ["To Outside", "To Inside"], type: 8, dir: 64, color: false, angle: false },
                { tag: "Page Curl", row: 9, dirs: ["Curl", "Uncurl"], type: 10, dir: 128, color: false, angle: true },
                { tag: "Random", row: 10, dirs: ["Random"], type: -1, dir: 1073741824, color: true, angle: false }
            ]
        }

        function test_typeTable(data) {
            build()
            openBehavior()
            const typeBox = child("transitionTypeComboBox")
            const dirBox = child("transitionDirectionComboBox")
            // start from another row so that every row is a change
            typeBox.currentIndex = data.row === 3 ? 7 : 3
            typeBox.currentIndex = data.row
            compare(typeBox.currentText, data.tag)
            compare(texts(dirBox), data.dirs)
            compare(dirBox.currentIndex, 0)
            compare(appconfig.transTypeNumber, data.type)
            compare(appconfig.transDirections, data.dir)
            compare(child("transColorFields").visible, data.color)
            compare(child("transColorLabel").visible, data.color)
            compare(child("transAngleControl").visible, data.angle)
            compare(child("transAngleLabel").visible, data.angle)
            verify(texts(typeBox).indexOf("Common") < 0)
        }

        function test_pageCurlUncurlTurnsIcon() {
            build()
            const dirBox = child("transitionDirectionComboBox")
            const angle = child("transAngleControl")
            openBehavior()
            child("transitionTypeComboBox").currentIndex = 9
            verify(angle.visible)
            compare(angle.direction, 0)
            dirBox.currentIndex = 1
            compare(dirBox.currentText, "Uncurl")
            compare(appconfig.transDirections, 256)
            compare(angle.direction, 1)
            dirBox.currentIndex = 0
            compare(appconfig.transDirections, 128)
            compare(angle.direction, 0)
        }

        function test_recordDirectionKept() {
            appconfig.unLockSetter()
            appconfig.transTypeNumber = 3
            appconfig.transDirections = 8
            verify(appconfig.save())
            build()
            const dirBox = child("transitionDirectionComboBox")
            compare(child("transitionTypeComboBox").currentText, "Wipe")
            compare(dirBox.currentText, "Right to Left")
            compare(appconfig.transDirections, 8)
            compare(settingsSetup.storedRecord().transDirections, 8)
            // a later change of the record
            appconfig.transTypeNumber = 7
            compare(dirBox.currentText, "To Outside")
            appconfig.transDirections = 32
            compare(dirBox.currentText, "To Inside")
            compare(appconfig.transDirections, 32)
            // the record raised again keeps its direction
            appconfig.raiseAllPropertySignals()
            compare(dirBox.currentText, "To Inside")
            compare(appconfig.transDirections, 32)
        }

        function test_unknownTypeShowsNone() {
            appconfig.unLockSetter()
            appconfig.transTypeNumber = 55
            build()
            compare(child("transitionTypeComboBox").currentText, "None")
        }

        // the box shows an announced value bounded and rounded; the record keeps it as it was
        function test_announcedDurations_data() {
            return [
                { tag: "0 ms", property: "duration", box: "contentDuration", value: 0, shown: 0.1, stored: 0 },
                { tag: "90000000 ms", property: "duration", box: "contentDuration", value: 90000000, shown: 86400, stored: 90000000 },
                { tag: "32300 ms", property: "duration", box: "contentDuration", value: 32300, shown: 32.3, stored: 32300 },
                { tag: "7777 ms", property: "duration", box: "contentDuration", value: 7777, shown: 7.8, stored: 7777 },
                { tag: "transition 90000 ms", property: "transDuration", box: "transitionDuration", value: 90000, shown: 60, stored: 90000 },
                { tag: "transition 0 ms", property: "transDuration", box: "transitionDuration", value: 0, shown: 0.1, stored: 0 },
                { tag: "transition 1234 ms", property: "transDuration", box: "transitionDuration", value: 1234, shown: 1.2, stored: 1234 }
            ]
        }

        function test_announcedDurations(data) {
            build()
            const box = child(data.box)
            if (data.box === "contentDuration") {
                appconfig.duration = 10000
                compare(box.realValue, 10)
            } else {
                appconfig.transDuration = 1000
                compare(box.realValue, 1)
            }
            appconfig[data.property] = data.value
            compare(box.realValue, data.shown)
            compare(appconfig[data.property], data.stored)
            verify(appconfig.save())
            compare(settingsSetup.storedRecord()[data.property], data.stored)
        }

        function test_typedSecondsAreWholeMilliseconds() {
            build()
            child("contentDuration").realValue = 32.3
            compare(appconfig.duration, 32300)
            child("transitionDuration").realValue = 0.7
            compare(appconfig.transDuration, 700)
        }

        function test_tenthIncrements() {
            appconfig.unLockSetter()
            appconfig.duration = 10000
            appconfig.durationIncrementOnePerTenSec = false
            build()
            openBehavior()
            const box = child("contentDuration")
            const check = child("contentDurationOnePerTenSecondIncrementsCheckBox")
            compare(box.realValue, 10)
            mouseClick(check)
            verify(appconfig.durationIncrementOnePerTenSec)
            compare(box.realValue, 10)
            box.increase()
            compare(box.realValue, 10.1)
            compare(appconfig.duration, 10100)
            mouseClick(check)
            verify(!appconfig.durationIncrementOnePerTenSec)
            box.increase()
            compare(box.realValue, 11.1)
            compare(appconfig.duration, 11100)
        }

        function test_checkBoxesWrite_data() {
            return [
                { tag: "own duration", name: "videoPlaybackOwnDurationCheckBox", property: "videoUseOwnDuration" },
                { tag: "file name", name: "usingValueInFileNameCheckBox", property: "extractingDurationEmbeddedInName" },
                // the record announces no change of this one
                { tag: "no head transition", name: "checkbox_disableTransition", property: "disableHeadTransitionOnVideo", silent: true }
            ]
        }

        function test_checkBoxesWrite(data) {
            build()
            openBehavior()
            const check = child(data.name)
            compare(check.checked, appconfig[data.property])
            const before = appconfig[data.property]
            check.forceActiveFocus()
            verify(check.activeFocus)
            keyClick(Qt.Key_Space)
            compare(check.checked, !before)
            compare(appconfig[data.property], !before)
            if (data.silent)
                return
            appconfig[data.property] = before
            compare(check.checked, before)
        }

        function test_colourAndAngleWrite() {
            build()
            child("transitionTypeComboBox").currentIndex = 2
            const fields = child("transColorFields")
            appconfig.transColorText = "#336699"
            compare(fields.colorNameText, "#336699")
            verify(Qt.colorEqual(fields.color, "#336699"))
            child("transitionTypeComboBox").currentIndex = 9
            appconfig.transAngle = 45
            compare(child("transAngleControl").angle, 45)
            child("transAngleControl").writeAngle(90)
            compare(appconfig.transAngle, 90)
        }

        function test_disabledWhileReferringMain() {
            build()
            const page = child("configPageBehaviorContent")
            verify(page.enabled)
            appconfig.referMainSettings = true
            verify(!page.enabled)
            appconfig.referMainSettings = false
            verify(page.enabled)
        }

        function test_backgroundPressMovesFocus() {
            build()
            openBehavior()
            const page = child("configPageBehaviorContent")
            child("contentDuration").contentItem.forceActiveFocus()
            page.onBackgroundPressed()
            verify(child("contentDurationOnePerTenSecondIncrementsCheckBox").activeFocus)
            child("transitionDuration").contentItem.forceActiveFocus()
            page.onBackgroundPressed()
            verify(child("transitionDirectionComboBox").activeFocus)
        }

        function test_tabOrder_data() {
            return [
                { tag: "colour row hidden", row: 7, colour: false },
                { tag: "colour row shown", row: 2, colour: true }
            ]
        }

        function test_tabOrder(data) {
            build()
            openBehavior()
            child("transitionTypeComboBox").currentIndex = data.row
            let chain = [child("contentDuration").contentItem,
                         child("contentDurationOnePerTenSecondIncrementsCheckBox"),
                         child("videoPlaybackOwnDurationCheckBox"), child("usingValueInFileNameCheckBox"),
                         child("transitionTypeComboBox"), child("transitionDuration").contentItem,
                         child("transitionDirectionComboBox")]
            if (data.colour)
                chain = chain.concat([child("transColorFields").firstItem, child("transColorFields").lastItem])
            chain = chain.concat([child("checkbox_disableTransition"), child("startPreviewTransition"),
                                  child("contentDurationLabel")])
            child("configPageBehavior").configPageShown()
            verify(child("contentDurationLabel").activeFocus)
            for (let i = 0; i < chain.length; ++i) {
                keyClick(Qt.Key_Tab)
                verify(chain[i].activeFocus, "Tab step " + i)
            }
            for (let i = chain.length - 2; i >= 0; --i) {
                keyClick(Qt.Key_Backtab)
                verify(chain[i].activeFocus, "Backtab step " + i)
            }
        }

        // the runs themselves need the program's application engine (C++ test); "None" plays nothing
        function test_previewOfNoneChangesNothing() {
            build()
            openBehavior()
            const button = child("startPreviewTransition")
            const a = child("sample_A")
            const b = child("sample_B")
            compare(a.parent, b.parent)
            child("transitionTypeComboBox").currentIndex = 0
            button.clicked()
            wait(50)
            verify(button.enabled)
            compare(a.z, 0)
            compare(b.z, 0)
        }

        // every type and every direction of every type, as the closed boxes draw them (in
        // Japanese: tst_configpagebehavior_ja.qml, the names are translated once per process)
        function test_entriesFitTheirBoxes() {
            build()
            openBehavior()
            const clipped = Fit.clippedTransitionEntries(child("transitionTypeComboBox"),
                                                         child("transitionDirectionComboBox"))
            verify(clipped.length === 0, clipped.join("; "))
        }

        function test_rowSurvivesBuildRaiseAndClose() {
            const expected = row.writeRow(testCase)
            build()
            row.openAndClose(testCase, pane)
            row.verifyRow(testCase, expected, [])
        }
    }
}
