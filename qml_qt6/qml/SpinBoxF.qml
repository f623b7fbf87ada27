import QtQuick
import QtQuick.Controls

// A spin box for decimal numbers: the integer side (value, from, to, stepSize) counts units of
// the last shown decimal, the real side (realValue, realFrom, realTo, realStepSize) is what
// users set and read. integer = real * factor.
SpinBox {
    id: spinbox

    property int decimals: 2
    property real factor: Math.pow(10, decimals)

    property real realValue: 0.0
    property real realFrom: 0.0
    property real realTo: 100.0
    property real realStepSize: 1.0

    property bool _isValueChanging: false
    property bool _isFromChanging: false
    property bool _isToChanging: false
    property bool _isStepSizeChanging: false

    from: 0
    value: 100
    to: 100 * 100
    stepSize: 100

    // 1.13 * 100 lies just below 113: round to the nearest unit instead of truncating
    function toInteger(real) {
        return Math.round(real * factor)
    }

    function toReal(integer) {
        return integer / factor
    }

    onValueChanged: {
        if (_isValueChanging)
            return
        _isValueChanging = true
        realValue = toReal(value)
        _isValueChanging = false
    }
    onFromChanged: {
        if (_isFromChanging)
            return
        _isFromChanging = true
        realFrom = toReal(from)
        _isFromChanging = false
    }
    onToChanged: {
        if (_isToChanging)
            return
        _isToChanging = true
        realTo = toReal(to)
        _isToChanging = false
    }
    onStepSizeChanged: {
        if (_isStepSizeChanging)
            return
        _isStepSizeChanging = true
        realStepSize = toReal(stepSize)
        _isStepSizeChanging = false
    }

    onRealValueChanged: value = toInteger(realValue)
    onRealFromChanged: from = toInteger(realFrom)
    onRealToChanged: to = toInteger(realTo)
    onRealStepSizeChanged: stepSize = toInteger(realStepSize)

    onFactorChanged: {
        // Rescale the integer side first with the real side held, the value last, so that the old
        // bounds cannot clamp the rescaled value (and with it realValue).
        _isValueChanging = _isFromChanging = _isToChanging = _isStepSizeChanging = true
        from = toInteger(realFrom)
        to = toInteger(realTo)
        stepSize = toInteger(realStepSize)
        value = toInteger(realValue)
        _isValueChanging = _isFromChanging = _isToChanging = _isStepSizeChanging = false
        // then re-announce the real side; the handlers above find the integer side in place
        realStepSizeChanged()
        realValueChanged()
        realFromChanged()
        realToChanged()
    }

    validator: DoubleValidator {
        bottom: Math.min(spinbox.from, spinbox.to)
        top: Math.max(spinbox.from, spinbox.to)
        decimals: spinbox.decimals
        notation: DoubleValidator.StandardNotation
        locale: spinbox.locale.name
    }

    textFromValue: function(value, locale) {
        return Number(value / spinbox.factor).toLocaleString(locale, 'f', spinbox.decimals)
    }

    valueFromText: function(text, locale) {
        let number
        try {
            number = Number.fromLocaleString(locale, text)
        } catch (error) {
            return spinbox.value
        }
        return spinbox.toInteger(number)
    }

    MouseArea {
        id: mouseArea
        anchors.fill: parent
        // buttons and pointer movement belong to the spin box beneath
        acceptedButtons: Qt.NoButton
        onWheel: function(wheel) {
            const delta = wheel.angleDelta
            if (delta.y > 0 || delta.x < 0)
                spinbox.value += spinbox.stepSize
            else if (delta.y < 0 || delta.x > 0)
                spinbox.value -= spinbox.stepSize
            wheel.accepted = true
        }
    }
}
