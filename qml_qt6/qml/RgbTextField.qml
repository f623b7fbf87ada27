import QtQuick
import QtQuick.Controls

// Integer field of one 8-bit colour channel; publishes the channel as 0..1.
TextField {
    id: field

    property real colorValue: 0
    property bool isProcessing: false

    text: "0"
    selectByMouse: true
    horizontalAlignment: TextInput.AlignRight
    validator: IntValidator {
        bottom: 0
        top: 255
    }

    onTextChanged: {
        if (isProcessing)
            return
        isProcessing = true
        // an emptied field stands for 0
        const number = parseInt(text, 10)
        colorValue = isNaN(number) ? 0 : number / 255.0
        isProcessing = false
    }
}
