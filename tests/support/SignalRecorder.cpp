/*
 * Connects one slot to the signals that a source's own class declares, found through its
 * meta-object; inherited ones lie below methodOffset() and are skipped.
 */
#include "SignalRecorder.h"

#include <QMetaMethod>

SignalRecorder::SignalRecorder(QObject *source)
{
    const QMetaObject *meta = source->metaObject();
    const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot("record()"));
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        // a signal with a default argument also has a cloned, shorter entry
        if (method.methodType() == QMetaMethod::Signal && !(method.attributes() & QMetaMethod::Cloned))
            connect(source, method, this, slot);
    }
}

void SignalRecorder::record()
{
    // sender() is null unless a signal called this slot.
    names << QString::fromLatin1(sender()->metaObject()->method(senderSignalIndex()).name());
}
