import QtQuick
import QtQuick.Controls.Universal
import QtTest
import com.morvane.MotionEffect 1.0
import Vistrela 2.0
import "fakes"

// The Motion Effect page in the settings pane, on the real record and the real preview image.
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
        name: "ConfigPageMotionEffect"
        when: windowShown

        property var pane: null
        property var frameHost: null

        function init() {
            verify(settingsSetup.publish())
            fakeManager.fakeReset()
            testSetup.setContextObject("manager", fakeManager)
        }

        function cleanup() {
            if (pane)
                pane.destroy()
            pane = null
            if (frameHost)
                frameHost.destroy()
            frameHost = null
            wait(0)
            testSetup.setContextObject("manager", null)
            settingsSetup.unpublish()
        }

        function child(name) {
            // the page's own frame first: the Behavior page has a preview frame too
            const frame = findChild(pane, "configPageMotionEffect")
            let item = frame ? findChild(frame, name) : null
            if (!item)
                item = findChild(pane, name)
            verify(item, name)
            return item
        }

        // scrolls the page so that the item can be clicked, then clicks it
        function click(name) {
            const item = child(name)
            const flick = child("configPageMotionEffect")
            const y = item.mapToItem(flick.contentItem, 0, 0).y
            flick.contentY = Math.max(0, Math.min(y - 100, flick.contentHeight - flick.height))
            wait(20)
            mouseClick(item)
        }

        // stores the values unlocked, then builds the pane as the window does
        function buildWith(type, direction, resize, factor) {
            appconfig.unLockSetter()
            appconfig.motionEffectType = type
            appconfig.motionEffectDirection = direction
            appconfig.motionEffectResizeType = resize
            appconfig.motionEffectScalingFactor = factor
            verify(appconfig.save())
            pane = row.buildPane(host)
            verify(pane)
        }

        function openPage() {
            pane.showIn()
            tryCompare(pane, "x", 0, 2000)
            child("categoryListView").currentIndex = 3
            tryCompare(child("configPageMotionEffect"), "opacity", 1, 1000)
        }

        function stored() {
            return [appconfig.motionEffectType, appconfig.motionEffectDirection, appconfig.motionEffectResizeType]
        }

        function storedRow() {
            const record = settingsSetup.storedRecord()
            return [record.motionEffectType, record.motionEffectDirection, record.motionEffectResizeType]
        }

        function test_build_data() {
            return [
                { tag: "None", values: [0, 5, 2, 1.5], expected: [0, 5, 2], factor: 1.5 },
                { tag: "Move/Center", values: [2, 0, 1, 1.2], expected: [2, 2, 1], factor: 1.2 },
                { tag: "Random", values: [99, 9, 1, 1.2], expected: [99, 16, 99], factor: 1.2 },
                { tag: "Move/TopRight/Shrink/2.5", values: [2, 9, 2, 2.5], expected: [2, 9, 2], factor: 2.5 },
                { tag: "Scale/Random point", values: [1, 16, 99, 3], expected: [1, 16, 99], factor: 3 }
            ]
        }

        function test_build(data) {
            buildWith(data.values[0], data.values[1], data.values[2], data.values[3])
            compare(stored(), data.expected)
            compare(appconfig.motionEffectScalingFactor, data.factor)
            const box = child("spinBox_ScalingFactor")
            compare(box.realValue, data.factor)
            compare(box.displayText, Number(data.factor).toLocaleString(box.locale, "f", 2))
            const none = data.values[0] === 0
            compare(child("checkbox_UseMotionEffect").checked, !none)
            compare(child("mainLayout").enabled, !none)
            compare(child("previewRow").opacity, none ? 0.1 : 1.0)
            if (none) {
                compare(child("label_EffectType").text, "Direction")
                verify(!child("radioButton_EffectType_Scale").checked)
                verify(!child("radioButton_EffectType_Move").checked)
                verify(!child("radioButton_EffectType_Random").checked)
            }
            // the close stores what the build left
            openPage()
            mouseClick(child("closeConfigButton"))
            tryCompare(pane, "visible", false, 2000)
            compare(storedRow(), data.expected)
        }

        function test_useOnNoneRecord() {
            buildWith(0, 9, 2, 2.0)
            openPage()
            mouseClick(child("checkbox_UseMotionEffect"))
            compare(stored(), [1, 0, 1])
            verify(child("radioButton_EffectType_Scale").checked)
            verify(child("radioButton_Resize_Enlarge").checked)
            compare(child("comboBox_Direction").currentText, "Center")
            compare(child("label_EffectType").text, "Reffrence Point")
            mouseClick(child("checkbox_UseMotionEffect"))
            compare(appconfig.motionEffectType, 0)
            compare(appconfig.motionEffectScalingFactor, 1.2)
            compare(child("spinBox_ScalingFactor").realValue, 1.2)
        }

        function test_scaleThenMove_data() {
            return [
                { tag: "Top Left", point: "Top Left", expected: 10 },
                { tag: "Center", point: "Center", expected: 2 }
            ]
        }

        function test_scaleThenMove(data) {
            buildWith(1, 0, 1, 1.2)
            openPage()
            const box = child("comboBox_Direction")
            box.currentIndex = box.find(data.point)
            box.activated(box.currentIndex)
            mouseClick(child("radioButton_EffectType_Move"))
            compare(appconfig.motionEffectType, 2)
            compare(appconfig.motionEffectDirection, data.expected)
            compare(box.currentValue, data.expected)
            compare(child("label_EffectType").text, "Direction")
            verify(!child("lablel_ResizeType").enabled)
        }

        function test_randomType() {
            buildWith(1, 8, 1, 1.2)
            openPage()
            mouseClick(child("radioButton_EffectType_Random"))
            compare(stored(), [99, 16, 99])
            compare(child("comboBox_Direction").count, 1)
            verify(!child("directionRow").enabled)
            verify(!child("resizeTypeRow").enabled)
            // the radios keep following the record
            mouseClick(child("radioButton_EffectType_Scale"))
            compare(child("comboBox_Direction").currentText, "Random")
            verify(!child("resizeTypeRow").enabled)
            appconfig.motionEffectResizeType = 2
            verify(child("radioButton_Resize_Shrink").checked)
            verify(!child("radioButton_Resize_Random").checked)
        }

        function test_randomPointThenBottom() {
            buildWith(1, 0, 1, 1.2)
            openPage()
            const box = child("comboBox_Direction")
            box.currentIndex = box.find("Random")
            box.activated(box.currentIndex)
            compare(appconfig.motionEffectResizeType, 99)
            verify(child("radioButton_Resize_Random").checked)
            verify(!child("resizeTypeRow").enabled)
            box.currentIndex = box.find("Bottom")
            box.activated(box.currentIndex)
            compare(appconfig.motionEffectDirection, 4)
            verify(child("resizeTypeRow").enabled)
            verify(child("radioButton_Resize_Random").checked)
            appconfig.motionEffectResizeType = 1
            verify(child("radioButton_Resize_Enlarge").checked)
        }

        function test_factorSteps() {
            buildWith(1, 0, 1, 1.2)
            openPage()
            const box = child("spinBox_ScalingFactor")
            box.increase()
            compare(box.displayText, "1.30")
            compare(appconfig.motionEffectScalingFactor, 1.3)
            click("button_ResetToDefault")
            compare(box.realValue, 1.2)
            compare(appconfig.motionEffectScalingFactor, 1.2)
            click("checkBox_ScalinFactorMicroStep")
            box.increase()
            compare(box.displayText, "1.21")
            compare(appconfig.motionEffectScalingFactor, 1.21)
            box.decrease()
            box.decrease()
            compare(box.realValue, 1.19)
        }

        function test_typedFactor_data() {
            return [
                { tag: "12", typed: "12", expected: 10, shown: "10.00" },
                { tag: "0.5", typed: "0.5", expected: 1.01, shown: "1.01" },
                { tag: "3.25", typed: "3.25", expected: 3.25, shown: "3.25" }
            ]
        }

        function test_typedFactor(data) {
            buildWith(1, 0, 1, 1.2)
            openPage()
            const box = child("spinBox_ScalingFactor")
            box.contentItem.forceActiveFocus()
            box.contentItem.selectAll()
            for (const c of data.typed)
                keyClick(c)
            // a press in the pane ends the edit
            child("configPageMotionEffectContent").onBackgroundPressed()
            verify(child("checkBox_ScalinFactorMicroStep").activeFocus)
            compare(box.realValue, data.expected)
            compare(box.displayText, data.shown)
            compare(appconfig.motionEffectScalingFactor, data.expected)
        }

        // a factor beyond the bounds shows as the nearer one and stays in the record until the user
        // changes the box
        function test_announcedFactorBounded() {
            buildWith(1, 0, 1, 1.2)
            const box = child("spinBox_ScalingFactor")
            appconfig.motionEffectScalingFactor = 25
            compare(box.realValue, 10)
            compare(appconfig.motionEffectScalingFactor, 25)
            appconfig.motionEffectScalingFactor = 0.5
            compare(box.realValue, 1.01)
            compare(appconfig.motionEffectScalingFactor, 0.5)
            openPage()
            box.increase()
            compare(box.displayText, "1.11")
            compare(appconfig.motionEffectScalingFactor, 1.11)
        }

        function test_preview() {
            buildWith(99, 16, 99, 1.5)
            openPage()
            const start = child("button_StartPreview")
            const image = child("previewImage")
            child("spinBox_duration").value = 1
            click("button_StartPreview")
            verify(image.running)
            verify(!start.enabled)
            const type = child("label_CurrentEffectType")
            // each value that changed flashes cyan, then fades back to the blue
            const blue = child("currentEffectInfoLayout").valueColor
            verify(!Qt.colorEqual(type.color, blue))
            verify(!Qt.colorEqual(child("label_CurrentDirection").color, blue))
            verify(type.text === "Scale" || type.text === "Move", type.text)
            verify(child("label_CurrentDirection").text !== "Random")
            verify(child("label_CurrentDirection").text !== "")
            if (type.text === "Scale")
                verify(["Enlarge", "Shrink"].indexOf(child("label_CurrentResizeDirection").text) >= 0)
            else
                compare(child("label_CurrentResizeDirection").text, "")
            verify(child("currentEffectInfoLayout").fontSize > 0)
            verify(type.font.pointSize > 0)
            verify(child("previewDurationNote").font.pointSize > 0)
            click("button_Reset")
            verify(!image.running)
            verify(start.enabled)
            compare(image.motionScale, 1)
            click("button_StartPreview")
            verify(!start.enabled)
            tryCompare(start, "enabled", true, 3000)
            verify(Qt.colorEqual(type.color, blue))
        }

        function test_withoutRecord() {
            testSetup.setContextObject("appconfig", null)
            const writes = settingsSetup.databaseWrites()
            frameHost = host.createInHost(Qt.resolvedUrl("PageFrameHost.qml"), { page: "ConfigPageMotionEffect" })
            verify(frameHost)
            const find = name => {
                const item = findChild(frameHost, name)
                verify(item, name)
                return item
            }
            verify(find("configPageMotionEffectContent").enabled)
            verify(!find("checkbox_UseMotionEffect").checked)
            compare(find("spinBox_ScalingFactor").realValue, 1.2)
            verify(find("radioButton_Resize_Enlarge").checked)
            compare(find("comboBox_Direction").count, 10)
            mouseClick(find("checkbox_UseMotionEffect"))
            verify(find("radioButton_EffectType_Scale").checked)
            verify(find("radioButton_Resize_Enlarge").checked)
            // the preview's type stays None: a start plays nothing
            const image = find("previewImage")
            image.start()
            verify(!image.running)
            compare(image.motionScale, 1)
            compare(settingsSetup.databaseWrites(), writes)
        }

        function test_focusAndPresses() {
            buildWith(1, 0, 1, 1.2)
            openPage()
            child("configPageMotionEffect").configPageShown()
            verify(child("checkbox_UseMotionEffect").activeFocus)
            child("spinBox_duration").contentItem.forceActiveFocus()
            child("configPageMotionEffectContent").onBackgroundPressed()
            verify(child("checkbox_UseMotionEffect").activeFocus)
        }

        function test_tabOrder() {
            buildWith(1, 1, 1, 1.2)
            openPage()
            const chain = ["checkbox_UseMotionEffect", "radioButton_EffectType_Scale", "radioButton_EffectType_Move",
                           "radioButton_EffectType_Random", "spinBox_ScalingFactor",
                           "checkBox_ScalinFactorMicroStep", "button_ResetToDefault", "comboBox_Direction",
                           "radioButton_Resize_Enlarge", "radioButton_Resize_Shrink", "radioButton_Resize_Random",
                           "button_StartPreview", "button_Reset", "spinBox_duration"]
            child(chain[0]).forceActiveFocus()
            for (let i = 1; i < chain.length; ++i) {
                keyClick(Qt.Key_Tab)
                verify(child(chain[i]).activeFocus, "Tab to " + chain[i])
            }
            // the duration box leads back to the check box
            keyClick(Qt.Key_Tab)
            verify(child(chain[0]).activeFocus, "Tab to " + chain[0])
            child("spinBox_duration").forceActiveFocus()
            for (let i = chain.length - 2; i >= 0; --i) {
                keyClick(Qt.Key_Backtab)
                verify(child(chain[i]).activeFocus, "Backtab to " + chain[i])
            }
        }

        function test_disabledWhileReferringMain() {
            buildWith(1, 0, 1, 1.2)
            const page = child("configPageMotionEffectContent")
            verify(page.enabled)
            appconfig.referMainSettings = true
            verify(!page.enabled)
            appconfig.referMainSettings = false
            verify(page.enabled)
        }

        function test_previewFrameProportions() {
            buildWith(1, 0, 1, 1.2)
            openPage()
            const frame = child("previewFrame")
            verify(frame.width > 0)
            fuzzyCompare(frame.height / frame.width, host.pane.height / host.pane.width, 0.01)
        }

        function test_rowSurvivesBuildRaiseAndClose() {
            const expected = row.writeRow(testCase)
            pane = row.buildPane(host)
            row.openAndClose(testCase, pane)
            row.verifyRow(testCase, expected, [])
        }
    }
}
