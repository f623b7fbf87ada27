import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Universal

// Lists the screens and moves a window (this process's, or the sub window windowId) to the one picked.
Menu {
    id: moveToMonitorContext
    objectName: "moveToMonitorContext"

    property string windowId: ""
    property var targetItem: null
    property point menuPos: Qt.point(0, 0)

    title: qsTr("Move to Monitor")

    onOpened: {
        if (!targetItem)
            return
        menuPos = targetItem.mapToGlobal(0, 0)
        console.log("Move to Monitor menu at", menuPos)
    }

    // a Repeater does not place its items into a Menu on Qt 6.4
    Instantiator {
        id: screenEntries
        model: typeof screenItemModel !== "undefined" ? screenItemModel : null
        delegate: MenuItem {
            id: entry
            property var geometry: model.geometry !== undefined ? model.geometry : Qt.rect(0, 0, 0, 0)

            function getGeometryText() {
                const r = geometry
                return " (" + Math.trunc(r.x) + ", " + Math.trunc(r.y) + ") ("
                        + Math.trunc(r.width) + "x" + Math.trunc(r.height) + ")"
            }
            function posContains(pos) {
                const g = geometry
                return pos.x >= g.x && pos.y >= g.y && pos.x <= g.x + g.width && pos.y <= g.y + g.height
            }

            text: (posContains(moveToMonitorContext.menuPos) ? qsTr("This Monitor") : model.name)
                  + "\n" + getGeometryText()
            onTriggered: {
                const p = Qt.point(geometry.x, geometry.y)
                if (moveToMonitorContext.windowId !== "")
                    windowManager.moveToScreen(p, moveToMonitorContext.windowId)
                else
                    manager.moveToScreen(p)
            }
        }
        onObjectAdded: (index, object) => moveToMonitorContext.insertItem(index, object)
        onObjectRemoved: (index, object) => moveToMonitorContext.removeItem(object)
    }
}
