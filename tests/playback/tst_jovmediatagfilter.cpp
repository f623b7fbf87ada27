// GStreamer first: its headers use names that Qt defines as keywords
#include <gst/gst.h>

#include "JovMediaTagFilter.h"
#include "VideoFixtures.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace Pyra;

namespace {

// The tag lists that a pipeline playing path to a sink posts on its bus until it has prerolled.
QList<QStringList> tagMessages(const QString &path)
{
    QList<QStringList> lists;
    GError *error = nullptr;
    const QByteArray description = QStringLiteral("filesrc location=\"%1\" ! decodebin ! fakesink").arg(path).toUtf8();
    GstElement *pipeline = gst_parse_launch(description.constData(), &error);
    if (!pipeline) {
        qWarning() << "no pipeline:" << (error ? error->message : "");
        g_clear_error(&error);
        // A filled list rather than an empty one: empty is the right answer for some clips, so a
        // failure must not look like it.
        return { { QStringLiteral("no pipeline") } };
    }
    gst_element_set_state(pipeline, GST_STATE_PAUSED);
    // Going to PAUSED may finish later on other threads, so this waits up to 20 seconds. A timeout
    // or error adds an entry that makes the comparison fail and shows why.
    if (gst_element_get_state(pipeline, nullptr, nullptr, 20 * GST_SECOND) != GST_STATE_CHANGE_SUCCESS)
        lists << QStringList { QStringLiteral("did not preroll") };
    GstBus *bus = gst_element_get_bus(pipeline);
    // Takes what is already queued without waiting and discards messages of other kinds. It has to
    // come before the change to NULL, which flushes the pipeline's bus.
    while (GstMessage *message = gst_bus_pop_filtered(bus, GST_MESSAGE_TAG)) {
        GstTagList *tags = nullptr;
        gst_message_parse_tag(message, &tags);
        QStringList names;
        for (int i = 0; i < gst_tag_list_n_tags(tags); ++i) {
            const QString name = QString::fromUtf8(gst_tag_list_nth_tag_name(tags, i));
            gchar *text = nullptr;
            // Text tags are noted with their value, as in "image-orientation=rotate-90", other
            // types by name alone. The string getter returns a copy, which is freed here.
            if (gst_tag_get_type(gst_tag_list_nth_tag_name(tags, i)) == G_TYPE_STRING
                && gst_tag_list_get_string(tags, gst_tag_list_nth_tag_name(tags, i), &text)) {
                names << name + QLatin1Char('=') + QString::fromUtf8(text);
                g_free(text);
            } else {
                names << name;
            }
        }
        lists << names;
        gst_tag_list_unref(tags);
        gst_message_unref(message);
    }
    gst_object_unref(bus);
    // An element must be back in the NULL state before its last reference is dropped.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return lists;
}

} // namespace

class TestJovMediaTagFilter : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void sinksGetOnlyTheOrientation_data();
    void sinksGetOnlyTheOrientation();

private:
    // The clips are made once in initTestCase() and shared by the data rows.
    QTemporaryDir m_dir;
};

void TestJovMediaTagFilter::initTestCase()
{
    QVERIFY(m_dir.isValid());
    VideoFixtures::Clip clip;
    clip.durationMs = 1000;
    QVERIFY(VideoFixtures::makeClip(m_dir.filePath(QStringLiteral("plain.mp4")), clip));
    clip.rotation = 90;
    QVERIFY(VideoFixtures::makeClip(m_dir.filePath(QStringLiteral("turned.mp4")), clip));
    // The same clip settings are used again, so the turn is taken back; otherwise sound.mp4 would
    // carry an orientation tag too.
    clip.rotation = 0;
    clip.sound = true;
    QVERIFY(VideoFixtures::makeClip(m_dir.filePath(QStringLiteral("sound.mp4")), clip));

    // without the filter the sink of a plain clip posts its stream tags: the check below means something
    QVERIFY(gst_init_check(nullptr, nullptr, nullptr));
    // Must run before install(), which is given no pipeline and affects those built afterwards.
    const QList<QStringList> unfiltered = tagMessages(m_dir.filePath(QStringLiteral("plain.mp4")));
    QVERIFY2(std::any_of(unfiltered.cbegin(), unfiltered.cend(),
                 [](const QStringList &names) { return names.join(' ').contains(QStringLiteral("video-codec")); }),
        qPrintable(QDebug::toString(unfiltered)));

    JovMediaTagFilter::install();
    JovMediaTagFilter::install(); // once is enough; twice filters nothing twice
}

void TestJovMediaTagFilter::sinksGetOnlyTheOrientation_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QList<QStringList>>("expected");
    QTest::newRow("plain clip: none") << QStringLiteral("plain.mp4") << QList<QStringList>();
    QTest::newRow("clip with sound: none") << QStringLiteral("sound.mp4") << QList<QStringList>();
    QTest::newRow("turned clip: the turn alone")
        << QStringLiteral("turned.mp4") << QList<QStringList> { { QStringLiteral("image-orientation=rotate-90") } };
}

void TestJovMediaTagFilter::sinksGetOnlyTheOrientation()
{
    QFETCH(QString, file);
    QFETCH(QList<QStringList>, expected);
    // The counter runs on from row to row, so only its growth can be checked.
    const int padsBefore = JovMediaTagFilter::filteredPads();
    QList<QStringList> lists;
    // The same tags may be posted more than once; what matters is which lists arrive, not how
    // often.
    for (const QStringList &names : tagMessages(m_dir.filePath(file))) {
        if (!lists.contains(names))
            lists << names;
    }
    QCOMPARE(lists, expected);
    // Each run has a single fakesink, so one pad is added, for the clip with sound as well and in
    // spite of the second install() call.
    QCOMPARE(JovMediaTagFilter::filteredPads(), padsBefore + 1);
}

QTEST_GUILESS_MAIN(TestJovMediaTagFilter)
#include "tst_jovmediatagfilter.moc"
