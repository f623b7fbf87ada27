/*
 * Passes the parent to QObject, so a parent deletes this object with it.
 */
#include "WindowBasicInfo.h"

WindowBasicInfo::WindowBasicInfo(QObject *parent)
    : QObject(parent)
{
}
