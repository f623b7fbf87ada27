import QtQuick
import QtQuick.Controls
import QtTest
import Vistrela 2.0
import ".."

// Screenshots of the spin box, combo box, colour row and angle editor in both themes, on the
// program's real settings objects, kept as test artefacts. They need a real window (Xvfb); on
// any other platform the test is skipped.
Item {
    id: root
    width: 800
    height: 600

    SettingsHost {
        id: host
        anchors.fill: parent
    }

    ColorPicker {
        id: colorPickerCommon
        parent: host.area
        anchors.fill: parent
        visible: false
    }

    Component {
        id: controlsComponent
        Column {
            property alias spinBox: spinBox
            property alias comboBox: comboBox
            property alias colorFields: colorFields
            property alias angleControl: angleControl

            x: 20
            y: 20
            spacing: 16

            SpinBoxF {
                id: spinBox
                editable: true
                decimals: 1
                realFrom: 0.1
                realTo: 86400.0
                realStepSize: 1
                realValue: 10.0
            }
            JovComboBox {
                id: comboBox
                model: transTypeModel
            }
            ColorFields {
                id: colorFields
                textColor: Utils.getThemeForegroundColor()
                color: appconfig ? appconfig.transColor : "#000000"
                colorNameText: appconfig ? appconfig.transColorText : "#000000"
            }
            AngleComplex {
                id: angleControl
                angle: 45.7
                direction: 0
            }
        }
    }

    TestCase {
        id: testCase
        name: "ControlShots"
        when: windowShown

        function initTestCase() {
            verify(settingsSetup.publish())
        }

        function cleanupTestCase() {
            settingsSetup.unpublish()
        }

        function test_screenshot_data() {
            return [
                { tag: "dark", themeStyle: 1 },
                { tag: "light", themeStyle: 0 }
            ]
        }

        function test_screenshot(data) {
            if (Qt.platform.pluginName !== "xcb")
                skip("screenshots are taken on a real window only")
            appconfig.themeStyle = data.themeStyle
            appconfig.transColorText = "#3a7bd5"
            compare(Utils.isDarkTheme, data.themeStyle === 1)
            const controls = createTemporaryObject(controlsComponent, host.area)
            verify(controls)
            verify(controls.comboBox.implicitWidth > 64)
            controls.Window.window.update()
            waitForRendering(controls)
            const image = grabImage(root)
            const path = settingsSetup.artefactPath("controls_" + data.tag + ".png")
            image.save(path)
            // the swatch shows the record's colour
            const swatch = controls.colorFields.backgroundColorRect
            const centre = swatch.mapToItem(root, swatch.width / 2, swatch.height / 2)
            verify(Qt.colorEqual(image.pixel(centre.x, centre.y), "#3a7bd5"),
                   String(image.pixel(centre.x, centre.y)))
            compare(controls.angleControl.angleIconSource,
                    data.themeStyle === 1 ? "qrc:/images/angle_white.svg" : "qrc:/images/angle_black.svg")
            console.info("screenshot:", path)
        }
    }
}
