import QtQuick
import QtQuick.Controls.Universal
import QtTest
import Vistrela 2.0
import "fakes"

// The Basic page's schedule section and its path-field menu, on the real settings record and
// back end; the launch warning with the real application controller.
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
        name: "ConfigPageBasicSchedule"
        when: windowShown

        property var pane: null
        property var page: null
        property int writesPerSave: 1

        function init() {
            verify(settingsSetup.publish())
            fakeManager.fakeReset()
            testSetup.setContextObject("manager", fakeManager)
        }

        function cleanup() {
            const menu = page ? page.pathFieldMenu : null
            if (menu)
                menu.close()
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
            const before = settingsSetup.databaseWrites()
            appconfig.save()
            writesPerSave = settingsSetup.databaseWrites() - before
            return page
        }

        function child(name) {
            return findChild(page, name)
        }

        function savesSince(writes) {
            return (settingsSetup.databaseWrites() - writes) / writesPerSave
        }

        function scrollTo(item) {
            const frame = findChild(pane, "configPageContainer").children[0]
            const y = item.mapToItem(frame.contentItem, 0, 0).y
            frame.contentY = Math.max(0, Math.min(y - 100, frame.contentHeight - frame.height))
            wait(50)
        }

        function openSchedule() {
            appconfig.usingSchedule = true
            appconfig.useDefaultScheduleFile = false
        }

        function test_useScheduleClickSavesOnce() {
            build()
            const box = child("usingScheduleCheckbox")
            let writes = settingsSetup.databaseWrites()
            appconfig.usingSchedule = true
            verify(box.checked)
            compare(savesSince(writes), 0)
            appconfig.usingSchedule = false
            scrollTo(box)
            writes = settingsSetup.databaseWrites()
            mouseClick(box)
            compare(appconfig.usingSchedule, true)
            compare(savesSince(writes), 1)
            compare(settingsSetup.storedRecord().usingSchedule, true)
            box.forceActiveFocus()
            writes = settingsSetup.databaseWrites()
            keyClick(Qt.Key_Space)
            compare(appconfig.usingSchedule, false)
            compare(savesSince(writes), 1)
        }

        function test_folding() {
            build()
            const outer = child("usingScheduleLayoutArea")
            const inner = child("schedulePathLayoutArea")
            compare(outer.height, 0)
            appconfig.useDefaultScheduleFile = false
            verify(child("specifyScheduleFileRadioButton").checked)
            wait(300)
            compare(inner.implicitHeight, 0, "folded while the schedule is off")
            appconfig.usingSchedule = true
            tryVerify(() => inner.height > 20, 1000)
            tryVerify(() => outer.height > inner.height + 100, 1000)
            wait(400)
            const opened = outer.height
            appconfig.useDefaultScheduleFile = true
            tryCompare(inner, "height", 0, 1000)
            tryVerify(() => outer.height < opened, 1000, "the outer area follows the inner one " + outer.height + " " + opened + " " + inner.height)
            appconfig.usingSchedule = false
            tryCompare(outer, "height", 0, 1000)
        }

        function test_radioPairs() {
            build()
            const writes = settingsSetup.databaseWrites()
            child("specifyScheduleFileRadioButton").checked = true
            compare(appconfig.useDefaultScheduleFile, false)
            child("holidayInCommonFileRadiaButton").checked = true
            compare(appconfig.holidayInSchedule, false)
            appconfig.useDefaultScheduleFile = true
            verify(child("defaultScheduleRadioButton").checked)
            verify(!child("specifyScheduleFileRadioButton").checked)
            appconfig.holidayInSchedule = true
            verify(child("holidayInScheduleRadioButton").checked)
            compare(savesSince(writes), 0)
        }

        function test_storedFileCheckedAtBuild() {
            openSchedule()
            appconfig.scheduleFilePathValidation = true
            appconfig.schedulePath = "/no/such/schedule.qxscd"
            build()
            tryCompare(child("schedulePathCautionImage"), "visible", true)
            compare(appconfig.schedulePath, "/no/such/schedule.qxscd")
        }

        function test_scheduleFileField() {
            openSchedule()
            appconfig.scheduleFilePathValidation = true
            const good = settingsSetup.settingsFolder() + "/good.qxscd"
            verify(settingsSetup.writeExecutable(good, "x"))
            appconfig.schedulePath = good
            build()
            const field = child("schedulePathField")
            const caution = child("schedulePathCautionImage")
            compare(field.text, good)
            tryCompare(caution, "visible", false)
            field.text = "schedule.qxscd"
            verify(caution.visible, "relative name refused at once")
            compare(appconfig.schedulePath, good)
            field.text = settingsSetup.settingsFolder()
            tryCompare(caution, "visible", true)
            compare(appconfig.schedulePath, good)
            // the file chooser's answer is stored even with the check on
            const chosen = settingsSetup.settingsFolder() + "/chosen.qxscd"
            verify(settingsSetup.writeExecutable(chosen, "x"))
            child("schedulePathChooserButton").setFilePath(chosen)
            compare(appconfig.schedulePath, chosen)
            compare(field.text, chosen)
            compare(field.selectedText, chosen)
            verify(field.activeFocus)
            // check off: hides the mark, stores the next text as typed
            field.text = "/missing.qxscd"
            tryCompare(caution, "visible", true)
            child("scheduleFilePathValidationCheckBox").checked = false
            compare(appconfig.scheduleFilePathValidation, false)
            compare(caution.visible, false)
            compare(appconfig.schedulePath, chosen)
            field.text = "schedule.qxscd"
            compare(appconfig.schedulePath, "schedule.qxscd")
        }

        function test_scheduleFieldWithoutObjects() {
            settingsSetup.unpublish()
            pane = row.buildPane(host)
            page = findChild(pane, "configPageBasicContent")
            const field = child("schedulePathField")
            compare(field.text, "")
            field.text = "/somewhere/file.qxscd"
            child("scheduleFilePathValidationCheckBox").checked = false
            field.text = "/other.qxscd"
            child("schedulePathChooserButton").setFilePath("/chosen.qxscd")
            child("launchSchedulerButton").clicked()
            compare(child("usingScheduleCheckbox").checked, false)
            compare(child("defaultScheduleRadioButton").checked, true)
            compare(child("holidayInScheduleRadioButton").checked, true)
        }

        function test_launchWarningFollowsController() {
            openSchedule()
            build()
            const warning = child("schedulerNotFoundMessageArea")
            const label = findChild(warning, "messageLabel")
            fakeManager.openSchedulerFailed()
            tryCompare(label, "opacity", 1, 2000)
            compare(label.text, "Vistrela Scheduler not found. Please check if it is installed.")
            fakeManager.openSchedulerSucceeded()
            tryCompare(label, "text", "", 2000)
        }

        function test_realControllerLaunch() {
            verify(settingsSetup.publishManager())
            if (typeof manager.openScheduler !== "function")
                skip("the controller has no openScheduler yet")
            openSchedule()
            build()
            const app = settingsSetup.homePath() + "/Vistrela Scheduler.app"
            settingsSetup.removeFolder(app)
            const button = child("launchSchedulerButton")
            const label = findChild(child("schedulerNotFoundMessageArea"), "messageLabel")
            scrollTo(button)
            mouseClick(button)
            tryCompare(label, "opacity", 1, 2000)
            verify(label.text !== "")
            verify(settingsSetup.writeExecutable(app + "/Contents/MacOS/Vistrela Scheduler", "#!/bin/sh\nexit 0\n"))
            mouseClick(button)
            tryCompare(label, "text", "", 2000)
            settingsSetup.removeFolder(app)
        }

        function rightClick(field) {
            scrollTo(field)
            mouseClick(field, 10, field.height / 2, Qt.RightButton)
            const menu = page.pathFieldMenu
            tryCompare(menu, "opened", true, 1000)
            return menu
        }

        function item(name) {
            const menu = page.pathFieldMenu
            for (let i = 0; i < menu.count; ++i) {
                if (menu.itemAt(i).objectName === name)
                    return menu.itemAt(i)
            }
            return null
        }

        function test_menuEnabling_data() {
            return [
                { tag: "selection, clipboard", text: "/abc/def", select: [1, 4], clip: true,
                  cut: true, copy: true, paste: true, open: true },
                { tag: "no selection", text: "/abc/def", select: [2, 2], clip: false,
                  cut: false, copy: false, paste: false, open: true },
                { tag: "empty text", text: "", select: [0, 0], clip: true,
                  cut: false, copy: false, paste: true, open: false }
            ]
        }

        function test_menuEnabling(data) {
            build()
            fakeManager.hasClipboardText = data.clip
            const field = child("dataFolderTextField")
            child("dataDirPathValidation").checked = false
            field.text = data.text
            field.select(data.select[0], data.select[1])
            const menu = rightClick(field)
            compare(menu.textField, field)
            compare(item("textFieldContextMenuItemCut").enabled, data.cut)
            compare(item("textFieldContextMenuItemCopy").enabled, data.copy)
            compare(item("textFieldContextMenuItemPaste").enabled, data.paste)
            compare(item("textFieldContextMenuItemOpenFileBrowser").enabled, data.open)
            compare(item("textFieldContextMenuItemOpenFileBrowser").text,
                    Qt.platform.os === "osx" || Qt.platform.os === "macos" ? "Open in Finder" : "Open in Explorer")
            compare(field.selectionStart, data.select[0])
            compare(field.selectionEnd, data.select[1])
        }

        function test_menuActsOnLastField() {
            appconfig.enableLogging = true
            appconfig.logFolderPathValidation = false
            openSchedule()
            appconfig.scheduleFilePathValidation = false
            build()
            const log = child("logFolderTextField")
            const schedule = child("schedulePathField")
            log.text = "/logs/folder"
            schedule.text = "/plans/file.qxscd"
            log.select(1, 5)
            let menu = rightClick(log)
            compare(menu.textField, log)
            menu.close()
            schedule.select(7, 11)
            menu = rightClick(schedule)
            compare(menu.textField, schedule)
            // the selection of the right-click is restored before the action
            schedule.select(0, 0)
            item("textFieldContextMenuItemCut").triggered()
            compare(schedule.text, "/plans/.qxscd")
            compare(appconfig.schedulePath, "/plans/.qxscd")
            compare(log.text, "/logs/folder")
            item("textFieldContextMenuItemUndo").triggered()
            compare(schedule.text, "/plans/file.qxscd")
        }

        function test_openAndLinkReachHandlers() {
            const manualUrl = appconfig.manualUrl
            verify(manualUrl !== "")
            settingsSetup.catchUrls(manualUrl.split(":")[0])
            settingsSetup.catchUrls("file")
            build()
            const label = child("usingScheduleDescLabel")
            verify(label.text.indexOf(manualUrl) >= 0)
            label.linkActivated(manualUrl)
            compare(label.linkColor, "orangered")
            compare(settingsSetup.caughtUrls(), [manualUrl])
            verify(settingsSetup.publishManager())
            if (typeof manager.openPathWithShell !== "function")
                skip("the controller has no openPathWithShell yet")
            const folder = settingsSetup.settingsFolder()
            const field = child("dataFolderTextField")
            child("dataDirPathValidation").checked = false
            field.text = folder
            rightClick(field)
            item("textFieldContextMenuItemOpenFileBrowser").triggered()
            compare(settingsSetup.caughtUrls(), [manualUrl, "file://" + folder])
        }

        function test_linkColour() {
            build()
            const label = child("usingScheduleDescLabel")
            const plain = label.linkColor
            label.isLinkHovered = true
            compare(label.linkColor, "orange")
            label.isLinkHovered = false
            compare(label.linkColor, plain)
            appconfig.themeStyle = appconfig.themeStyle === 0 ? 1 : 0
            tryVerify(() => label.linkColor !== plain, 1000)
            verify(label.text.indexOf("color:" + label.linkColor) >= 0)
        }

        function test_descriptionFontInPoints() {
            build()
            const label = child("usingScheduleDescLabel")
            verify(label.font.pointSize > 0)
            const plain = findChild(page, "schedulerNotFoundMessageArea")
            verify(Math.abs(label.font.pointSize - 0.95 * host.pane.font.pointSize) < 0.05,
                   label.font.pointSize + " vs " + host.pane.font.pointSize)
        }

        function test_tabChain() {
            openSchedule()
            fakeManager.hasClipboardText = true
            build()
            const order = ["loggingCheckBox", "usingScheduleCheckbox", "defaultScheduleRadioButton",
                           "specifyScheduleFileRadioButton", "schedulePathField", "schedulePathChooserButton",
                           "schedulePathPasteButton", "scheduleFilePathValidationCheckBox"]
            child(order[0]).forceActiveFocus()
            for (let i = 1; i < order.length; ++i) {
                keyClick(Qt.Key_Tab)
                verify(child(order[i]).activeFocus, "Tab to " + order[i])
            }
            child("holidayInScheduleRadioButton").forceActiveFocus()
            keyClick(Qt.Key_Tab)
            verify(child("holidayInCommonFileRadiaButton").activeFocus)
            keyClick(Qt.Key_Tab)
            verify(child("themeCheckBoxLight").activeFocus)
        }

        function test_backgroundPressLeavesScheduleField() {
            openSchedule()
            build()
            child("schedulePathField").forceActiveFocus()
            findChild(pane, "configPageContainer").containerPressed()
            verify(child("schedulePathChooserButton").activeFocus)
        }

        function test_viewerPlaced() {
            openSchedule()
            build()
            const viewer = child("scheduleChecker")
            verify(viewer)
            const area = child("scheduleCheckerArea")
            tryCompare(area, "implicitHeight", viewer.implicitHeight + 10)
            verify(viewer.implicitHeight > 0)
        }

        function test_fixtureRowKept() {
            const expected = row.writeRow(testCase)
            pane = row.buildPane(host)
            row.openAndClose(testCase, pane)
            row.verifyRow(testCase, expected)
        }
    }
}
