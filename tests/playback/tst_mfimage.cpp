#include "MotionEffect.h"

#include <QObject>
#include <QQmlEngine>
#include <QtQuickTest>

// Registers the motion-effect types before the QML tests of the motion-effect image load.
class MfImageTestSetup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable() { MotionEffect::declareQML(); }
};

QUICK_TEST_MAIN_WITH_SETUP(tst_mfimage, MfImageTestSetup)
#include "tst_mfimage.moc"
