/*
 * Holds the connection's read hold for the snapshot's lifetime. The constructor asks the
 * connection for it, and the destructor releases it only when that succeeded.
 */
#include "dbase/read_snapshot.h"

#include "dbase/connection.h"
#include "dbase/database.h"

namespace dbase {

ReadSnapshot::ReadSnapshot(Database& db) : m_db(db)
{
    Connection* connection = m_db.connection();
    if (!connection) {
        m_error = QStringLiteral("baza de date nu este deschisa");
        return;
    }
    m_held = connection->holdReading(&m_error);
}

ReadSnapshot::~ReadSnapshot()
{
    if (Connection* connection = m_held ? m_db.connection() : nullptr) {
        connection->releaseReading();
    }
}

} // namespace dbase
