/*
 * Pins down how a transition's type, name, directions and remaining settings depend on each other.
 * A table of types gives each type a mask of allowed directions and a default; choosing a type
 * resets the directions to that default, and later requests are checked against the mask. Other
 * tests record which signals are emitted and in what order, since several setters are silent where
 * copying the same field is not. Type must be set before directions, or the chosen direction is
 * lost.
 */
#include "SignalRecorder.h"
#include "JovTransition.h"

#include <QSignalSpy>
#include <QtTest>

using Pyra::JovTransition;
using namespace Pyra::JovDefs;


class TestJovTransition : public QObject
{
    Q_OBJECT
private slots:
    void defaults();
    void table_data();
    void table();
    void unknownLookups();
    void setTypeNumber();
    void setTypeNumberSameNumber();
    void setDirections_data();
    void setDirections();
    void matchedDirections_data();
    void matchedDirections();
    void settersWithoutSignals();
    void settersWithSignals();
    void copyEmitsChangedFieldsInOrder();
    void copyIsIndependent();
    void travelsInVariant();
};

void TestJovTransition::defaults()
{
    const JovTransition transition;
    QCOMPARE(transition.typeNumber(), int(TransitionType_None));
    QCOMPARE(transition.typeName(), QStringLiteral("None"));
    QVERIFY(transition.typeNameAsTranslated().isEmpty());
    QCOMPARE(transition.duration(), 500);
    // A new object holds left to right (2) although its type is None. Calling setTypeNumber with
    // None would turn this into 0, as the first table row shows.
    QCOMPARE(transition.directions(), int(Direction_LeftToRight));
    QVERIFY(transition.isUsingCommonSettings());
    QCOMPARE(transition.side(), TransitionSide_Head);
    QCOMPARE(transition.color(), QColor(0, 0, 0, 255));
    QCOMPARE(transition.angle(), 0.0);
}

void TestJovTransition::table_data()
{
    // The index is the position in the list and the number is the type's own id. They part ways
    // from the fourth row on: Fade via Color sits at index 3 but has number 9.
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("defaultDirection");
    QTest::addColumn<bool>("useColor");
    QTest::addColumn<bool>("useAngle");

    QTest::newRow("None") << 0 << 0 << "None" << 0 << 0 << false << false;
    QTest::newRow("Common") << 1 << 1 << "Common" << 0 << 0 << false << false;
    QTest::newRow("Fade") << 2 << 2 << "Fade" << 0 << 0 << false << false;
    QTest::newRow("Fade via Color") << 3 << 9 << "Fade via Color" << 0 << 0 << true << false;
    // Masks are sums of direction bits: 30 is 2 + 4 + 8 + 16, 96 is 32 + 64 and 384 is 128 + 256.
    // Where a mask is not 0, the default is one of its bits.
    QTest::newRow("Wipe") << 4 << 3 << "Wipe" << 30 << 2 << false << false;
    QTest::newRow("Blind") << 5 << 4 << "Blind" << 30 << 2 << false << false;
    QTest::newRow("Slide") << 6 << 5 << "Slide" << 30 << 2 << false << false;
    QTest::newRow("Scroll") << 7 << 6 << "Scroll" << 30 << 2 << false << false;
    QTest::newRow("Star") << 8 << 7 << "Star" << 96 << 64 << false << false;
    QTest::newRow("Circle") << 9 << 8 << "Circle" << 96 << 64 << false << false;
    QTest::newRow("Page Curl") << 10 << 10 << "Page Curl" << 384 << 128 << false << true;
    // Random has a negative number and a single direction bit of its own, which is both mask and
    // default.
    QTest::newRow("Random") << 11 << -1 << "Random" << 0x40000000 << 0x40000000 << true << false;
}

