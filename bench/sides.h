#pragma once

#include "dbase/database.h"
#include "dbase/query.h"
#include "native_sqlite.h"

namespace bench {

// The two things measured, behind one interface so that every measure is
// written once: our engine over the dBase folder, and native SQLite.
class OursSide
{
public:
    explicit OursSide(dbase::Database& db) : m_db(db) {}

    dbase::Query query(const QString& sql) { return m_db.query(sql); }
    bool transaction() { return m_db.transaction(); }
    bool commit() { return m_db.commit(); }
    void rollback()
    {
        if (m_db.inTransaction()) {
            m_db.rollback();
        }
    }
    QString lastError() const { return m_db.lastError(); }

private:
    dbase::Database& m_db;
};

class AnchorSide
{
public:
    explicit AnchorSide(NativeDatabase& db) : m_db(db) {}

    NativeStatement query(const QString& sql) { return m_db.query(sql); }
    bool transaction() { return m_db.transaction(); }
    bool commit() { return m_db.commit(); }
    void rollback() { m_db.exec(QStringLiteral("ROLLBACK")); }
    QString lastError() const { return m_db.lastError(); }

private:
    NativeDatabase& m_db;
};

} // namespace bench
