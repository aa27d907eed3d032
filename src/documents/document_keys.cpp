/*
 * Finds values in a DocumentKeys list by scanning it in the order the keys were added and
 * comparing each key with the asked one in upper case, so "ti1" finds "TI1".
 */
#include "documents/document_keys.h"

#include <QStringList>

namespace documents {

QString DocumentKeys::value(const QString& key) const
{
    const QString upper = key.toUpper();
    for (const DocumentKey& entry : m_keys) {
        if (entry.key.toUpper() == upper) {
            return entry.value;
        }
    }
    // An absent key gives a default-constructed, null QString, and values gives an empty list.
    return {};
}

QStringList DocumentKeys::values(const QString& key) const
{
    const QString upper = key.toUpper();
    QStringList result;
    for (const DocumentKey& entry : m_keys) {
        if (entry.key.toUpper() == upper) {
            // Repeated keys are all kept, in the order they were added, one value per paragraph.
            result << entry.value;
        }
    }
    return result;
}

bool DocumentKeys::contains(const QString& key) const
{
    const QString upper = key.toUpper();
    for (const DocumentKey& entry : m_keys) {
        if (entry.key.toUpper() == upper) {
            return true;
        }
    }
    return false;
}

} // namespace documents
