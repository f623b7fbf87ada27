import QtQuick
import QtQuick.Controls

// A combo box that shows the "text" role, draws its list entries in its own font and makes
// itself as wide as its widest entry whenever a model is assigned.
ComboBox {
    id: control

    textRole: "text"
    implicitWidth: 64
    popup.topMargin: 32
    popup.bottomMargin: 32

    // family and size of the control's font; sizes here are in points, pixelSize then reads -1
    function entryFont(source) {
        const description = { family: source.family }
        if (source.pixelSize > 0)
            description.pixelSize = source.pixelSize
        else
            description.pointSize = source.pointSize
        return Qt.font(description)
    }

    delegate: ItemDelegate {
        id: itemDelegate

        width: control.implicitWidth
        text: control.textRole
              ? (Array.isArray(control.model) ? modelData[control.textRole] : model[control.textRole])
              : modelData
        font: control.entryFont(control.font)
        highlighted: control.highlightedIndex === index
        hoverEnabled: control.hoverEnabled
    }

    TextMetrics {
        id: metrics
        font: control.font
    }

    // a script array or a number has no rows to measure: the width stays
    function fitWidth() {
        const source = control.model
        if (!source || typeof source.rowCount !== "function")
            return
        const count = source.rowCount()
        let widest = 64
        for (let row = 0; row < count; ++row) {
            const text = source.data(source.index(row, 0), Qt.DisplayRole)
            metrics.text = text === undefined || text === null ? "" : String(text)
            widest = Math.max(widest, metrics.advanceWidth + 56)
        }
        control.implicitWidth = widest
    }

    onModelChanged: fitWidth()
}
