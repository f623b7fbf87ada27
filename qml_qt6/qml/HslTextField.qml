import QtQuick
import QtQuick.Controls

// Integer field of hue (degrees) or saturation/lightness (percent); publishes 0..1.
TextField {
    id: field

    property real colorValue: 0
    property bool isProcessing: false
    property bool hueMode: false

    text: "0"
    selectByMouse: true
    horizontalAlignment: TextInput.AlignRight
    validator: IntValidator {
        bottom: 0
        top: field.hueMode ? 360 : 100
    }

    onTextChanged: {
        if (isProcessing)
            return
        isProcessing = true
        // an emptied field stands for 0
        const number = parseInt(text, 10)
        colorValue = isNaN(number) ? 0 : number / (hueMode ? 360.0 : 100.0)
        isProcessing = false
    }
}
