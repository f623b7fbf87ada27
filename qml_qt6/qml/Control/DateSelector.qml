import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// Year, month and day boxes in the locale's order, offering one year either side of creation.
// Names are measured in the boxes' own font.
Item {
    id: selector

    property date fromDate: shiftedYear(-1)
    property date toDate: shiftedYear(1)
    property var datePartsOrder: configManager ? configManager.datePartsOrder() : null
    property date defaultDate: new Date()
    property var yearModel: [{ name: 2006, value: 2006 }]
    property var monthModel: [{ name: 7, value: 7 }]
    property var dayModel: [{ name: 10, value: 10 }]
    property int currentYearIndex: -1
    property int currentMonthIndex: -1
    property int currentDayIndex: -1
    property date selectedDate: new Date(yearBox.currentValue, monthBox.currentValue, dayBox.currentValue)

    // year the month list was built for, and year and month of the day list (null: none)
    property var monthModelYear: null
    property var dayModelMonth: null

    readonly property alias yearBox: yearBox
    readonly property alias monthBox: monthBox
    readonly property alias dayBox: dayBox

    implicitWidth: grid.width
    implicitHeight: childrenRect.height

    function shiftedYear(years) {
        const date = new Date()
        date.setFullYear(date.getFullYear() + years)
        return date
    }

    function setToCurrentDate() {
        defaultDate = new Date()
        selectDate(defaultDate)
    }

    function getIndexFromModel(model, value) {
        if (!model)
            return -1
        for (let i = 0; i < model.length; ++i) {
            if (model[i].value === value)
                return i
        }
        return -1
    }

    // the widest name as the boxes draw it: measured in a box's font, with the box's paddings and indicator
    function getWidth(metrics, model) {
        let widest = 0
        if (model) {
            for (let i = 0; i < model.length; ++i) {
                metrics.text = String(model[i].name)
                widest = Math.max(widest, Math.ceil(metrics.advanceWidth))
            }
        }
        return widest + yearBox.chromeWidth
    }

    // a box as wide as its widest name, again whenever its names, font or paddings change
    function fitBox(box, minimum) {
        box.implicitWidth = Math.max(minimum, getWidth(box.entryMetrics, box.model))
    }

    // columns of the three parts; letters the order lacks take the free columns, year first
    function partColumns() {
        const letters = ["Y", "M", "D"]
        const columns = { Y: -1, M: -1, D: -1 }
        if (datePartsOrder) {
            for (let i = 0; i < datePartsOrder.length && i < 3; ++i) {
                const letter = datePartsOrder[i]
                if (letters.indexOf(letter) >= 0 && columns[letter] < 0)
                    columns[letter] = i
            }
        }
        for (const letter of letters) {
            if (columns[letter] >= 0)
                continue
            for (let column = 0; column < 3; ++column) {
                if (columns.Y !== column && columns.M !== column && columns.D !== column) {
                    columns[letter] = column
                    break
                }
            }
        }
        return columns
    }

    // the name objects belong to us: copy them, then free the whole list at once
    function takeEntries(list, first, last) {
        const entries = []
        for (let i = first; i < last; ++i)
            entries.push({ name: list[i].name, value: list[i].value })
        configManager.removeAll(list)
        return entries
    }

    function keepOrClamp(model, previous) {
        if (!model || model.length === 0)
            return -1
        if (previous !== undefined && previous !== null) {
            const index = getIndexFromModel(model, previous)
            if (index >= 0)
                return index
            if (previous > model[model.length - 1].value)
                return model.length - 1
        }
        return 0
    }

    function valueAt(model, index) {
        return model && index >= 0 && index < model.length ? model[index].value : undefined
    }

    function assignYearModel() {
        const list = configManager.yearFullNames(fromDate, toDate)
        yearModel = takeEntries(list, 0, list.length)
        Qt.callLater(assignMonthModel)
    }

    function assignMonthModel() {
        const previous = valueAt(monthModel, monthBox.currentIndex)
        const names = configManager.monthFullNames()
        const year = valueAt(yearModel, yearBox.currentIndex)
        let first = 0
        let last = 11
        if (year !== undefined) {
            if (year === fromDate.getFullYear())
                first = fromDate.getMonth()
            else if (year === toDate.getFullYear())
                last = toDate.getMonth()
        }
        const entries = []
        for (let month = first; month <= last; ++month)
            entries.push({ name: names[month], value: month })
        monthModel = entries
        monthModelYear = year === undefined ? null : year
        monthBox.currentIndex = keepOrClamp(monthModel, previous)
        Qt.callLater(assignDayModel)
    }

    function assignDayModel() {
        if (currentYearIndex < 0 || currentMonthIndex < 0 || yearModel.length === 0 || monthModel.length === 0)
            return
        const previous = valueAt(dayModel, dayBox.currentIndex)
        const year = valueAt(yearModel, yearBox.currentIndex)
        const month = valueAt(monthModel, monthBox.currentIndex)
        const list = configManager.dayOfMonthFullNames(new Date(year, month, 1))
        let first = 0
        let last = list.length
        if (year === fromDate.getFullYear() && month === fromDate.getMonth())
            first = fromDate.getDate() - 1
        else if (year === toDate.getFullYear() && month === toDate.getMonth())
            last = toDate.getDate()
        dayModel = takeEntries(list, first, last)
        dayModelMonth = { year: year, month: month }
        dayBox.currentIndex = keepOrClamp(dayModel, previous)
    }

    // year now, month after the month list of that year is built, day after the day list
    function selectDate(date) {
        yearBox.currentIndex = getIndexFromModel(yearModel, date.getFullYear())
        Qt.callLater(selectMonth, date)
    }

    function selectMonth(date) {
        if (monthModelYear !== date.getFullYear())
            return
        monthBox.currentIndex = getIndexFromModel(monthModel, date.getMonth())
        Qt.callLater(selectDay, date)
    }

    function selectDay(date) {
        if (!dayModelMonth || dayModelMonth.year !== date.getFullYear() || dayModelMonth.month !== date.getMonth())
            return
        dayBox.currentIndex = getIndexFromModel(dayModel, date.getDate())
    }

    GridLayout {
        id: grid
        anchors.horizontalCenter: parent.horizontalCenter
        rows: 1
        columns: 3
        columnSpacing: 5

        readonly property var partColumns: selector.partColumns()

        Column {
            Layout.row: 0
            Layout.column: grid.partColumns.Y
            spacing: 5
            Label { text: qsTr("Year") }
            CComboBox {
                id: yearBox
                objectName: "yearBox"
                textRole: "name"
                valueRole: "value"
                model: selector.yearModel
                onModelChanged: selector.fitBox(yearBox, 0)
                onFontChanged: selector.fitBox(yearBox, 0)
                onChromeWidthChanged: selector.fitBox(yearBox, 0)
                onCurrentIndexChanged: {
                    selector.currentYearIndex = currentIndex
                    Qt.callLater(selector.assignMonthModel)
                }
            }
        }

        Column {
            Layout.row: 0
            Layout.column: grid.partColumns.M
            spacing: 5
            Label { text: qsTr("Month") }
            CComboBox {
                id: monthBox
                objectName: "monthBox"
                textRole: "name"
                valueRole: "value"
                model: selector.monthModel
                onModelChanged: selector.fitBox(monthBox, 0)
                onFontChanged: selector.fitBox(monthBox, 0)
                onChromeWidthChanged: selector.fitBox(monthBox, 0)
                onCurrentIndexChanged: {
                    selector.currentMonthIndex = currentIndex
                    Qt.callLater(selector.assignDayModel)
                }
            }
        }

        Column {
            Layout.row: 0
            Layout.column: grid.partColumns.D
            spacing: 5
            Label { text: qsTr("Day") }
            CComboBox {
                id: dayBox
                objectName: "dayBox"
                textRole: "name"
                valueRole: "value"
                model: selector.dayModel
                onModelChanged: selector.fitBox(dayBox, 64)
                onFontChanged: selector.fitBox(dayBox, 64)
                onChromeWidthChanged: selector.fitBox(dayBox, 64)
                onCurrentIndexChanged: selector.currentDayIndex = currentIndex
            }
        }
    }

    Component.onCompleted: {
        assignYearModel()
        selectDate(defaultDate)
    }
}
