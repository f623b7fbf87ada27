import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A hue, saturation or lightness slider (0..1) that publishes degrees or percent.
Slider {
    id: slider

    property bool isProcessing: false
    property int decimalValue: 0
    property bool hueMode: false

    width: 100
    Layout.fillWidth: true

    onValueChanged: {
        if (isProcessing)
            return
        isProcessing = true
        decimalValue = Math.round(value / (hueMode ? 1.0 / 360.0 : 1.0 / 100.0))
        isProcessing = false
    }
}
