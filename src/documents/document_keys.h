#pragma once

#include <QList>
#include <QString>

namespace documents {

// The keys of one document and their values, in the order they are added. A
// key may come several times in a row (one paragraph per value).
struct DocumentKey
{
    QString key;
    QString value;

    bool operator==(const DocumentKey& other) const = default;
};

class DocumentKeys
{
public:
    void add(const QString& key, const QString& value) { m_keys.append({key, value}); }
    const QList<DocumentKey>& list() const { return m_keys; }
    // The first value of the key, compared in upper case; null when absent.
    QString value(const QString& key) const;
    // Every value of the key, in order.
    QStringList values(const QString& key) const;
    bool contains(const QString& key) const;
    int size() const { return int(m_keys.size()); }

private:
    QList<DocumentKey> m_keys;
};

} // namespace documents
