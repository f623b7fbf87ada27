import QtQuick
import QtQuick.Controls.Universal
import QtTest
import Vistrela 2.0
import "fakes"

// The Basic page on the program's real settings record and back end: path fields with their
// checks, immediate saves, sub-window options and the logging block.
Item {
    id: root
    width: 800
    height: 900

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
        name: "ConfigPageBasic"
        when: windowShown

        property var pane: null
        property var page: null

        SignalSpy {
            id: answers
            target: typeof configManager !== "undefined" ? configManager : null
            signalName: "directoryPathValidated"
        }
        property int writesPerSave: 1

        function init() {
            verify(settingsSetup.publish())
            fakeManager.fakeReset()
            testSetup.setContextObject("manager", fakeManager)
        }

        function cleanup() {
            if (pane)
                pane.destroy()
            pane = null
            page = null
            wait(0)
            testSetup.setContextObject("manager", null)
            settingsSetup.unpublish()
            Utils.theme = Universal.Dark
        }

        function build() {
            pane = row.buildPane(host)
            verify(pane)
            page = findChild(pane, "configPageBasicContent")
            verify(page)
            pane.showIn()
            tryCompare(pane, "x", 0, 2000)
            // the builds's own saves are over; one save writes this many rows
            const before = settingsSetup.databaseWrites()
            appconfig.save()
            writesPerSave = settingsSetup.databaseWrites() - before
            verify(writesPerSave > 0)
            return page
        }

        function child(name) {
            return findChild(page, name)
        }

        function savesSince(writes) {
            return (settingsSetup.databaseWrites() - writes) / writesPerSave
        }

        function makeFolder(name) {
            const path = settingsSetup.settingsFolder() + "/" + name
            verify(settingsSetup.makeFolder(path))
            return path
        }

        function test_folderChecks() {
            const good = settingsSetup.settingsFolder()
            appconfig.dataDirPath = good
            appconfig.dataDirPathValidation = true
            build()
            const field = child("dataFolderTextField")
            const caution = child("folderCautionImage")
            compare(field.text, good)
            tryCompare(caution, "visible", false)
            // refused at once, before any worker answers; the record keeps the last good folder
            for (const bad of ["", "/", "Pictures"]) {
                field.text = "x"
                field.text = bad
                verify(caution.visible, bad)
                compare(appconfig.dataDirPath, good)
            }
            // a valid folder is stored when its answer comes while the field still shows it
            const other = makeFolder("other")
            field.text = other
            tryCompare(appconfig, "dataDirPath", other)
            compare(caution.visible, false)
            // a late answer for an older text changes nothing
            field.text = "/a"
            field.text = "/ab"
            wait(200)
            const shown = caution.visible
            configManager.directoryPathValidated("/a", true, field)
            compare(appconfig.dataDirPath, other)
            compare(caution.visible, shown)
            configManager.directoryPathValidated("/a", false, field)
            compare(caution.visible, shown)
            // an answer for the current text counts, whoever emitted it
            configManager.directoryPathValidated("/ab", true, field)
            compare(appconfig.dataDirPath, "/ab")
        }

        // a folder typed key by key with the check on: every prefix's answer arrives while the field
        // shows it, and still the record takes only the text the user settles on, when it passed
        function test_typedFolderStoresOnlyTheSettledText_data() {
            const rows = []
            for (const field of ["dataFolderTextField", "logFolderTextField"]) {
                for (const last of ["content", "nothere"]) {
                    for (const settle of ["Return", "pane closed"])
                        rows.push({ tag: [field, last, settle].join(", "), field: field, last: last, settle: settle })
                }
            }
            return rows
        }

        function test_typedFolderStoresOnlyTheSettledText(data) {
            const log = data.field === "logFolderTextField"
            const property = log ? "logFolderPath" : "dataDirPath"
            const old = makeFolder("old")
            makeFolder("run2/content")
            const typed = settingsSetup.settingsFolder() + "/run2/" + data.last
            appconfig.enableLogging = true
            appconfig[property] = old
            build()
            const field = child(data.field)
            compare(field.text, old)
            const taken = []
            const follow = () => taken.push(appconfig[property])
            appconfig[property + "Changed"].connect(follow)
            answers.clear()
            field.forceActiveFocus()
            field.selectAll()
            keyClick(Qt.Key_Backspace)
            for (const c of typed) {
                keyClick(c)
                const shown = field.text
                tryVerify(() => answers.count > 0 && answers.signalArguments[answers.count - 1][0] === shown,
                          5000, "the answer for " + shown)
            }
            compare(field.text, typed)
            compare(taken, [], "nothing stored while typing")
            compare(appconfig[property], old)
            if (data.settle === "Return") {
                keyClick(Qt.Key_Return)
            } else {
                mouseClick(findChild(pane, "closeConfigButton"))
                tryCompare(pane, "visible", false, 2000)
            }
            const expected = data.last === "content" ? typed : old
            compare(appconfig[property], expected)
            compare(taken, data.last === "content" ? [typed] : [])
            if (data.settle !== "Return")
                compare(settingsSetup.storedRecord()[property], expected)
            appconfig[property + "Changed"].disconnect(follow)
        }

        function test_checkOffStoresEveryText() {
            appconfig.dataDirPath = settingsSetup.settingsFolder()
            build()
            const field = child("dataFolderTextField")
            const check = child("dataDirPathValidation")
            field.text = "/nowhere"
            tryCompare(child("folderCautionImage"), "visible", true)
            check.checked = false
            compare(appconfig.dataDirPathValidation, false)
            compare(child("folderCautionImage").visible, false)
            // switching off stores nothing; the next change stores at once
            compare(appconfig.dataDirPath, settingsSetup.settingsFolder())
            field.text = "Pictures"
            compare(appconfig.dataDirPath, "Pictures")
            field.clear()
            compare(appconfig.dataDirPath, "")
            check.checked = true
            verify(child("folderCautionImage").visible)
        }

        function test_folderFollowsRecordOnlyUnfocused() {
            build()
            const field = child("dataFolderTextField")
            appconfig.dataDirPath = "/first"
            compare(field.text, "/first")
            field.forceActiveFocus()
            field.text = "/typing"
            appconfig.dataDirPath = "/second"
            compare(field.text, "/typing")
            child("dataFolderChooserButton").forceActiveFocus()
            appconfig.dataDirPath = "/third"
            compare(field.text, "/third")
        }

        function test_chooserAndPaste() {
            build()
            const field = child("dataFolderTextField")
            const folder = makeFolder("chosen")
            child("dataFolderChooserButton").setDataFolderPath(folder)
            compare(field.text, folder)
            tryCompare(appconfig, "dataDirPath", folder)
            const paste = child("dataFolderPasteButton")
            compare(paste.visible, false)
            fakeManager.hasClipboardText = true
            compare(paste.visible, true)
            fakeManager.hasClipboardText = false
            compare(paste.visible, false)
        }

        function test_saves_data() {
            return [
                { tag: "theme system", act: p => mouseClick(findChild(p, "themeCheckBoxSystem")),
                  name: "themeStyle", value: 2, saves: 1 },
                { tag: "theme light", act: p => mouseClick(findChild(p, "themeCheckBoxLight")),
                  name: "themeStyle", value: 0, saves: 1 },
                { tag: "random", act: p => mouseClick(findChild(p, "orderCheckBoxShuffle")),
                  name: "shufflePlayback", value: true, saves: 1 },
                { tag: "depth step", act: p => { findChild(p, "folderHierarchyDepthSpinBox").forceActiveFocus(); keyClick(Qt.Key_Up) },
                  name: "directoryHierarchyDepth", value: 2, saves: 1 },
                { tag: "logging", act: p => mouseClick(findChild(p, "loggingCheckBox")),
                  name: "enableLogging", value: true, saves: 0 },
                { tag: "retention", act: p => findChild(p, "logRetentionDaysSpinBox").increase(),
                  name: "logRetentionDays", value: 32, saves: 0 },
                { tag: "content start", act: p => mouseClick(findChild(p, "logContentStartCheckBox")),
                  name: "logContentStart", value: true, saves: 0 }
            ]
        }

        function test_saves(data) {
            build()
            if (data.name === "enableLogging" || data.name === "logRetentionDays" || data.name === "logContentStart") {
                child("loggingCheckBox").checked = data.name !== "enableLogging"
                tryCompare(child("logFolderArea"), "height", data.name === "enableLogging" ? 0
                           : child("logFolderArea").implicitHeight)
                wait(250)
            }
            const writes = settingsSetup.databaseWrites()
            data.act(page)
            compare(appconfig[data.name], data.value)
            compare(savesSince(writes), data.saves)
            if (data.saves > 0)
                compare(settingsSetup.storedRecord()[data.name], data.value)
        }

        // the box bounds a depth from the record for display; only a user's step stores
        function test_depthFromRecordStoresNothing() {
            appconfig.directoryHierarchyDepth = 3
            build()
            const box = child("folderHierarchyDepthSpinBox")
            const writes = settingsSetup.databaseWrites()
            appconfig.directoryHierarchyDepth = 15
            compare(box.value, 10)
            compare(appconfig.directoryHierarchyDepth, 15)
            appconfig.directoryHierarchyDepth = 4
            compare(box.value, 4)
            compare(appconfig.directoryHierarchyDepth, 4)
            compare(savesSince(writes), 0)
        }

        function test_systemFromRecordSavesAgain() {
            build()
            const writes = settingsSetup.databaseWrites()
            appconfig.themeStyle = 2
            verify(child("themeCheckBoxSystem").checked)
            compare(savesSince(writes), 1)
        }

        function test_referMain() {
            appconfig.id = "WID000000011"
            appconfig.save()
            build()
            const box = child("referMainSettingsCheckBox")
            verify(box.visible)
            verify(child("automaticStartupByMainWindowCheckBox").visible)
            // a change from the record: no save, no reload
            let writes = settingsSetup.databaseWrites()
            appconfig.referMainSettings = true
            verify(box.checked)
            appconfig.duration = 4300
            wait(700)
            compare(savesSince(writes), 0)
            compare(appconfig.duration, 4300)
            appconfig.referMainSettings = false
            appconfig.save()
            // a click: one save, then a reload 500 ms later
            appconfig.duration = 5000
            appconfig.save()
            writes = settingsSetup.databaseWrites()
            mouseClick(box)
            compare(appconfig.referMainSettings, true)
            compare(savesSince(writes), 1)
            compare(settingsSetup.storedRecord().referMainSettings, true)
            // not stored: the reload replaces it (with the main window's value, since it now refers to it)
            appconfig.duration = 7700
            wait(300)
            compare(appconfig.duration, 7700)
            tryVerify(() => appconfig.duration !== 7700, 1500)
        }

        function test_autoStartSavesAtOnce() {
            appconfig.id = "WID000000011"
            appconfig.save()
            build()
            mouseClick(child("automaticStartupByMainWindowCheckBox"))
            compare(appconfig.autoStart, true)
            compare(settingsSetup.storedRecord().autoStart, true)
        }

        function test_mainWindowHidesSubOptions() {
            build()
            compare(child("referMainSettingsCheckBox").visible, false)
            compare(child("automaticStartupByMainWindowCheckBox").visible, false)
        }

        function test_tabOrder_data() {
            return [
                { tag: "main, empty clipboard", sub: false, clip: false, random: false,
                  order: ["themeCheckBoxLight", "themeCheckBoxDark", "themeCheckBoxSystem", "dataFolderTextField",
                          "dataFolderChooserButton", "dataDirPathValidation", "orderCheckBoxName",
                          "folderHierarchyDepthSpinBox", "orderCheckBoxShuffle", "loggingCheckBox"] },
                { tag: "sub, clipboard", sub: true, clip: true, random: false,
                  order: ["dataFolderChooserButton", "dataFolderPasteButton", "dataDirPathValidation",
                          "orderCheckBoxName", "folderHierarchyDepthSpinBox", "orderCheckBoxShuffle",
                          "referMainSettingsCheckBox", "automaticStartupByMainWindowCheckBox", "loggingCheckBox"] },
                { tag: "random chosen", sub: false, clip: false, random: true,
                  order: ["orderCheckBoxName", "orderCheckBoxShuffle", "loggingCheckBox"] }
            ]
        }

        function focused(name) {
            const item = child(name)
            return item.activeFocus || (item.contentItem && item.contentItem.activeFocus)
        }

        function test_tabOrder(data) {
            if (data.sub) {
                appconfig.id = "WID000000011"
                appconfig.save()
            }
            appconfig.shufflePlayback = data.random
            fakeManager.hasClipboardText = data.clip
            build()
            child(data.order[0]).forceActiveFocus()
            for (let i = 1; i < data.order.length; ++i) {
                keyClick(Qt.Key_Tab)
                verify(focused(data.order[i]), "Tab to " + data.order[i])
            }
        }

        function test_backtabAndArrows() {
            build()
            child("themeCheckBoxSystem").forceActiveFocus()
            keyClick(Qt.Key_Backtab)
            verify(focused("themeCheckBoxDark"))
            keyClick(Qt.Key_Left)
            verify(focused("themeCheckBoxLight"))
            keyClick(Qt.Key_Right)
            verify(focused("themeCheckBoxDark"))
            child("orderCheckBoxShuffle").forceActiveFocus()
            keyClick(Qt.Key_Backtab)
            verify(focused("folderHierarchyDepthSpinBox"))
            keyClick(Qt.Key_Backtab)
            verify(focused("orderCheckBoxName"))
            keyClick(Qt.Key_Right)
            verify(focused("orderCheckBoxShuffle"))
            keyClick(Qt.Key_Left)
            verify(focused("orderCheckBoxName"))
        }

        function test_backgroundPressMovesFocus() {
            build()
            child("dataFolderTextField").forceActiveFocus()
            findChild(pane, "configPageContainer").containerPressed()
            verify(child("dataFolderChooserButton").activeFocus)
            child("folderHierarchyDepthSpinBox").forceActiveFocus()
            findChild(pane, "configPageContainer").containerPressed()
            verify(child("orderCheckBoxShuffle").activeFocus)
        }

        function test_randomDisablesDepth() {
            appconfig.directoryHierarchyDepth = 3
            build()
            mouseClick(child("orderCheckBoxShuffle"))
            compare(child("folderHierarchyDepthSpinBox").enabled, false)
            compare(appconfig.directoryHierarchyDepth, 3)
            mouseClick(child("orderCheckBoxName"))
            compare(child("folderHierarchyDepthSpinBox").enabled, true)
            compare(child("folderHierarchyDepthSpinBox").value, 3)
            child("folderHierarchyDepthSpinBox").value = 12
            compare(child("folderHierarchyDepthSpinBox").value, 10)
        }

        function test_logFolder() {
            appconfig.enableLogging = true
            appconfig.logFolderPathValidation = true
            const good = makeFolder("logs")
            appconfig.logFolderPath = good
            build()
            const field = child("logFolderTextField")
            const caution = child("logFolderCautionImage")
            compare(field.text, good)
            field.clear()
            verify(caution.visible)
            compare(appconfig.logFolderPath, good)
            field.text = "Logs"
            verify(caution.visible)
            field.text = "/"
            verify(caution.visible)
            const other = makeFolder("logs2")
            field.text = other
            tryCompare(appconfig, "logFolderPath", other)
            compare(caution.visible, false)
            // check off: hides the mark, stores nothing until the next change
            field.text = "/missing/folder"
            tryCompare(caution, "visible", true)
            child("logFolderPathValidationCheckBox").checked = false
            compare(caution.visible, false)
            compare(appconfig.logFolderPathValidation, false)
            compare(appconfig.logFolderPath, other)
            field.clear()
            compare(appconfig.logFolderPath, "")
            // reset with the check off stores the default at once
            child("logFolderResetToDefaultButton").clicked()
            compare(appconfig.logFolderPath, appconfig.logFolderDefaultPath)
            compare(field.text, configManager.toNativeSeparators(appconfig.logFolderDefaultPath))
            child("logFolderBrowseButton").setDataFolderPath(good)
            compare(appconfig.logFolderPath, good)
        }

        function test_loggingFolds() {
            appconfig.enableLogging = true
            appconfig.logRetentionDays = 9
            appconfig.logContentStart = true
            build()
            const area = child("logFolderArea")
            tryVerify(() => area.height > 50)
            const opened = area.height
            const start = Date.now()
            mouseClick(child("loggingCheckBox"))
            compare(appconfig.enableLogging, false)
            tryCompare(area, "height", 0, 1000)
            verify(Date.now() - start >= 150, "folds over 200 ms")
            compare(appconfig.logRetentionDays, 9)
            compare(appconfig.logContentStart, true)
            compare(child("logRetentionDaysSpinBox").value, 9)
            mouseClick(child("loggingCheckBox"))
            tryCompare(area, "height", opened, 1000)
            child("logRetentionDaysSpinBox").value = 400
            compare(appconfig.logRetentionDays, 366)
            child("logRetentionDaysSpinBox").value = 0
            compare(appconfig.logRetentionDays, 1)
        }

        function test_helpText() {
            build()
            const tip = child("logPathDescToolTip")
            verify(tip.text.indexOf("-<strong>WID000000001</strong>-") >= 0, tip.text)
        }

        function test_withoutObjects() {
            settingsSetup.unpublish()
            pane = row.buildPane(host)
            page = findChild(pane, "configPageBasicContent")
            verify(page)
            compare(child("themeCheckBoxDark").checked, true)
            compare(child("dataDirPathValidation").checked, true)
            compare(child("orderCheckBoxName").checked, true)
            compare(child("folderHierarchyDepthSpinBox").value, 1)
            compare(child("logRetentionDaysSpinBox").value, 31)
            compare(child("logFolderPathValidationCheckBox").checked, true)
            compare(child("dataFolderPasteButton").visible, true && fakeManager.hasClipboardText)
            // nothing touches the absent objects
            child("dataFolderTextField").text = "/x"
            child("logFolderTextField").text = "/y"
            mouseClick(child("themeCheckBoxSystem"))
            child("dataDirPathValidation").checked = false
            child("dataFolderTextField").text = "/z"
            child("logFolderResetToDefaultButton").clicked()
            child("dataFolderChooserButton").clicked()
            child("logFolderBrowseButton").clicked()
        }

        function test_fixtureRowKept() {
            const expected = row.writeRow(testCase)
            pane = row.buildPane(host)
            row.openAndClose(testCase, pane)
            row.verifyRow(testCase, expected)
        }
    }
}
