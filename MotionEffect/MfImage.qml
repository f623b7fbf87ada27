import QtQuick

// Image view of the motion effect.
Image {
}