void TestJovTransition::table()
{
    QFETCH(int, index);
    QFETCH(int, number);
    QFETCH(QString, name);
    QFETCH(int, mask);
    QFETCH(int, defaultDirection);
    QFETCH(bool, useColor);
    QFETCH(bool, useAngle);

    const QList<JovTransition::TypeNameValue> rows = JovTransition::typeNameValues();
    // A type added to the table needs a new row above and a new count here.
    QCOMPARE(rows.size(), 12);
    QCOMPARE(JovTransition::typeNames().size(), 12);
    const JovTransition::TypeNameValue row = rows.at(index);
    QCOMPARE(row.number, number);
    QCOMPARE(row.name, name);
    QCOMPARE(row.directionMask, mask);
    QCOMPARE(row.defaultDirection, defaultDirection);
    QCOMPARE(row.useColor, useColor);
    QCOMPARE(row.useAngle, useAngle);
    QCOMPARE(row.angle, 0.0);

    QCOMPARE(JovTransition::typeNames().at(index), name);
    // Number and name must lead to each other for every row, which requires both to be unique in
    // the table.
    QCOMPARE(JovTransition::typeNameByNumber(number), name);
    QCOMPARE(JovTransition::typeNumberByName(name), number);
    QCOMPARE(JovTransition::getTypeNameValue(number).name, name);

    // choosing the type gives its name and its default direction
    JovTransition transition;
    transition.setTypeNumber(number);
    QCOMPARE(transition.typeName(), name);
    QCOMPARE(transition.directions(), defaultDirection);
}

void TestJovTransition::unknownLookups()
{
    // An unknown number falls back to the None row, whose mask of 0 allows no direction.
    QCOMPARE(JovTransition::typeNameByNumber(42), QStringLiteral("None"));
    const JovTransition::TypeNameValue row = JovTransition::getTypeNameValue(42);
    QCOMPARE(row.number, 0);
    QCOMPARE(row.directionMask, 0);
    // Name lookup is case sensitive. The 0 for an unknown name is also the number of None, so the
    // result alone can't tell the two apart.
    QCOMPARE(JovTransition::typeNumberByName(QStringLiteral("fade")), 0);
    QCOMPARE(JovTransition::typeNumberByName(QString()), 0);

    JovTransition transition;
    transition.setTypeNumber(42);
    // The unknown number is stored as given; the name and directions come from the None row.
    QCOMPARE(transition.typeNumber(), 42);
    QCOMPARE(transition.typeName(), QStringLiteral("None"));
    QCOMPARE(transition.directions(), 0);
}

void TestJovTransition::setTypeNumber()
{
    JovTransition transition;
    SignalRecorder recorder(&transition);
    QSignalSpy numberSpy(&transition, &JovTransition::typeNumberChanged);
    QSignalSpy nameSpy(&transition, &JovTransition::typeNameChanged);

    transition.setTypeNumber(TransitionType_Star);

    QCOMPARE(transition.directions(), int(Direction_ToOutside));
    // The directions went from 2 to 64 as well, but choosing a type does not announce that. A
    // listener has to read them again on typeNumberChanged.
    QCOMPARE(recorder.names, QStringList({ "typeNumberChanged", "typeNameChanged" }));
    QCOMPARE(numberSpy.at(0).at(0).toInt(), 7);
    QCOMPARE(nameSpy.at(0).at(0).toString(), QStringLiteral("Star"));
    // The translated name is not filled in from the table; it has its own setter.
    QVERIFY(transition.typeNameAsTranslated().isEmpty());
}

void TestJovTransition::setTypeNumberSameNumber()
{
    JovTransition transition;
    transition.setTypeNumber(TransitionType_Wipe);
    // Moves away from the default so that the reset below can be seen.
    transition.setDirections(Direction_BottomToTop);
    QCOMPARE(transition.directions(), int(Direction_BottomToTop));

    SignalRecorder recorder(&transition);
    // Setting the same type again is silent but not without effect: the directions go from 16 back
    // to 2.
    transition.setTypeNumber(TransitionType_Wipe);
    QVERIFY(recorder.names.isEmpty());
    QCOMPARE(transition.directions(), int(Direction_LeftToRight));
}

void TestJovTransition::setDirections_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("stored");

    // A request is tested against the mask as a whole. Here 32 & 30 is 0, so the default 2 is
    // stored.
    QTest::newRow("wipe, no common bit") << 3 << 32 << 2;
    // 34 & 30 is 2, which is enough to accept the request, and all of 34 is stored, including the
    // 32 outside the mask.
    QTest::newRow("wipe, bits outside the mask kept") << 3 << 34 << 34;
    QTest::newRow("wipe, bottom to top") << 3 << 16 << 16;
    QTest::newRow("wipe, none") << 3 << 0 << 2;
    QTest::newRow("star, to inside") << 7 << 32 << 32;
    QTest::newRow("circle, left to right") << 8 << 2 << 64;
    QTest::newRow("page curl, left to right") << 10 << 2 << 128;
    QTest::newRow("page curl, uncurl") << 10 << 256 << 256;
    // With a mask of 0 no request can match, so the default 0 is stored whatever is asked for.
    QTest::newRow("fade accepts none") << 2 << 30 << 0;
    QTest::newRow("fade via color accepts none") << 9 << 0x40000000 << 0;
    QTest::newRow("random keeps random") << -1 << 0x40000000 << 0x40000000;
    QTest::newRow("random, left to right") << -1 << 2 << 0x40000000;
}

