.pragma library

// first item below parent (depth first) with the object name
function child(parent, objectName) {
    if (!parent)
        return null
    const children = parent.children !== undefined ? parent.children : parent.contentItem.children
    for (let i = 0; i < children.length; ++i) {
        if (children[i].objectName === objectName)
            return children[i]
        const found = child(children[i], objectName)
        if (found)
            return found
    }
    return null
}
