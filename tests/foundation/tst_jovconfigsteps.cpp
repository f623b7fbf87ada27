// The record's one table of what a read does with the database as it finds it: the file, its table
// or the row missing, held or being written.
#include "JovConfig.h"

#include <QtTest>

using namespace Pyra;
using Access = JovDatabase::Access;
using Step = JovConfig::StoreStep;
using Row = JovConfig::RowLook;

// addColumn() and QFETCH carry these types in a QVariant, which needs them declared as meta-types.
// The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(JovConfig::StoreCase)
Q_DECLARE_METATYPE(JovConfig::StoreStep)

namespace {

// Row::NotYet stands for the first decision, taken from the file alone. The flags keep the
// defaults of StoreCase, so a row of the table names only what it changes.
JovConfig::StoreCase look(Access access, Row row = Row::NotYet)
{
    JovConfig::StoreCase c;
    c.access = access;
    c.row = row;
    return c;
}

// The case is taken by value, so a change affects only the copy for that row. As a template it
// accepts lambdas with captures, which the combined rows use.
template<typename Change>
JovConfig::StoreCase with(JovConfig::StoreCase c, Change change)
{
    change(c);
    return c;
}

} // namespace

// storeStep() is static and decides from the StoreCase alone, so the whole table is checked
// without a database, a file or a record.
class TestJovConfigSteps : public QObject
{
    Q_OBJECT

private slots:
    // The rows follow the two decisions of a read: first what to do with the file, then what to do
    // with the row found in it. Step::Read in the first half is what leads on to the second.
    void steps_data()
    {
        QTest::addColumn<JovConfig::StoreCase>("found");
        QTest::addColumn<JovConfig::StoreStep>("step");
        // These changes describe the situations: running has read its row before, starting may
        // create and may wait, and sub and goneWithFile have also read their row.
        const auto running = [](JovConfig::StoreCase &c) { c.rowRead = true; };
        const auto starting = [](JovConfig::StoreCase &c) { c.createIfMissing = true; c.wait = true; };
        const auto sub = [](JovConfig::StoreCase &c) { c.sub = true; c.rowRead = true; };
        const auto goneWithFile = [](JovConfig::StoreCase &c) { c.rowGoneWithFile = true; c.rowRead = true; };

        // the file as a look finds it
        QTest::newRow("readable") << look(Access::Readable) << Step::Read;
        // Only the wait flag can turn this around: a held file is put off by a window that does
        // not wait and opened by one that does.
        QTest::newRow("held, the window does not wait") << look(Access::Held) << Step::ReadLater;
        QTest::newRow("held, the start or the quit waits") << with(look(Access::Held), starting) << Step::Read;
        QTest::newRow("no database") << look(Access::NotADatabase) << Step::WaitForChange;
        QTest::newRow("no database at the start") << with(look(Access::NotADatabase), starting) << Step::WaitForChange;
        // A record that has read its row holds values to write back, so it remakes the file. At
        // the first start there are none, and the plain Read further down goes on to create.
        QTest::newRow("file removed") << with(look(Access::Missing), running) << Step::Remake;
        QTest::newRow("table dropped") << with(look(Access::NoTable), running) << Step::Remake;
        QTest::newRow("table dropped, a sub window") << with(look(Access::NoTable), sub) << Step::Remake;
        QTest::newRow("no file at the first start") << with(look(Access::Missing), starting) << Step::Read;
        QTest::newRow("empty file at the first start") << with(look(Access::NoTable), starting) << Step::Read;
        QTest::newRow("file without table being written")
            << with(look(Access::NoTable), [](JovConfig::StoreCase &c) { c.beingWritten = true; c.rowRead = true; })
            << Step::ReadLater;
        // beingWritten outweighs createIfMissing: the same start without it gives Read, as in the
        // empty file row above.
        QTest::newRow("file without table being written at the start")
            << with(look(Access::NoTable), [&](JovConfig::StoreCase &c) { starting(c); c.beingWritten = true; })
            << Step::ReadLater;
        QTest::newRow("unreadable: the open tells") << look(Access::Unreadable) << Step::Read;

        // the row as the read finds it
        QTest::newRow("row read") << with(look(Access::Readable, Row::Found), running) << Step::Apply;
        QTest::newRow("row read failed") << with(look(Access::Readable, Row::Failed), running) << Step::ReadLater;
        // A failed read is put off even at the start. It must not pass for a missing row, which
        // would be inserted there.
        QTest::newRow("row read failed at the start") << with(look(Access::Readable, Row::Failed), starting)
                                                      << Step::ReadLater;
        // A row deleted on its own stays deleted. Only rowGoneWithFile, as two rows below, makes
        // the record write it again.
        QTest::newRow("row deleted, table stays") << with(look(Access::Readable, Row::Missing), running)
                                                  << Step::LeaveMissing;
        QTest::newRow("sub row deleted, table stays") << with(look(Access::Readable, Row::Missing), sub)
                                                      << Step::LeaveMissing;
        QTest::newRow("row gone with the replaced file or table")
            << with(look(Access::Readable, Row::Missing), goneWithFile) << Step::Remake;
        QTest::newRow("sub row gone with the table another window made again")
            << with(look(Access::Readable, Row::Missing), [&](JovConfig::StoreCase &c) { sub(c); goneWithFile(c); })
            << Step::Remake;
        // Without rowRead the record has no stored values to put back, so the missing row is left
        // alone even though the file was replaced.
        QTest::newRow("row gone with the file, never read")
            << with(look(Access::Readable, Row::Missing), [](JovConfig::StoreCase &c) { c.rowGoneWithFile = true; })
            << Step::LeaveMissing;
        QTest::newRow("no main row at the first start") << with(look(Access::Readable, Row::Missing), starting)
                                                        << Step::Insert;
        // Differs from the row above only in sub: a start inserts the main row, but never that of
        // a sub window.
        QTest::newRow("no sub row at its start")
            << with(look(Access::Readable, Row::Missing), [&](JovConfig::StoreCase &c) { starting(c); c.sub = true; })
            << Step::LeaveMissing;
    }

    void steps()
    {
        // The names and types must be those given to addColumn(), or the fetch aborts the test.
        QFETCH(JovConfig::StoreCase, found);
        QFETCH(JovConfig::StoreStep, step);
        QCOMPARE(JovConfig::storeStep(found), step);
    }
};

// The class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included after it.
QTEST_MAIN(TestJovConfigSteps)
#include "tst_jovconfigsteps.moc"