void TestJovTransition::setDirections()
{
    QFETCH(int, type);
    QFETCH(int, requested);
    QFETCH(int, stored);

    JovTransition transition;
    transition.setTypeNumber(type);
    // Taken after the type is set, so this is the type's default. For Wipe a request of 32 stores
    // 2 again and emits nothing; for Star it replaces 64 by 32 and emits once.
    const int before = transition.directions();
    QSignalSpy spy(&transition, &JovTransition::directionsChanged);
    transition.setDirections(requested);
    QCOMPARE(transition.directions(), stored);
    QCOMPARE(spy.size(), stored == before ? 0 : 1);
    if (!spy.isEmpty())
        QCOMPARE(spy.at(0).at(0).toInt(), stored);

    // a single direction follows the same rule
    JovTransition single;
    single.setTypeNumber(type);
    single.setDirection(Direction(requested));
    QCOMPARE(single.directions(), stored);
}

void TestJovTransition::matchedDirections_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("directions");
    QTest::addColumn<int>("matched");

    // 0x1FE has all the bits from 2 to 256 set, so the result is the type's full mask.
    QTest::newRow("page curl") << 10 << 0x1FE << 384;
    QTest::newRow("slide") << 5 << 0x1FE << 30;
    QTest::newRow("circle") << 8 << 0x1FE << 96;
    QTest::newRow("fade") << 2 << 0x1FE << 0;
    // The stray bit 2 is removed here, whereas setDirections keeps extra bits once one of them
    // matches.
    QTest::newRow("random") << -1 << 0x40000002 << 0x40000000;
    QTest::newRow("unknown type") << 42 << 0x1FE << 0;
}

void TestJovTransition::matchedDirections()
{
    QFETCH(int, type);
    QFETCH(int, directions);
    QFETCH(int, matched);
    // A static function that works on its arguments alone, so no object has to be set up.
    QCOMPARE(JovTransition::matchedDirections(type, directions), matched);
}

void TestJovTransition::settersWithoutSignals()
{
    JovTransition transition;
    SignalRecorder recorder(&transition);
    // These first three calls do change the object, silently. The calls after them pass values it
    // already holds.
    transition.setColor(QColor(Qt::red));
    transition.setSide(TransitionSide_Tail);
    transition.setUsingCommonSettings(false);
    transition.setAngle(0.0);
    transition.setDuration(500);
    transition.setTypeName(QStringLiteral("None"));
    transition.setTypeNameAsTranslated(QString());
    QVERIFY(recorder.names.isEmpty());
    QCOMPARE(transition.color(), QColor(Qt::red));
    QCOMPARE(transition.side(), TransitionSide_Tail);
    QVERIFY(!transition.isUsingCommonSettings());
}

void TestJovTransition::settersWithSignals()
{
    JovTransition transition;
    QSignalSpy duration(&transition, &JovTransition::durationChanged);
    QSignalSpy angle(&transition, &JovTransition::angleChanged);
    QSignalSpy name(&transition, &JovTransition::typeNameChanged);
    QSignalSpy translated(&transition, &JovTransition::typeNamesAsTranslatedChanged);

    transition.setDuration(800);
    transition.setDuration(800);
    QCOMPARE(duration.size(), 1);
    // The signal carries a double although the setter is given a whole number here, so receivers
    // must expect that type.
    QCOMPARE(duration.at(0).at(0).typeId(), QMetaType::Double);
    QCOMPARE(duration.at(0).at(0).toDouble(), 800.0);

    transition.setAngle(45.5);
    transition.setAngle(45.5);
    QCOMPARE(angle.size(), 1);
    QCOMPARE(angle.at(0).at(0).toDouble(), 45.5);

    // Differs from the current "None" by case alone, which still counts as a change.
    transition.setTypeName(QStringLiteral("none"));
    QCOMPARE(name.size(), 1);
    transition.setTypeNameAsTranslated(QStringLiteral("Fondu"));
    transition.setTypeNameAsTranslated(QStringLiteral("Fondu"));
    QCOMPARE(translated.size(), 1);
    QCOMPARE(transition.typeNumber(), 0);
}

