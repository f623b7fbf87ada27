import QtQml
import QtQuick

// A settings row with every setting off its default, and the way the window builds, raises and
// closes the settings pane, so that a test can check that the pane and its pages keep every value
// of the row (in the live record and in the database). Needs the published settings objects
// ("settingsSetup.publish()") and a SettingsHost.
//
//     const expected = row.writeRow()              // every setting off its default, saved
//     const pane = row.buildPane(host)             // built as the window's loader builds it
//     row.openAndClose(testCase, pane)             // slide in, close button, slide out
//     row.verifyRow(testCase, expected, ["x"])     // all but "x" kept, live and stored
QtObject {
    id: fixture

    readonly property string panePath: "qrc:/qt/qml/Vistrela/qml_qt6/qml/Config.qml"

    // settings whose value in the row is the opposite of a new record's
    readonly property var flipped: [
        "topmost", "hideCursor", "muted", "autoStart", "durationIncrementOnePerTenSec",
        "videoUseOwnDuration", "navigationEnabled", "contrastAdjustmentBt2020", "normalWindowBehavior",
        "pdfOnlyFirstPage", "videoWidgetEnabled", "disableHeadTransitionOnVideo",
        "trackpadGestureResizing", "correctingImageOrientationWithExif", "expandVideoPlaybackBuffer",
        "shufflePlayback", "hideControlBarAtRegularIntervals", "referMainSettings",
        "keysRequiredToShowControlBar", "dataDirPathValidation", "windowPinning",
        "extractingDurationEmbeddedInName", "preventMonitorPowerOff", "usingSchedule", "usingFFmpeg",
        "holidayInSchedule", "enableLogging", "logFolderPathValidation", "scheduleFilePathValidation",
        "useDefaultScheduleFile", "useDefaultPathIfEmptySchedule", "logContentStart"
    ]

    // settings that the database row does not give back, by the record's own rules: kept
    // elsewhere (the main window's launch agent; the legacy file only), not stored, or switched
    // off whenever the row is read; only their live values are checked
    readonly property var mainStoredElsewhere: ["autoStart"]
    readonly property var notInRow: ["aspectMode", "normalWindowBehavior", "appFontFamily", "videoWidgetEnabled"]

    // the other settings, in the order they are written (the type before its direction)
    function chosenValues(folder) {
        return [
            ["themeStyle", 0],
            ["dataDirPath", folder],
            ["duration", 12300],
            ["aspectMode", Qt.IgnoreAspectRatio],
            ["backgroundColorText", "#123456"],
            ["transDuration", 1700],
            ["transTypeNumber", 7],
            ["transDirections", 32],
            ["transColorText", "#654321"],
            ["transAngle", 33.5],
            ["contentStretch", 1],
            ["windowRect", Qt.rect(40, 50, 640, 360)],
            ["windowState", Qt.WindowMaximized],
            ["httpCacheType", 2],
            ["motionEffectType", 2],
            ["motionEffectDirection", 9],
            ["motionEffectResizeType", 2],
            ["motionEffectScalingFactor", 1.35],
            ["name", "Fixture Window"],
            ["keysForToShowControlBar", Qt.ShiftModifier | Qt.AltModifier],
            ["directoryHierarchyDepth", 4],
            ["schedulePath", folder + "/fixture.qxscd"],
            ["logFolderPath", folder + "/FixtureLogs"],
            ["logRetentionDays", 9],
            ["appFontFamily", "Fixture Sans"]
        ]
    }

    function text(value) {
        return String(value)
    }

    // Writes the row into appconfig (unlocked) and saves it; returns { name: value as held, as text }.
    // Fails the test when a value is not off its default or the record does not take it.
    function writeRow(testCase) {
        appconfig.unLockSetter()
        const fresh = {}
        const values = {}
        for (const name of flipped) {
            fresh[name] = text(appconfig[name])
            values[name] = !appconfig[name]
        }
        const pairs = chosenValues(settingsSetup.settingsFolder())
        for (const pair of pairs) {
            fresh[pair[0]] = text(appconfig[pair[0]])
            values[pair[0]] = pair[1]
        }
        const expected = {}
        const order = flipped.concat(pairs.map(pair => pair[0]))
        for (const name of order) {
            appconfig[name] = values[name]
            // as text: a value type read from the record would follow later changes
            expected[name] = text(appconfig[name])
            testCase.verify(expected[name] !== fresh[name], name + " stays at its default " + fresh[name])
        }
        testCase.verify(appconfig.save())
        return expected
    }

    // The pane built in the host as the window's loader builds it: record saved and locked during
    // the build, then unlocked and every signal raised again; the pane invisible and sized to
    // the area between the bars. Without a record, only the pane.
    function buildPane(host) {
        const record = typeof appconfig !== "undefined" ? appconfig : null
        if (record) {
            record.save()
            record.lockSetter()
        }
        const pane = host.createInHost(panePath, {})
        if (pane) {
            pane.anchors.fill = undefined
            pane.width = Qt.binding(() => host.area.width)
            pane.height = Qt.binding(() => host.area.height)
            pane.visible = false
        }
        if (record) {
            record.unLockSetter()
            record.raiseAllPropertySignals()
        }
        return pane
    }

    // Slides the pane in, shows every page once, and closes it with its close button.
    function openAndClose(testCase, pane) {
        pane.showIn()
        testCase.tryCompare(pane, "x", 0, 2000)
        const list = testCase.findChild(pane, "categoryListView")
        for (let i = 1; i < list.count; ++i)
            list.currentIndex = i
        list.currentIndex = 0
        testCase.wait(250)
        testCase.mouseClick(testCase.findChild(pane, "closeConfigButton"))
        testCase.tryCompare(pane, "visible", false, 2000)
    }

    // The live record and the stored row hold the expected values, except the names in except;
    // one failure lists every value that was lost.
    function verifyRow(testCase, expected, except) {
        const skipped = except || []
        const stored = settingsSetup.storedRecord()
        const lost = []
        for (const name in expected) {
            if (skipped.indexOf(name) >= 0)
                continue
            if (text(appconfig[name]) !== expected[name])
                lost.push(name + " live " + text(appconfig[name]) + " != " + expected[name])
            if (notInRow.indexOf(name) >= 0 || (mainStoredElsewhere.indexOf(name) >= 0 && !appconfig.isSubType))
                continue
            if (text(stored[name]) !== expected[name])
                lost.push(name + " stored " + text(stored[name]) + " != " + expected[name])
        }
        testCase.verify(lost.length === 0, lost.join("; "))
    }
}
