import QtQuick
import Vistrela 2.0

// A page that cannot be loaded: it names a type that does not exist.
ConfigPageContentLayout {
    NoSuchControl {
    }
}