void TestJovTransition::copyEmitsChangedFieldsInOrder()
{
    JovTransition source;
    // The type comes first because it resets the directions to 128; the 256 set next would
    // otherwise be lost.
    source.setTypeNumber(TransitionType_PageCurl);
    source.setDirections(Direction_Uncurl);
    source.setDuration(1200);
    source.setTypeNameAsTranslated(QStringLiteral("Curl"));
    source.setUsingCommonSettings(false);
    source.setSide(TransitionSide_Tail);
    source.setColor(QColor(10, 20, 30, 40));
    source.setAngle(30.0);

    JovTransition target;
    SignalRecorder recorder(&target);
    JovTransition &result = (target = source);
    QCOMPARE(&result, &target);
    // All nine fields differ from the defaults, so all nine signals appear, in a fixed order.
    // Common settings, side and color are announced here although their setters say nothing.
    QCOMPARE(recorder.names,
        QStringList({ "typeNumberChanged", "typeNameChanged", "typeNamesAsTranslatedChanged",
            "directionsChanged", "durationChanged", "usingCommonSettingsChanged", "sideChanged",
            "colorChanged", "angleChanged" }));
    QCOMPARE(target.typeNumber(), 10);
    QCOMPARE(target.typeName(), QStringLiteral("Page Curl"));
    QCOMPARE(target.typeNameAsTranslated(), QStringLiteral("Curl"));
    QCOMPARE(target.directions(), 256);
    QCOMPARE(target.duration(), 1200);
    QVERIFY(!target.isUsingCommonSettings());
    QCOMPARE(target.side(), TransitionSide_Tail);
    QCOMPARE(target.color(), QColor(10, 20, 30, 40));
    QCOMPARE(target.angle(), 30.0);

    // copying again changes nothing and says nothing
    recorder.names.clear();
    target.copyFrom(source);
    QVERIFY(recorder.names.isEmpty());

    // only the fields that differ are announced
    JovTransition other;
    other.setColor(QColor(Qt::white));
    other.setSide(TransitionSide_Tail);
    SignalRecorder otherRecorder(&other);
    // The temporary has default values, so just the side and color set above differ from it.
    other = JovTransition();
    QCOMPARE(otherRecorder.names, QStringList({ "sideChanged", "colorChanged" }));
}

void TestJovTransition::copyIsIndependent()
{
    // Must outlive its stack children, hence declared first.
    QObject owner;
    JovTransition source(&owner);
    source.setTypeNumber(TransitionType_Slide);
    source.setDirections(Direction_RightToLeft);

    JovTransition copy(source);
    QCOMPARE(copy.parent(), nullptr);
    QCOMPARE(copy.typeNumber(), int(TransitionType_Slide));
    QCOMPARE(copy.directions(), int(Direction_RightToLeft));

    // This also resets the copy's directions, so the checks below would notice data shared with
    // the source.
    copy.setTypeNumber(TransitionType_Circle);
    QCOMPARE(source.typeNumber(), int(TransitionType_Slide));
    QCOMPARE(source.directions(), int(Direction_RightToLeft));

    JovTransition assigned(&owner);
    assigned = copy;
    // Assignment copies the settings but not the place in the object tree, and the source here has
    // no parent.
    QCOMPARE(assigned.parent(), &owner);
}

void TestJovTransition::travelsInVariant()
{
    JovTransition transition;
    transition.setTypeNumber(TransitionType_FadeViaColor);
    transition.setColor(QColor(Qt::blue));
    // The variant stores a copy, so the type has to be copyable and known to the meta-type system.
    const QVariant variant = QVariant::fromValue(transition);
    QVERIFY(variant.canConvert<JovTransition>());
    const JovTransition back = variant.value<JovTransition>();
    QCOMPARE(back.typeNumber(), int(TransitionType_FadeViaColor));
    QCOMPARE(back.typeName(), QStringLiteral("Fade via Color"));
    QCOMPARE(back.color(), QColor(Qt::blue));
}

// QColor is a plain value and works without a GUI application, so the guiless main is enough.
QTEST_GUILESS_MAIN(TestJovTransition)
#include "tst_jovtransition.moc"
