#include "database/engine_memory.h"

#include <gtest/gtest.h>

#include <QFile>

#include "database/working_database.h"
#include "test_support.h"

using namespace bsql;

namespace {

int count(WorkingDatabase& db, const QString& sql) {
    DbError error;
    auto q = db.query(sql, &error);
    EXPECT_TRUE(q) << sql.toStdString() << ": " << error.display().toStdString();
    return q && q->next() ? q->value(0).toInt() : -1;
}

// Distinct texts of 9,000 bytes each, held in a temporary tree in memory.
QString distinctTexts(int rows) {
    return QStringLiteral(
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
               "SELECT COUNT(*) FROM (SELECT DISTINCT printf('%.9000c', 'x') || i FROM n)")
        .arg(rows);
}

}  // namespace

// The engine's memory keeps its bound with the allocator that needs no lock: a statement over it
// fails with the limit's message, the memory comes back, and statements under it still run.
// (This test must stay alone in its program: the allocator is chosen before any database opens.)
TEST(EngineMemory, KeepsTheBoundWithoutTheLock) {
    ASSERT_TRUE(useLockFreeEngineMemory());
    QFile master(bsql::testing::masterPath());
    ASSERT_TRUE(master.open(QIODevice::ReadOnly));
    DbError error;
    auto db = WorkingDatabase::openImage(master.readAll(), &error);
    ASSERT_TRUE(db) << error.display().toStdString();
    const int companies = count(*db, "SELECT COUNT(*) FROM tblCompany");

    EXPECT_EQ(count(*db, distinctTexts(2000)), 2000);  // about 18 MB
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_FALSE(db->query(distinctTexts(20000), &error));  // about 180 MB
        EXPECT_TRUE(error.text.contains("memory")) << error.display().toStdString();
        EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM tblCompany"), companies);
    }
    EXPECT_EQ(count(*db, distinctTexts(2000)), 2000);
    // Too late once a database is open: the engine keeps what it has.
    EXPECT_FALSE(useLockFreeEngineMemory());
}
