/*
 * Maps the content stretch between text and number, falling back to Fill both ways, so an unknown
 * text comes back as "Fill" after a round trip.
 */
#include "JovDefs.h"

namespace Pyra::JovDefs {

int contentStretchByText(const QString &text)
{
    if (text == ValueStrs::Common)
        return -1;
    if (text == ValueStrs::UniformToFill)
        return 2;
    if (text == ValueStrs::Uniform)
        return 1;
    // Reached by "Fill" itself, by empty text and by another case such as "uniform".
    return 0;
}

QString contentStretchTextByNumber(int number)
{
    switch (number) {
    case -1:
        return ValueStrs::Common;
    case 1:
        return ValueStrs::Uniform;
    case 2:
        return ValueStrs::UniformToFill;
    default:
        return ValueStrs::Fill;
    }
}

} // namespace Pyra::JovDefs
