import QtQuick
import Vistrela 2.0

// A 1 px separator in the theme's foreground colour at half opacity.
Rectangle {
    function getLineColor() {
        const c = Utils.getThemeForegroundColor()
        c.a = 0.5
        return c
    }

    width: 250
    height: 1
    color: getLineColor()
}
