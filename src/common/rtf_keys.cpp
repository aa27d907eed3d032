/*
 * Collects key/value pairs for an RTF template and expands template lines with them. add merges
 * consecutive entries with the same key bytes into one Key holding several values, stores keys
 * upper-cased in code page 1250, and keeps only the first Key for any upper-cased key. fill then
 * returns one or more copies of a line, using each key's values one after another across its
 * occurrences and across the copies.
 */
#include "common/rtf_keys.h"

#include "common/rtf_value.h"

#include <algorithm>

namespace common {

void RtfKeys::add(const QByteArray& key, const QByteArray& value)
{
    // A run is recognised by the exact bytes of the previous key. Its values join the run's Key
    // only if the run's first entry was kept.
    if (m_entries > 0 && key == m_lastKey) {
        if (m_lastKept) {
            m_keys.last().values.append(value);
        }
    } else {
        const QByteArray upper = upperCase1250(key);
        // An empty key would match everywhere; a key already there is
        // already replaced everywhere by its first entry.
        m_lastKept = !upper.isEmpty() && std::none_of(m_keys.cbegin(), m_keys.cend(),
                                                      [&](const Key& k) { return k.upper == upper; });
        if (m_lastKept) {
            m_keys.append({upper, {value}});
        }
    }
    // The previous key is remembered even when its entry was dropped, so the rest of that run is
    // dropped too.
    m_lastKey = key;
    ++m_entries;
}

void RtfKeys::clear()
{
    m_keys.clear();
    m_lastKey.clear();
    m_lastKept = false;
    m_entries = 0;
}

QList<QByteArray> RtfKeys::fill(const QByteArray& line) const
{
    static const QByteArray emptyValue = QByteArrayLiteral("..........");
    QList<QByteArray> copies;
    // Counts, per key, the values already used; the count carries over from one copy of the line
    // to the next.
    QList<qsizetype> used(m_keys.size(), 0);
    bool valuesLeft = true;
    while (valuesLeft) {
        valuesLeft = false;
        QByteArray text = line;
        QByteArray upper = upperCase1250(line);
        // Each pass builds one copy of the line from the original.
        for (qsizetype k = 0; k < m_keys.size(); ++k) {
            const Key& key = m_keys.at(k);
            qsizetype at = upper.indexOf(key.upper);
            if (at < 0) {
                continue;
            }
            for (; at >= 0; at = upper.indexOf(key.upper, at)) {
                // Once a key's values are used up, the last one is repeated.
                const QByteArray& value = key.values.at(std::min(used[k], key.values.size() - 1));
                used[k] = std::min(used[k] + 1, key.values.size());
                const QByteArray& inserted = value.isEmpty() ? emptyValue : value;
                // The line and its upper-cased twin are changed at the same place, so positions
                // found in one stay valid in the other.
                text.replace(at, key.upper.size(), inserted);
                upper.replace(at, key.upper.size(), upperCase1250(inserted));
                // The search goes on after the inserted value, so the value is never searched
                // again for the same key.
                at += inserted.size();
            }
            // Every copy of the line holds the key again, so each copy
            // takes the next of its values.
            valuesLeft = valuesLeft || used[k] < key.values.size();
        }
        // Key K with values a, b, c in the line "K" gives three copies, "a", "b" and "c". A line
        // holding no keys gives one unchanged copy, and keys absent from the line never add
        // copies.
        copies.append(text);
    }
    return copies;
}

} // namespace common
