import QtQml

// Stands in for the application controller "manager" in the Quick tests. Members named "fake..."
// are the test's own; every other member must exist on the real controller (tst_qmlfakes).
QtObject {
    property int windowState: Qt.WindowNoState
    property int windowStates: Qt.WindowNoState
    property string currentMediaUri: ""
    property bool hasClipboardText: false

    signal quitAppInQml()
    signal showHideTopBottomBar(bool visiblity)
    signal hideSplashScreen()
    signal requestLoadConfigQml()
    signal requestShowConfig()
    signal requestChangePageToAbout()
    signal requestChangePageToHelp()
    signal requestMessageBox(string message, string type)
    signal messageCallbackFunctionChanged(string funcName)
    signal clipboardTextDataChanged(bool hasText)
    signal openSchedulerFailed()
    signal openSchedulerSucceeded()
    signal licenseTextGotten(string text)
    signal gettingLicenseTextFinished()

    property var fakeCalls: []
    property bool fakeQuitResult: true

    function fakeRecord(call) {
        fakeCalls = fakeCalls.concat([call])
    }

    function fakeCount(call) {
        return fakeCalls.filter(c => c === call).length
    }

    function fakeReset() {
        fakeCalls = []
        fakeQuitResult = true
        windowState = Qt.WindowNoState
        windowStates = Qt.WindowNoState
        currentMediaUri = ""
        hasClipboardText = false
    }

    function quitApp() {
        fakeRecord("quitApp")
        return fakeQuitResult
    }

    function setupScreen() {
        fakeRecord("setupScreen")
    }

    function start() {
        fakeRecord("start")
    }

    function onTopBarShowing() {
        fakeRecord("onTopBarShowing")
    }

    function onTopBarHidden() {
        fakeRecord("onTopBarHidden")
    }

    function onConfigShown() {
        fakeRecord("onConfigShown")
    }

    // a stable stand-in for the font's measured height
    function getFontHeight(font) {
        return font.pixelSize > 0 ? font.pixelSize * 1.25 : font.pointSize * 96 / 72 * 1.25
    }

    function getShortLicense() {
        return "Licence notice"
    }

    function getLicenseText() {
        fakeRecord("getLicenseText")
    }

    function pauseAllScreens() {
        fakeRecord("pauseAllScreens")
    }

    function startScreen(id) {
        fakeRecord("startScreen:" + id)
    }

    function stopScreen(id) {
        fakeRecord("stopScreen:" + id)
    }

    function pauseScreen(id) {
        fakeRecord("pauseScreen:" + id)
    }

    function toggleWindowState() {
        fakeRecord("toggleWindowState")
    }

    function callFunctionByName(funcName) {
        fakeRecord("callFunctionByName:" + funcName)
    }
}
