import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Universal
import QtTest
import Vistrela 2.0

// the controls are made in this visible host (a TestCase itself is not visible)
Item {
    id: host
    width: 600
    height: 400

    // the record's angle as the settings page holds it: bound in, written back on every change
    Component {
        id: boundComponent
        AngleComplex {
            property bool isChanging: false
            angle: appconfig ? appconfig.transAngle : 0
            onAngleChanged: {
                if (isChanging)
                    return
                isChanging = true
                if (appconfig)
                    appconfig.transAngle = angle
                isChanging = false
            }
        }
    }

    Component {
        id: plainComponent
        AngleComplex {}
    }

    TestCase {
        id: testCase
        name: "AngleComplex"
        when: windowShown

        function init() {
            verify(settingsSetup.publish())
        }

        function cleanup() {
            settingsSetup.unpublish()
        }

        function findObject(parent, objectName) {
            const children = parent.data !== undefined ? parent.data
                           : (parent.contentData !== undefined ? parent.contentData : [])
            for (let i = 0; i < children.length; ++i) {
                if (children[i].objectName === objectName)
                    return children[i]
                const found = findObject(children[i], objectName)
                if (found)
                    return found
            }
            return null
        }

        function parts(control) {
            return {
                box: findObject(control, "angleSpinBox"),
                image: findObject(control, "angleImage"),
                slider: findObject(control, "angleSlider"),
                menu: findObject(control, "angleDefinedMenu"),
                button: findObject(control, "angleDefinedButton")
            }
        }

        function menuItem(menu, value) {
            for (let i = 0; i < menu.count; ++i) {
                if (menu.itemAt(i).objectName === "angleMenuItem_" + value)
                    return menu.itemAt(i)
            }
            return null
        }

        function make(component) {
            const control = createTemporaryObject(component || plainComponent, host)
            verify(control)
            return control
        }

        function test_readers_data() {
            return [
                { tag: "45.7 direction 0", angle: 45.7, direction: 0, box: 45, icon: 45.7 },
                { tag: "45.7 direction 1", angle: 45.7, direction: 1, box: 45, icon: 225.7 },
                { tag: "0 direction 1", angle: 0, direction: 1, box: 0, icon: 180 },
                { tag: "360 direction 0", angle: 360, direction: 0, box: 360, icon: 360 },
            ]
        }

        function test_readers(data) {
            const control = make()
            const p = parts(control)
            control.direction = data.direction
            control.angle = data.angle
            compare(p.box.value, data.box)
            compare(p.box.displayText, data.box + "°")
            compare(p.image.rotation, data.icon)
            compare(p.slider.value, data.angle)
            compare(control.angle, data.angle)
        }

        function test_menu() {
            const control = make()
            control.direction = 1
            const p = parts(control)
            compare(p.menu.count, 17)
            compare(p.menu.width, 100)
            compare(p.menu.topMargin, 32)
            compare(p.menu.bottomMargin, 32)
            mouseClick(p.button)
            tryCompare(p.menu, "opened", true)
            const item = menuItem(p.menu, 135)
            verify(item)
            compare(item.text, "135°")
            compare(findObject(item.contentItem, "angleMenuImage").rotation, 135)
            mouseClick(item)
            compare(control.angle, 135)
            compare(p.image.rotation, 315)
            tryCompare(p.menu, "visible", false)
        }

        function test_typed_data() {
            return [
                { tag: "number", text: "50", expected: 50 },
                { tag: "with degree sign", text: "50°", expected: 50 },
                { tag: "above 360", text: "400", expected: 360 },
            ]
        }

        function test_typed(data) {
            const control = make()
            const box = parts(control).box
            box.contentItem.forceActiveFocus()
            box.contentItem.selectAll()
            for (const c of data.text)
                keyClick(c)
            keyClick(Qt.Key_Return)
            compare(control.angle, data.expected)
            compare(box.displayText, data.expected + "°")
        }

        function test_boxBounds() {
            const control = make()
            const box = parts(control).box
            control.angle = 360
            mouseClick(box.up.indicator)
            compare(control.angle, 360)
            control.angle = 0
            mouseClick(box.down.indicator)
            compare(control.angle, 0)
            mouseClick(box.up.indicator)
            compare(control.angle, 1)
        }

        function test_sliderDrag() {
            const control = make()
            const p = parts(control)
            const y = p.slider.height / 2
            mousePress(p.slider, p.slider.leftPadding, y)
            mouseMove(p.slider, p.slider.leftPadding + p.slider.availableWidth * 0.3337, y)
            mouseRelease(p.slider, p.slider.leftPadding + p.slider.availableWidth * 0.3337, y)
            verify(control.angle > 100 && control.angle < 140)
            verify(control.angle !== Math.floor(control.angle))
            compare(p.box.value, Math.floor(control.angle))
        }

        // every writer leaves the user's binding of angle in place
        function test_recordFollowedAfterEdits() {
            const control = make(boundComponent)
            const p = parts(control)
            appconfig.transAngle = 10
            compare(control.angle, 10)

            mouseClick(p.box.up.indicator)
            compare(control.angle, 11)
            compare(appconfig.transAngle, 11)
            appconfig.transAngle = 20
            compare(control.angle, 20)
            compare(p.box.value, 20)

            mouseClick(p.button)
            tryCompare(p.menu, "opened", true)
            mouseClick(menuItem(p.menu, 90))
            compare(appconfig.transAngle, 90)
            tryCompare(p.menu, "visible", false)
            appconfig.transAngle = 30
            compare(control.angle, 30)

            const y = p.slider.height / 2
            mouseClick(p.slider, p.slider.leftPadding + p.slider.availableWidth * 0.75, y)
            verify(appconfig.transAngle > 250 && appconfig.transAngle < 290)
            appconfig.transAngle = 40.5
            compare(control.angle, 40.5)
            compare(p.slider.value, 40.5)
            compare(p.image.rotation, 40.5)
        }

        function test_icon_data() {
            return [
                { tag: "light", theme: Universal.Light, source: "qrc:/images/angle_black.svg" },
                { tag: "dark", theme: Universal.Dark, source: "qrc:/images/angle_white.svg" },
            ]
        }

        function test_icon(data) {
            const control = make()
            control.Universal.theme = data.theme
            compare(control.angleIconSource, data.source)
            const image = parts(control).image
            tryCompare(image, "status", Image.Ready)
        }
    }
}
