.pragma library

// The current entry as the closed combo box draws it, against the room its text field gives it:
// "" when it fits, else what is cut.
function cut(box) {
    const field = box.contentItem
    const room = field.width - field.leftPadding - field.rightPadding
    return field.contentWidth > room + 0.01 ? box.currentText + ": " + field.contentWidth + " > " + room : ""
}

// Every entry of the box, each made current in turn; the entries that are cut.
function clippedEntries(box) {
    const clipped = []
    for (let i = 0; i < box.count; ++i) {
        box.currentIndex = i
        const text = cut(box)
        if (text)
            clipped.push((box.objectName ? box.objectName + " " : "") + text)
    }
    return clipped
}

// Every transition type and, for each, every direction it offers.
function clippedTransitionEntries(types, directions) {
    let clipped = []
    for (let t = 0; t < types.count; ++t) {
        types.currentIndex = t
        const text = cut(types)
        if (text)
            clipped.push(text)
        clipped = clipped.concat(clippedEntries(directions))
    }
    return clipped
}
