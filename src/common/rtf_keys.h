#pragma once

#include <QByteArray>
#include <QList>

namespace common {

// The keys of one document and their values, in the order they were added.
// A run of entries with exactly the same key is a repeated key: its values
// are used one after the other. The same key added again later, or with other
// capitals, changes nothing: the first entry wins.
class RtfKeys
{
public:
    void add(const QByteArray& key, const QByteArray& value);
    void clear();
    bool isEmpty() const { return m_entries == 0; }
    int size() const { return m_entries; }

    // The template line with every key replaced, keys found whatever their
    // capitals, an empty value printed as ten dots. A line holding repeated
    // keys comes out once per value; successive occurrences in one line take
    // successive values and, once a key's values run out, repeat its last.
    // A value is not searched again for its own key, so a value holding its
    // key cannot make the line grow without end; later keys are found in
    // values inserted before them.
    QList<QByteArray> fill(const QByteArray& line) const;

private:
    struct Key
    {
        QByteArray upper;
        QList<QByteArray> values;
    };

    QList<Key> m_keys;
    QByteArray m_lastKey;
    bool m_lastKept = false;
    int m_entries = 0;
};

} // namespace common
