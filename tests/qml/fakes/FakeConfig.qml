import QtQml

// Stands in for the settings record "appconfig" in the Quick tests. Members named "fake..." are
// the test's own; every other member must exist on the real record (tst_qmlfakes).
QtObject {
    property int themeStyle: 1
    property string appFontFamily: "Fake Sans"
    property int windowState: Qt.WindowNoState
    property string name: ""
    property bool windowPinning: false
    property bool navigationEnabled: false

    signal windowRectChanged(rect rect)

    property var fakeCalls: []

    function fakeRecord(call) {
        fakeCalls = fakeCalls.concat([call])
    }

    function fakeReset() {
        fakeCalls = []
        themeStyle = 1
        appFontFamily = "Fake Sans"
        windowState = Qt.WindowNoState
        name = ""
        windowPinning = false
        navigationEnabled = false
    }

    function save() {
        fakeRecord("save")
        return true
    }

    function lockSetter() {
        fakeRecord("lockSetter")
    }

    function unLockSetter() {
        fakeRecord("unLockSetter")
    }

    function raiseAllPropertySignals() {
        fakeRecord("raiseAllPropertySignals")
    }
}
