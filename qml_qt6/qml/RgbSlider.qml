import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A colour channel slider (0..1) that publishes its value as an 8-bit integer.
Slider {
    id: slider

    property bool isProcessing: false
    property int decimalValue: 0

    width: 100
    Layout.fillWidth: true

    onValueChanged: {
        if (isProcessing)
            return
        isProcessing = true
        decimalValue = Math.round(value / (1.0 / 255.0))
        isProcessing = false
    }
}
