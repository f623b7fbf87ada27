/*
 * Runs the bundle's Quick tests with BundleTestSetup as their setup object.
 */
#include "BundleTestSetup.h"

#include <QtQuickTest>

QUICK_TEST_MAIN_WITH_SETUP(vistrela_qml_bundle, BundleTestSetup)
