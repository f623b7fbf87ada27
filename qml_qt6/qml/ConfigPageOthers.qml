import QtQuick
import Vistrela 2.0

// Empty page until its controls are built.
ConfigPageContentLayout {
}
