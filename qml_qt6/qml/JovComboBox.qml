import QtQuick
import QtQuick.Controls

// A combo box that shows the "text" role, draws its list entries in its own font and makes
// itself as wide as its widest entry, as the style draws it, whenever a model is assigned.
ComboBox {
    id: control

    // what the style draws around the text: its paddings, the indicator beside it and the text
    // field's cursor
    readonly property real chromeWidth: (contentItem ? contentItem.leftPadding + contentItem.rightPadding : 0)
                                        + leftPadding + rightPadding + 1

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

    // the texts of the rows the model had when it was assigned
    property var fittedTexts: []

    // a script array or a number has no rows to measure: the width stays
    function fitWidth() {
        const source = control.model
        if (!source || typeof source.rowCount !== "function")
            return
        const texts = []
        const count = source.rowCount()
        for (let row = 0; row < count; ++row) {
            const text = source.data(source.index(row, 0), Qt.DisplayRole)
            texts.push(text === undefined || text === null ? "" : String(text))
        }
        fittedTexts = texts
        applyWidth()
    }

    function applyWidth() {
        let widest = 64
        for (const text of fittedTexts) {
            metrics.text = text
            widest = Math.max(widest, Math.ceil(metrics.advanceWidth) + control.chromeWidth)
        }
        control.implicitWidth = widest
    }

    onModelChanged: fitWidth()
    // the font the box draws in may arrive after the model (from the item it is placed in)
    onFontChanged: applyWidth()
    onChromeWidthChanged: applyWidth()
}
